#pragma once

// Registers the sales screens (orders, receipts, consultations) with the screen holders,
// under their class names. Called before the main window builds its menus.
void addSalesScreens();
