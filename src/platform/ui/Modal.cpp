/*
 * Keeps the one function that shows dialogs; ScopedModal moves the former one aside and back
 * again, so nested scopes must end in reverse order.
 */
#include "platform/ui/Modal.h"

#include <QDialog>

namespace ui {
namespace {

ScopedModal::Show& current()
{
    static ScopedModal::Show show = [](QDialog& dialog) { dialog.exec(); };
    return show;
}

} // namespace

void showModal(QDialog& dialog)
{
    current()(dialog);
}

ScopedModal::ScopedModal(Show show)
    : previous_(std::move(current()))
{
    current() = std::move(show);
}

ScopedModal::~ScopedModal()
{
    current() = std::move(previous_);
}

} // namespace ui
