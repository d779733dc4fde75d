#pragma once

#include "platform/ui/Screen.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class DataSource;
class Dataset;
class Value;
} // namespace db

namespace widgets {
class CountPanel;
class DbCalcEdit;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class LinkLabel;
} // namespace widgets

namespace payables {
class AccountNames;
class Payables;
} // namespace payables

// Corrections of recorded instalments, pending or paid ("Pagamentos
// Alterações"): document, creditor, accounts, payment form, dates,
// instalment text, value and note, edited in place in the fields or the
// list (Ctrl+Delete deletes after its question). Nothing else is touched:
// a paid instalment's cash debit stays as it was written.
//
// " Filtro " lists the pending ("Pendentes") or the paid ("Pagas")
// instalments; "Organizar" sorts the list by the column names typed
// (several separated by ";"), refusing, with the list unchanged, a text
// naming anything but columns of Pagtos; "Atualizar" reads the rows again.
// Each of the three saves a pending edit first. Choosing an account blanks
// the accounts below it; the level-2 and level-3 lists offer, while the
// operator is in them, the accounts under the one chosen above.
class TFPagtoAlterar : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFPagtoAlterar(QWidget* parent = nullptr);

    // The buttons' actions; errors reach the caller.
    void sort();        // "Organizar"
    void reload();      // "Atualizar"
    void showPaid(bool paid); // " Filtro "

    payables::Payables* Rules;
    payables::AccountNames* AccountNames;

    db::Dataset* TbPagtos;
    db::DataSource* dsPagtos;
    db::Dataset* QryConta1;
    db::DataSource* dsConta1;
    db::Dataset* QryConta2;
    db::DataSource* dsConta2;
    db::Dataset* QryConta3;
    db::DataSource* dsConta3;

    widgets::DbEdit* DbEditReg;
    widgets::DbEdit* DbEditDoc;
    widgets::DbLookupComboBox* LookupCedente;
    widgets::LinkLabel* LabelCedente;
    widgets::DbEdit* DbEditObs;
    widgets::DbDateEdit* DbDateReg;
    widgets::DbDateEdit* DbDateVcto;
    widgets::DbLookupComboBox* LookupConta1;
    widgets::DbLookupComboBox* LookupConta2;
    widgets::DbLookupComboBox* LookupConta3;
    widgets::LinkLabel* LabelConta1;
    widgets::LinkLabel* LabelConta2;
    widgets::LinkLabel* LabelConta3;
    widgets::DbLookupComboBox* LookupFormaPgto;
    widgets::LinkLabel* LabelFormaPgto;
    widgets::DbEdit* DbEditParcela;
    widgets::DbCalcEdit* DbCalcValor;
    widgets::DbNavigator* DbNavigator1;
    widgets::DbGrid* DBGrid1;
    QLineEdit* EditOrganizar;
    QPushButton* ButOrganizar;
    QPushButton* ButAtualizar;
    QGroupBox* RadioFiltro;
    QRadioButton* RadioPendentes;
    QRadioButton* RadioPagas;
    widgets::CountPanel* Panel1;

private:
    void saveEdits();
    void showCount();
    void listAccounts(db::Dataset* level, const QString& condition, const db::Value& parent);
    void accountChosen(int level);
};
