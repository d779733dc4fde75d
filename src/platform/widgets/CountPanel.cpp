/*
 * Shows a row count as a styled label that starts at "0", in step with count_.
 */
#include "platform/widgets/CountPanel.h"

namespace widgets {

namespace {
const QString Hint = QStringLiteral("Quantidade de Registros");
} // namespace

CountPanel::CountPanel(QWidget* parent)
    : QLabel(QStringLiteral("0"), parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setToolTip(Hint);
    setAccessibleDescription(Hint);
    QFont f = font();
    f.setPointSize(14);
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    setPalette(p);
    setMinimumWidth(70);
}

// Delegates, so the look is set up in one place; the names are what tell one panel from another.
CountPanel::CountPanel(const QString& objectName, const QString& accessibleName, QWidget* parent)
    : CountPanel(parent)
{
    setObjectName(objectName);
    setAccessibleName(accessibleName);
}

// The number is kept beside its text, so count() needs no parsing.
void CountPanel::setCount(int count)
{
    count_ = count;
    setText(QString::number(count));
}

} // namespace widgets
