#pragma once

#include <QSpinBox>

namespace widgets {

// A whole number typed or stepped with the arrows. With no range set it
// takes any int; shown without thousands separators.
class SpinEdit : public QSpinBox
{
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);
};

} // namespace widgets
