/*
 * Sorts key presses and focus changes for the edit controls: which keys alter the text, which
 * focus losses mean the control was left, and which arrivals came by the keyboard. commitOnLeaving
 * builds on leavesControl and runs the commit guarded, so a refused value keeps the operator in
 * the control.
 */
#include "platform/widgets/InputEvents.h"

#include "platform/ui/Guard.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace widgets {

bool isEditKey(const QKeyEvent* event, bool multiline)
{
    // Tested first: Ctrl+V would otherwise be turned away by the modifier check further down.
    static const QKeySequence::StandardKey changing[] = {
        QKeySequence::Paste,           QKeySequence::Cut,
        QKeySequence::Undo,            QKeySequence::Redo,
        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine,
    };
    for (QKeySequence::StandardKey key : changing)
        if (event->matches(key))
            return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    case Qt::Key_Return:
    case Qt::Key_Enter: return multiline;
    default: break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // Tab and Escape carry control characters, not printable ones, so they count as no edit.
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool leavesControl(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

bool commitOnLeaving(QWidget* control, Qt::FocusReason reason, const std::function<void()>& commit)
{
    if (!leavesControl(reason))
        return false;
    bool taken = false;
    ui::runGuarded([&] {
        commit();
        // Reached only when commit returns; an exception leaves taken false.
        taken = true;
    });
    if (!taken)
        control->setFocus(Qt::OtherFocusReason);
    return taken;
}

bool tabbedIn(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace widgets
