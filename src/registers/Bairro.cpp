/*
 * Configures the register base with a single list column, Nome, and sets the duplicate check
 * before opening the table.
 */
#include "registers/Bairro.h"

#include "data/Dados.h"

TFBairro::TFBairro(QWidget* parent)
    : RegisterScreen(QStringLiteral("Bairro"), {Tab->dsBairro, {{QStringLiteral("Nome")}}, registers::CodeField::Skipped}, parent)
{
    Form->checkDuplicates(QStringLiteral("Bairro"), QStringLiteral("Bairro já cadastrada!"));
    openData({Tab->TbBairro});
}
