#pragma once

#include <QIcon>

// The program's own icon (a shop's front), in every size it is drawn in,
// for the main window and every screen's title bar.
QIcon programIcon();
