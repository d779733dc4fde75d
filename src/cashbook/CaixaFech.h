#pragma once

#include "cashbook/CaixaClosing.h"
#include "cashbook/OpenPeriodScreen.h"

class QToolButton;

namespace widgets {
class DateEdit;
}

// The cash closing ("Fechamento de Caixa"): the operator chooses the
// closing date ("Data Final"), lists the open entries up to it with their
// sums and the balance ("Atualizar Dados"), checks them, and confirms
// ("Confirmar Lançamentos"): each listed entry gets its running balance and
// is confirmed, the period is closed with its sums and the next one opened,
// all in one transaction (cashbook::CaixaClosing).
//
// Only what is listed for the date in "Data Final" is confirmed: pressing
// "Confirmar Lançamentos" without a refresh, after changing the date, or
// after another screen changed the open entries lists them again for the
// date and confirms nothing, asking the operator to check and confirm. After
// a confirmation the screen shows the new period with the entries still
// open, and the cash movement screen, if open, reads its list again.
class TFCaixaFech : public cashbook::OpenPeriodScreen
{
    Q_OBJECT

public:
    explicit TFCaixaFech(QWidget* parent = nullptr);
    ~TFCaixaFech() override;

    // The toolbar's actions; errors reach the caller.
    void refresh(); // "Atualizar Dados"
    void confirm(); // "Confirmar Lançamentos"

    cashbook::CaixaClosing* closing;

    QToolButton* ButAtualizar;
    QToolButton* ButCalculadora;
    QToolButton* ButConfirmar;
    QToolButton* ButSair;
    widgets::DateEdit* EditDataFinal;

protected:
    void closingSteps() override;

private:
    TFCaixaFech(cashbook::CaixaClosing* rules, QWidget* parent);
    // Tells the operator why nothing was confirmed; false when it was.
    bool refused(cashbook::CaixaClosing::Outcome outcome);
};
