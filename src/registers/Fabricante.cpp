/*
 * Sets up the base register screen for manufacturers, adds a duplicate-name check to its form and
 * opens the table.
 */
#include "registers/Fabricante.h"

#include "data/Dados.h"

TFFabricante::TFFabricante(QWidget* parent)
    : RegisterScreen(QStringLiteral("Fabricante"), {Tab->dsProdutosFabric, {{QStringLiteral("Nome")}}, registers::CodeField::Skipped}, parent)
{
    Form->checkDuplicates(QStringLiteral("ProdutosFabric"), QStringLiteral("Fabricante já cadastrado!"));
    openData({Tab->TbProdutosFabric});
}
