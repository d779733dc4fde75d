#pragma once

// Registers the cash book screens (movement, closing, consultation) with
// the screen holders, under their class names. Called before the main
// window builds its menus.
void addCashbookScreens();
