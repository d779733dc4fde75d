/*
 * Configures the register base for cities and adds one control of its own, the state lookup, as an
 * extra row of the form. The lookup joins two shared sources: it edits the current city and takes
 * its choices from the states.
 */
#include "registers/Cidade.h"

#include "data/Dados.h"
#include "platform/widgets/DbLookupComboBox.h"

TFCidade::TFCidade(QWidget* parent)
    : RegisterScreen(QStringLiteral("Cidade"),
                     {Tab->dsCidade,
                      {{QStringLiteral("Nome"), {}, 200},
                       {QStringLiteral("Nome_Estado"), QStringLiteral("Estado"), 140},
                       {QStringLiteral("UF_Sigla"), QStringLiteral("Sigla")}},
                      registers::CodeField::First},
                     parent)
{
    setEnterMovesNext(true);

    DbLookupEstado = new widgets::DbLookupComboBox(Form);
    DbLookupEstado->setObjectName(QStringLiteral("DbLookupEstado"));
    DbLookupEstado->setDataSource(Tab->dsCidade);
    DbLookupEstado->setDataField(QStringLiteral("CdEstado"));
    // The list source supplies the choices, while the data source set above receives the chosen
    // key.
    DbLookupEstado->setListSource(Tab->dsEstado);
    DbLookupEstado->setKeyField(QStringLiteral("Cod"));
    DbLookupEstado->setListField(QStringLiteral("Nome"));
    DbLookupEstado->setMinimumWidth(200);
    Form->addRow(QStringLiteral("Estado"), DbLookupEstado);

    Form->checkDuplicates(QStringLiteral("Cidade"), QStringLiteral("Cidade já cadastrada!"));
    setPreferredSize(QSize(500, 420));
    // The states are named before the cities, whose CdEstado refers to them.
    openData({Tab->TbEstado, Tab->TbCidade});
}
