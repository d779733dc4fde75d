/*
 * Sets a QSpinBox up for Brazilian whole numbers, all in the constructor.
 */
#include "platform/widgets/SpinEdit.h"

#include "platform/widgets/AccessibleNamer.h"

#include <limits>

namespace widgets {

SpinEdit::SpinEdit(QWidget* parent)
    : QSpinBox(parent)
{
    new AccessibleNamer(this, [] { return QStringLiteral("Número"); });
    setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    setGroupSeparatorShown(false);
    // QSpinBox starts with a range of 0 to 99 and would pull other values into it.
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAccelerated(true);
}

} // namespace widgets
