/*
 * Passes the base RegisterScreen the product-type source and its two list columns, then opens the
 * shared table behind them.
 */
#include "registers/EstoqueTipo.h"

#include "data/Dados.h"

TFEstoqueTipo::TFEstoqueTipo(QWidget* parent)
    : RegisterScreen(QStringLiteral("Estoque: Tipo"),
                     {Tab->dsProdutoTipo,
                      {{QStringLiteral("Cod"), {}, 60}, {QStringLiteral("Nome")}},
                      registers::CodeField::None,
                      false},
                     parent)
{
    openData({Tab->TbProdutoTipo});
}
