#pragma once

// Registers the accounts payable screens (instalment entry, settlement,
// changes, the agendas of payments and the consultation by account) with
// the screen holders, under their class names. Called before the main
// window builds its menus.
void addPayablesScreens();
