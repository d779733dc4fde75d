#pragma once

#include "cashbook/OpenPeriodScreen.h"
#include "platform/db/values/Value.h"

class QToolButton;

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
class TFCaixa : public cashbook::OpenPeriodScreen
{
    Q_OBJECT

public:
    explicit TFCaixa(QWidget* parent = nullptr);
    ~TFCaixa() override;

    // Reads the period, the list and the sums again (on the data module's
    // cashEntriesClosed(), after a closing's confirmation); a pending entry
    // is left as it is, the list read when it is saved or cancelled.
    Q_INVOKABLE void refresh();

    // The toolbar's actions; errors reach the caller.
    void newCredit();
    void newDebit();
    void cancel();
    void save();
    void removeEntry(); // "Deletar Registros"
    void openClosing(); // "Confirmar Lançamentos"

    cashbook::CaixaMovement* book;

    QToolButton* ButNovoCredito;
    QToolButton* ButNovoDebito;
    QToolButton* ButCancelar;
    QToolButton* ButSalvar;
    QToolButton* ButImprimir;
    QToolButton* ButCalculadora;
    QToolButton* ButDeletar;
    QToolButton* ButConfirmar;
    QToolButton* ButSair;

private:
    TFCaixa(cashbook::CaixaMovement* rules, QWidget* parent);
    void followKind();
    void listAccounts(int level, bool narrow);
    void accountChosen(int level);
    db::Value shownAccount(int level) const;
};
