#include "platform/ui/ScreenRegistry.h"

#include "platform/ui/Screen.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>

namespace ui {

ScreenRegistry& ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::add(const QString& className, Factory factory)
{
    factories_.insert(className, std::move(factory));
}

Screen* ScreenRegistry::openInstance(const QString& className) const
{
    Screen* screen = holders_.value(className);
    return screen && !screen->isClosing() ? screen : nullptr;
}

Screen* ScreenRegistry::open(const QString& className, Screen* owner)
{
    if (Screen* screen = openInstance(className)) {
        bringToFront(screen);
        return screen;
    }
    const auto factory = factories_.constFind(className);
    // An empty std::function may have been registered, and calling it would throw, so it counts as
    // no factory.
    if (factory == factories_.constEnd() || !*factory) {
        qWarning("ScreenRegistry: no factory for %s", qPrintable(className));
        return nullptr;
    }
    Screen* screen = (*factory)();
    if (!screen)
        return nullptr;
    if (screen->objectName().isEmpty())
        screen->setObjectName(className);
    // Held before it is shown, so code that runs during showing already finds it through
    // openInstance().
    holders_.insert(className, screen);
    if (owner && owner != screen && !owner->isClosing())
        owner->owned_.append(screen);
    show(screen);
    return screen;
}

bool ScreenRegistry::call(const QString& className, const char* method) const
{
    Screen* screen = openInstance(className);
    if (!screen)
        return false;
    // Direct, so the method has finished when this returns; false also when the screen has no such
    // invokable method.
    return QMetaObject::invokeMethod(screen, method, Qt::DirectConnection);
}

QList<Screen*> ScreenRegistry::openScreens() const
{
    QList<Screen*> list;
    if (frame_) {
        const QList<QMdiSubWindow*> subs = frame_->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow* sub : subs) {
            auto* screen = qobject_cast<Screen*>(sub->widget());
            if (screen && !screen->isClosing())
                list.append(screen);
        }
    }
    for (const QPointer<Screen>& screen : shown_) {
        // isWindow() leaves out screens sitting in a subwindow, which the frame's loop has
        // covered.
        if (screen && !screen->isClosing() && screen->isWindow() && !list.contains(screen))
            list.append(screen);
    }
    return list;
}

void ScreenRegistry::show(Screen* screen)
{
    if (!screen)
        return;
    if (!shown_.contains(screen))
        shown_.append(screen);
    if (frame_ && !qobject_cast<QMdiSubWindow*>(screen->parentWidget())) {
        QMdiSubWindow* sub = frame_->addSubWindow(screen);
        // The subwindow goes with the screen it holds.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A click on what takes no focus (a toolbar button, a caption, the
        // screen's background) would give the subwindow the focus, which
        // hands it straight back: the control that had it would be left
        // and entered again, writing what it holds. The focus stays where
        // it is instead; the screen comes to the front all the same
        // (Screen::eventFilter).
        sub->setFocusPolicy(Qt::NoFocus);
        sub->show();
    }
    screen->show();
    bringToFront(screen);
    // The screen sees the keys from its first moment (Esc, its own keys).
    // The frame gives the focus to the first control of the screen that
    // takes it, or to none when that one cannot take it yet (a box enabled
    // only while a row is entered): the screen itself holds it then, until
    // the operator moves on.
    if (QWidget* focus = QApplication::focusWidget(); !focus || !screen->isAncestorOf(focus))
        screen->setFocus(Qt::OtherFocusReason);
}

void ScreenRegistry::bringToFront(Screen* screen)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        sub->show();
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        return;
    }
    if (screen->isMinimized())
        screen->showNormal();
    screen->show();
    screen->raise();
    screen->activateWindow();
}

void ScreenRegistry::reset()
{
    // Works on a copy, since discarding a screen may change the lists; one in both lists is
    // skipped the second time, being null or closing.
    QList<QPointer<Screen>> open = shown_;
    for (const QPointer<Screen>& screen : holders_)
        open.append(screen);
    for (const QPointer<Screen>& screen : open) {
        if (screen && !screen->isClosing())
            screen->discard();
    }
    holders_.clear();
    factories_.clear();
    shown_.clear();
    frame_ = nullptr;
    // Runs pending deleteLater() deletions now instead of waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ScreenRegistry::release(Screen* screen)
{
    // Matches by pointer, not class name: if a new instance was opened while the old one was
    // closing, its holder stays.
    for (auto it = holders_.begin(); it != holders_.end();) {
        if (!*it || *it == screen)
            it = holders_.erase(it);
        else
            ++it;
    }
    shown_.removeIf([screen](const QPointer<Screen>& s) { return !s || s == screen; });
}

} // namespace ui
