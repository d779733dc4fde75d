#pragma once

// Registers the purchasing and stock screens (purchases, their
// consultation, stock, product consultation) with the screen holders,
// under their class names. Called before the main window builds its menus.
void addPurchasingScreens();
