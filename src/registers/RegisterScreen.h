#pragma once

#include "platform/ui/Screen.h"
#include "registers/RegisterForm.h"

namespace registers {

// A register screen of the pattern: a RegisterForm filling a child window
// of the main window, with the rules the simple registers share. Esc closes
// the screen; "Sair" closes it; "Novo" is enabled only while browsing,
// "Cancelar" and "Salvar" only while a row is edited or inserted, and the
// navigator and the list only while browsing. Closing leaves the register's
// table as it is (open, with a pending change still pending).
class RegisterScreen : public ui::Screen
{
    Q_OBJECT

public:
    RegisterForm* form() const { return Form; }

protected:
    RegisterScreen(const QString& title, const RegisterLayout& layout, QWidget* parent = nullptr);

    RegisterForm* Form;
};

} // namespace registers
