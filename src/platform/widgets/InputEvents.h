#pragma once

#include <Qt>

#include <functional>

class QKeyEvent;
class QWidget;

namespace widgets {

// True when the key changes the text of an edit control: printable text,
// Backspace, Delete, cut, paste, undo and redo. In a multi-line editor
// Enter is a change as well.
bool isEditKey(const QKeyEvent* event, bool multiline = false);

// True when losing the focus for this reason means the operator left the
// control, so that what it holds is written: not when a popup (a menu, the
// calendar) or another window took the focus.
bool leavesControl(Qt::FocusReason reason);

// On losing the focus for this reason: when the operator left the control,
// runs commit, its error shown in the error box; a refused commit takes the
// focus back to the control. True when the control was left and commit
// went through.
bool commitOnLeaving(QWidget* control, Qt::FocusReason reason, const std::function<void()>& commit);

// True when the focus came by the keyboard (Tab, Shift+Tab, a shortcut).
bool tabbedIn(Qt::FocusReason reason);

} // namespace widgets
