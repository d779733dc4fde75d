#pragma once

#include <initializer_list>

class QLabel;
class QString;
class QWidget;

namespace widgets {

// The label of a control, beside it in its parent: the control is its
// buddy, so the label's text names the control for assistive technology
// and its shortcut moves the focus there.
QLabel* buddyLabel(const QString& text, QWidget* control);

// The Tab key goes through the controls in the order given.
void setTabOrder(std::initializer_list<QWidget*> controls);

} // namespace widgets
