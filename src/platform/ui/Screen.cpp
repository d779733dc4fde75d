#include "platform/ui/Screen.h"

#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScreenRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {
namespace {

QMdiSubWindow* subWindowOf(const QWidget* widget)
{
    return qobject_cast<QMdiSubWindow*>(widget->parentWidget());
}

// Whether Enter belongs to the control itself: a multi-line editor where
// the operator types new lines. The key may arrive at the editor or at a
// part of it, so the chain up to the screen is looked at.
bool keepsEnter(const QWidget* widget, const QWidget* screen)
{
    for (const QWidget* w = widget; w && w != screen; w = w->parentWidget()) {
        if (auto* edit = qobject_cast<const QPlainTextEdit*>(w))
            return !edit->isReadOnly();
        if (auto* edit = qobject_cast<const QTextEdit*>(w))
            return !edit->isReadOnly();
    }
    return false;
}

} // namespace

Screen::Screen(QWidget* parent)
    : QWidget(parent)
{
    // Seeing the keys at the application lets the screen act before any of
    // its controls, including controls created after it.
    qApp->installEventFilter(this);
    watchParent();
}

Screen::Screen(const QString& title, QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(title);
}

Screen::~Screen()
{
    silence();
    // The screen's own data sources go first: its controls, destroyed with
    // it, are not to be told of its datasets going away meanwhile.
    qDeleteAll(findChildren<db::DataSource*>());
    ScreenRegistry::instance().release(this);
}

void Screen::silence()
{
    if (silenced_)
        return;
    silenced_ = true;
    disconnect(parentGoing_);
    if (qApp)
        qApp->removeEventFilter(this);
    // Handlers are bound to the screen's own objects (a control's signal, a
    // dataset's, a data source's), with the screen or one of its objects as
    // receiver: none of them is emitted from here on. The data sources' own
    // handlers are plain functions and are dropped.
    const QList<QObject*> owned = findChildren<QObject*>();
    for (QObject* object : owned) {
        if (auto* source = qobject_cast<db::DataSource*>(object)) {
            source->onDataChange = nullptr;
            source->onStateChange = nullptr;
        }
        object->blockSignals(true);
    }
    blockSignals(true);
}

void Screen::watchParent()
{
    // A widget destroys its children after it has announced its own
    // destruction: the screen falls silent at that announcement, before its
    // own destructor begins (the frame or the main window going away with
    // the screen still open).
    disconnect(parentGoing_);
    if (QWidget* parent = parentWidget())
        parentGoing_ = connect(parent, &QObject::destroyed, this, [this] { silence(); });
}

bool Screen::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange && !silenced_)
        watchParent();
    return QWidget::event(event);
}

bool Screen::ownsWidget(QObject* object) const
{
    if (!object->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(object);
    // isAncestorOf stops at windows: popups and dialogs of the screen are
    // not part of it.
    return widget == this || isAncestorOf(widget);
}

bool Screen::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && !closing_) {
        // A click anywhere on the screen brings it to the front, also on
        // what takes no focus.
        QMdiSubWindow* sub = subWindowOf(this);
        if (sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub && ownsWidget(watched))
            sub->mdiArea()->setActiveSubWindow(sub);
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || closing_)
        return false;
    if (!escapeCloses_ && !enterMovesNext_ && keyActions_.isEmpty())
        return false;
    if (!ownsWidget(watched))
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;

    const bool escape = escapeCloses_ && key->key() == Qt::Key_Escape;
    const bool enter = enterMovesNext_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !keepsEnter(static_cast<QWidget*>(watched), this);
    const auto action = keyActions_.constFind(key->key());
    const bool screenKey = action != keyActions_.cend();
    if (!escape && !enter && !screenKey)
        return false;

    // A shortcut on the same key (a control's or a menu's) must not take
    // it first: accepting the override makes the key arrive as a key press.
    event->accept();
    if (type == QEvent::ShortcutOverride)
        return true;

    if (screenKey) {
        const std::function<void()> run = *action; // may replace the key's action
        runGuarded(run);
    } else if (escape)
        closeScreen();
    else if (auto* button = qobject_cast<QPushButton*>(watched); button && button->isEnabled())
        button->click(); // a focused button is pressed, not passed over
    else
        focusNextPrevChild(true);
    return true;
}

void Screen::setKeyAction(int key, std::function<void()> action)
{
    if (action)
        keyActions_.insert(key, std::move(action));
    else
        keyActions_.remove(key);
}

void Screen::closeScreen()
{
    if (closing_)
        return;
    // In the frame the subwindow is closed, which closes the screen first.
    if (QMdiSubWindow* sub = subWindowOf(this))
        sub->close();
    else
        close();
}

void Screen::discard()
{
    discarding_ = true;
    closeScreen();
}

void Screen::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closing_)
        return;
    closing_ = true;

    if (!discarding_)
        runGuarded([this] { closingSteps(); });

    for (const QPointer<Screen>& owned : std::as_const(owned_)) {
        if (!owned || owned->isClosing())
            continue;
        if (discarding_)
            owned->discard();
        else
            owned->closeScreen();
    }
    owned_.clear();

    ScreenRegistry::instance().release(this);
    silence();
    // The subwindow owns the screen: destroying it destroys both.
    if (QMdiSubWindow* sub = subWindowOf(this))
        sub->deleteLater();
    else
        deleteLater();
}

void Screen::followState(db::DataSource* source, QAbstractButton* novo, QAbstractButton* cancelar,
                         QAbstractButton* salvar, const QList<QWidget*>& browseOnly)
{
    following_.removeIf([source](const Following& f) { return !f.source || f.source == source; });
    if (!source)
        return;

    Following following{source, novo, cancelar, salvar, {}};
    for (QWidget* w : browseOnly)
        following.browseOnly.append(w);
    following_.append(following);

    connect(source, &db::DataSource::stateChanged, this, &Screen::applyState, Qt::UniqueConnection);
    applyState();
}

void Screen::applyState()
{
    for (const Following& f : std::as_const(following_)) {
        if (!f.source)
            continue;
        const db::DatasetState state = f.source->state();
        const bool browsing = state == db::DatasetState::Browse;
        const bool editing = state == db::DatasetState::Edit || state == db::DatasetState::Insert;
        if (f.novo)
            f.novo->setEnabled(browsing);
        if (f.cancelar)
            f.cancelar->setEnabled(editing);
        if (f.salvar)
            f.salvar->setEnabled(editing);
        for (const QPointer<QWidget>& w : f.browseOnly) {
            if (w)
                w->setEnabled(browsing);
        }
    }
}

void Screen::newRow(db::Dataset& dataset, QWidget* nameField, const std::function<void()>& defaults)
{
    if (nameField)
        nameField->setFocus(Qt::OtherFocusReason);
    dataset.append();
    if (defaults)
        defaults();
}

void Screen::cancelRow(db::Dataset& dataset)
{
    dataset.cancel();
}

bool Screen::openData(const QList<db::Dataset*>& datasets)
{
    bool opened = false;
    runGuarded([&] {
        for (db::Dataset* dataset : datasets)
            dataset->open();
        opened = true;
    });
    return opened;
}

QSize Screen::sizeHint() const
{
    return preferredSize_.isValid() ? preferredSize_ : QWidget::sizeHint();
}

} // namespace ui
