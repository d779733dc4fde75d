#pragma once

// Registers the register screens that open as windows of the main window
// (the simple registers, customers, products, salespeople and the chart of
// accounts) with the screen holders, under their class names. Called
// before the main window builds its menus. The activities dialog
// TFContatosAtiv is modal and has no holder: see TFContatosAtiv::execute.
void addRegisterScreens();
