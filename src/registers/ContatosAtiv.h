#pragma once

#include "registers/RegisterForm.h"

#include <QDialog>

// The contacts' activities (table ContatosAtiv), edited through the shared
// TbContatosAtiv in a modal dialog of the contacts screen. Its toolbar and
// list are never disabled: "Novo" over a pending new row ends that row as
// the data layer does (posting it if changed). On saving, the name is
// checked against every activity, the one being saved included. Esc and
// "Sair" close it.
class TFContatosAtiv : public QDialog
{
    Q_OBJECT

public:
    explicit TFContatosAtiv(QWidget* parent = nullptr);

    // Creates the dialog, shows it modally (ui::showModal) and destroys it
    // once it closes. The caller reads its activity list again afterwards.
    static void execute(QWidget* parent);

    registers::RegisterForm* Form;
};
