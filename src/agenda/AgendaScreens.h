#pragma once

// Registers the agenda screens (tasks, what is due, contacts) with the
// screen holders, under their class names. Called before the main window
// builds its menus.
void addAgendaScreens();
