/*
 * Makes a click out of a left press and release on the same label, and lets screenLink tie that
 * click to opening a screen.
 */
#include "platform/widgets/LinkLabel.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"

#include <QMouseEvent>
#include <QPointer>

namespace widgets {

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    // An ignored press would go on to the parent widget, and the release with it, so the label has
    // to accept it.
    if (pressed_)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the label before letting go gives the click up.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (!click) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    ui::runGuarded([this] { emit clicked(); });
}

LinkLabel* screenLink(const QString& objectName, const QString& text, QWidget* control, ui::Screen* owner,
                      const QString& className)
{
    auto* label = new LinkLabel(text, control->parentWidget());
    label->setObjectName(objectName);
    label->setBuddy(control);
    label->setAccessibleDescription(QStringLiteral("Clique para abrir o cadastro"));
    QPointer<ui::Screen> from = owner;
    QObject::connect(label, &LinkLabel::clicked, owner, [from, className] {
        // A click that comes while the owner is closing opens nothing.
        if (from && !from->isClosing())
            ui::screens().open(className, from);
    });
    return label;
}

} // namespace widgets
