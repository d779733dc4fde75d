#pragma once

#include "cashbook/CaixaForm.h"
#include "platform/db/Value.h"
#include "platform/ui/Screen.h"

class QLabel;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class DbNavigator;
class ScreenToolBar;
} // namespace widgets

namespace cashbook {
class CaixaMovement;
}

// The cash movement ("Caixa"): the open entries of the current period, each
// a credit or a debit, entered, corrected and removed by hand, with the
// period's initial balance, the sums of the open credits and debits and the
// balance; from here the closing is reached. Receipts and settlements write
// into the same book; their entries show here after the next save or
// removal, or when the screen opens again.
//
// The rules over the rows (the kind switch, saving, removal with its log)
// are cashbook::CaixaMovement's; the screen lays out, follows the state and
// asks. The account boxes narrow as the operator goes through them: coming
// into a box offers only the accounts the entry's kind may use (on levels 2
// and 3, the children of the account shown on the level above); going out
// lists the whole level again, so that any entry shows its accounts' names.
// Choosing an account empties the boxes below it (what they show; the
// entry's accounts change only when the operator picks new ones).
class TFCaixa : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFCaixa(QWidget* parent = nullptr);
    ~TFCaixa() override;

    // Reads the list and the sums again (the closing asks after a
    // confirmation); a pending entry is left as it is.
    Q_INVOKABLE void refresh();

    // The toolbar's actions; errors reach the caller.
    void newCredit();
    void newDebit();
    void cancel();
    void save();
    void removeEntry(); // "Deletar Registros"
    void openClosing(); // "Confirmar Lançamentos"
    void startCalculator();

    cashbook::CaixaMovement* book;
    db::Dataset* QryCaixa;
    db::Dataset* QryCaixaFech;
    db::Dataset* QryCaixaSum;
    db::Dataset* QryConta1;
    db::Dataset* QryConta2;
    db::Dataset* QryConta3;
    db::Dataset* TbContaTipo;
    db::DataSource* dsCaixa;
    db::DataSource* dsCaixaFech;
    db::DataSource* dsCaixaSum;
    db::DataSource* dsConta1;
    db::DataSource* dsConta2;
    db::DataSource* dsConta3;
    db::DataSource* dsContaTipo;

    widgets::ScreenToolBar* ToolBar1;
    widgets::DbNavigator* DbNavigator1;
    QToolButton* ButNovoCredito;
    QToolButton* ButNovoDebito;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButImprimir;
    QToolButton* ButCalculadora;
    QToolButton* ButDeletar;
    QToolButton* ButConfirmar;
    QToolButton* ButSair;

    cashbook::EntryForm entry;
    cashbook::TotalsForm totals;
    widgets::DbGrid* DbGrid1;
    QLabel* PanelRegistros;

private:
    void showTotals();
    void followKind();
    void listAccounts(int level, bool narrow);
    void accountChosen(int level);
    db::Value shownAccount(int level) const;
};
