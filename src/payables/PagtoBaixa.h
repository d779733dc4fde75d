#pragma once

#include "payables/Payables.h"
#include "platform/ui/Screen.h"

class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class CountPanel;
class DbCalcEdit;
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbNavigator;
class DbText;
class LinkLabel;
class ScreenToolBar;
} // namespace widgets

namespace payables {
class AccountNames;
}

// Settlement of the open instalments ("Baixa de Contas a Pagar"): the
// operator picks an open instalment, corrects it where needed, enters the
// payment date and any interest and discount, and saves.
//
// Saving with a payment date pays the instalment: the payables rules
// (payables::Payables::settle) write one open cash debit of its total
// (Valor + Juros - Desconto) under its accounts and payment form, dated the
// payment date, and mark it paid, in one transaction; it then leaves the
// list. Saving without one keeps the instalment open with its corrections.
// A payment dated in a cash period already closed is refused, and so are
// amounts a float would not keep to the cent. With no instalment open the
// screen edits nothing: instalments come into being only at the instalment
// entry ("Novas Parcelas"). While a row is edited only save and cancel act:
// the list, the navigator and "Novas Parcelas" wait, so that no edit is
// saved past the rules.
class TFPagtoBaixa : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFPagtoBaixa(QWidget* parent = nullptr);

    // The toolbar's actions; errors reach the caller.
    void save();
    void cancel();
    void newInstalments();

    payables::Payables* Rules;
    payables::AccountNames* AccountNames;

    db::Dataset* TbPgto;
    db::DataSource* dsPgto;
    db::Dataset* QryTotal;
    db::DataSource* dsTotal;

    widgets::ScreenToolBar* ToolBar1;
    QToolButton* ButNovasParcelas;
    widgets::DbNavigator* DbNavigator1;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButSair;

    widgets::DbText* DbTextCedente;
    widgets::DbText* DbTextParcela;
    widgets::DbEdit* DbEditConta1;
    widgets::DbEdit* DbEditConta2;
    widgets::DbEdit* DbEditConta3;
    widgets::DbLookupComboBox* LookupFormaPgto;
    widgets::LinkLabel* LabelFormaPgto;
    widgets::DbEdit* DbEditReg;
    widgets::DbEdit* DbEditDoc;
    widgets::DbDateEdit* DbDateReg;
    widgets::DbDateEdit* DbDateVcto;
    widgets::DbDateEdit* DbDatePgto;
    widgets::DbCalcEdit* DbCalcValor;
    widgets::DbCalcEdit* DbCalcJuros;
    widgets::DbCalcEdit* DbCalcDesconto;
    widgets::DbCalcEdit* DbCalcTotal;
    widgets::DbEdit* DbEditObs;
    widgets::DbCalcEdit* DbCalcTotalPagar;
    widgets::DbGrid* DBGrid1;
    widgets::CountPanel* Panel1;

protected:
    void closingSteps() override;

private:
    void paymentDateLeft();
    void showTotals();
    void focusOn(payables::Refusal::Entry entry);
};
