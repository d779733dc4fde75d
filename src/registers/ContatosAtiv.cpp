/*
 * Wraps a RegisterForm in a dialog, with its exit and duplicate check set before the table is
 * opened.
 */
#include "registers/ContatosAtiv.h"

#include "data/Dados.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screen.h"

#include <QVBoxLayout>

TFContatosAtiv::TFContatosAtiv(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFContatosAtiv"));
    setWindowTitle(QStringLiteral("Contatos: Atividades"));
    Form = new registers::RegisterForm({Tab->dsContatosAtiv, {{QStringLiteral("Nome")}}, registers::CodeField::None}, this);
    // Leaves through reject(), the way QDialog itself handles Esc.
    Form->exit = [this] { reject(); };
    Form->checkDuplicates(QStringLiteral("ContatosAtiv"), QStringLiteral("Atividade já cadastrada!"),
                          ui::DuplicateNameCheck::Rows::AllRows);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addWidget(Form);
    resize(420, 380);
    // Called on the class by name, because this dialog is a QDialog and not a ui::Screen.
    ui::Screen::openData({Tab->TbContatosAtiv});
}

void TFContatosAtiv::execute(QWidget* parent)
{
    TFContatosAtiv dialog(parent);
    ui::showModal(dialog);
}
