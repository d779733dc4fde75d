#pragma once

#include "platform/ui/Screen.h"

class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbCheckBox;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class LinkLabel;
class ScreenToolBar;
} // namespace widgets

// The customers (table Clientes), edited through a query of the screen's
// own that lists every customer whose Cod is above 0 in name order (a
// customer saved later stays where it was inserted until the screen opens
// anew). Each customer's neighbourhood and city are chosen from the shared
// TbBairro and TbCidade; "Bairro +" and "Cidade +" open those registers,
// which then close with this screen. Enter moves to the next control.
//
// "Novo" starts an active customer, "Salvar" posts it and reads the shared
// TbClientes again, so that the other screens' customer lookups offer it
// at once. Closing closes the query: a change not saved is lost.
class TFClientes : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFClientes(QWidget* parent = nullptr);

    db::Dataset* QryClientes;
    db::DataSource* dsQryClientes;

    widgets::ScreenToolBar* ToolBar1;
    QToolButton* ButNovo;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButSair;

    widgets::DbEdit* DbEditCod;
    widgets::DbEdit* DbEditNome;
    widgets::DbEdit* DbEditEndereco;
    widgets::DbEdit* DbEditCEP;
    widgets::DbEdit* DbEditCpf;
    widgets::DbEdit* DbEditIdentidade;
    widgets::DbEdit* DbEditFone;
    widgets::DbEdit* DbEditCelular;
    widgets::DbEdit* DbEditEmail;
    widgets::DbDateEdit* DbDateCadastro;
    widgets::DbCheckBox* DbCheckAtivo;
    widgets::LinkLabel* LabelBairro;
    widgets::DbLookupComboBox* DbLookupBairro;
    widgets::LinkLabel* LabelCidade;
    widgets::DbLookupComboBox* DbLookupCidade;
    widgets::DbGrid* DbGrid1;
    widgets::DbNavigator* DbNavigator1;

    // The toolbar's actions; errors reach the caller.
    void newCustomer();
    void cancel();
    void save();

protected:
    void closingSteps() override;
};
