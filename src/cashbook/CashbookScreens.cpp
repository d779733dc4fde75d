/*
 * Adds the three cash book screen classes to the registry returned by ui::screens().
 */
#include "cashbook/CashbookScreens.h"

#include "cashbook/Caixa.h"
#include "cashbook/CaixaCons.h"
#include "cashbook/CaixaFech.h"
#include "platform/ui/ScreenRegistry.h"

void addCashbookScreens()
{
    ui::screens().add<TFCaixa>();
    ui::screens().add<TFCaixaFech>();
    ui::screens().add<TFCaixaCons>();
}
