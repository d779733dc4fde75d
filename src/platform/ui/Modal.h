#pragma once

#include <functional>

class QDialog;

namespace ui {

// Shows a dialog modally: exec() in the program. Tests put their own
// showing in its place (ScopedModal), which drives the dialog while it is
// "shown" and returns, so that no test ever blocks on a modal dialog.
void showModal(QDialog& dialog);

class ScopedModal
{
public:
    using Show = std::function<void(QDialog&)>;
    explicit ScopedModal(Show show);
    ~ScopedModal();
    ScopedModal(const ScopedModal&) = delete;
    ScopedModal& operator=(const ScopedModal&) = delete;

private:
    Show previous_;
};

} // namespace ui
