/*
 * Finds a control's accessible name from its buddy label, or from the fallback, when the namer is
 * made and again at each show. The last name given is remembered, which tells the namer's own name
 * from one set elsewhere.
 */
#include "platform/widgets/AccessibleNamer.h"

#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

namespace widgets {
namespace {

QString buddyText(QWidget* control)
{
    QWidget* top = control->window();
    const auto labels = top->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->buddy() != control)
            continue;
        QString text = label->text();
        // Drops mnemonic marks but keeps one of a doubled pair: "&Nome:" becomes "Nome:", "R&&D"
        // becomes "R&D".
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        text = text.trimmed();
        if (text.endsWith(u':'))
            text.chop(1);
        return text.trimmed();
    }
    return {};
}

} // namespace

AccessibleNamer::AccessibleNamer(QWidget* control, std::function<QString()> fallback)
    : QObject(control), control_(control), fallback_(std::move(fallback))
{
    control->installEventFilter(this);
    apply();
}

void AccessibleNamer::apply()
{
    const QString current = control_->accessibleName();
    // A name equal to given_ may be replaced, so a fallback gives way to a buddy label set later.
    if (!current.isEmpty() && current != given_)
        return; // named by its screen
    QString name = buddyText(control_);
    if (name.isEmpty() && fallback_)
        name = fallback_();
    given_ = name;
    control_->setAccessibleName(name);
}

bool AccessibleNamer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_ && event->type() == QEvent::Show)
        apply();
    return false;
}

} // namespace widgets
