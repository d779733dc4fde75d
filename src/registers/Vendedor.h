#pragma once

#include "platform/db/values/Value.h"
#include "platform/ui/Screen.h"

class QGroupBox;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbCheckBox;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class ScreenToolBar;
} // namespace widgets

// The salespeople (table Vendedor), in a table of the screen's own. A
// salesperson's neighbourhood and city are chosen from the shared TbBairro
// and TbCidade and kept as the text of their code. The three accounts of
// the chart under which the cash receipts of the salesperson's orders are
// booked are chosen level by level from lists of the screen's own
// (QryConta1..3). Nome, NomePedido, Conta1 and Conta2 must be filled in to
// save. Enter moves to the next control.
//
// The account lists change as the operator moves through them: coming into
// a combo offers only neutral and credit accounts (on levels 2 and 3, only
// the children of the account chosen on the level above); going out of it
// lists every account of the level again, so that any stored account shows
// its name. Choosing an account empties the levels below it.
//
// Closing reads the shared TbVendedor again, so that the screens looking
// salespeople up through it see the changes; a change not saved is lost
// with the screen.
class TFVendedor : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFVendedor(QWidget* parent = nullptr);

    db::Dataset* TbVendedor;
    db::DataSource* dsVendedor;
    db::Dataset* QryConta1;
    db::DataSource* dsConta1;
    db::Dataset* QryConta2;
    db::DataSource* dsConta2;
    db::Dataset* QryConta3;
    db::DataSource* dsConta3;

    widgets::ScreenToolBar* ToolBar1;
    widgets::DbNavigator* DbNavigator1;
    QToolButton* ButNovo;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButSair;

    widgets::DbEdit* DbEditCod;
    widgets::DbEdit* DbEditNomePedido;
    widgets::DbEdit* DbEditNome;
    widgets::DbEdit* DbEditEndereco;
    widgets::DbLookupComboBox* DbLookupBairro;
    widgets::DbLookupComboBox* DbLookupCidade;
    widgets::DbEdit* DbEditCPF;
    widgets::DbEdit* DbEditIdentidade;
    widgets::DbEdit* DbEditFone;
    widgets::DbEdit* DbEditCelular;
    widgets::DbCheckBox* DbCheckAtivo;
    widgets::DbGrid* DbGrid1;
    QGroupBox* GroupCaixa; // "Dados para recebimento no caixa"
    widgets::DbLookupComboBox* DbLookupConta1;
    widgets::DbLookupComboBox* DbLookupConta2;
    widgets::DbLookupComboBox* DbLookupConta3;

    // The toolbar's actions; errors reach the caller.
    void newSalesperson();
    void cancel();
    void save();

protected:
    void closingSteps() override;

private:
    // Lists in the level's query the accounts that meet condition (an SQL
    // line that may use :Pai, bound to parent).
    void listAccounts(db::Dataset* level, const QString& condition, const db::Value& parent = {});
    db::Value salespersonValue(const char* column) const;
    void clearAccount(const char* column);
    void chosen(int level);
};
