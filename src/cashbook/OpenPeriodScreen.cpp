/*
 * Builds the shared part of a screen over an OpenPeriod: data sources over the rules' datasets,
 * the lookup lists, then the controls bound to them. Opening goes from the lists to the rules, and
 * the rules' totalsChanged signal brings the count and the final balance back to the screen. The
 * global Tab must exist before a screen is built, since the payment forms come from it.
 */
#include "cashbook/OpenPeriodScreen.h"

#include "cashbook/CaixaData.h"
#include "cashbook/OpenPeriod.h"
#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace cashbook {

OpenPeriodScreen::OpenPeriodScreen(const QString& title, OpenPeriod* rules, EntryUse use, QWidget* parent)
    : ui::Screen(title, parent), rules_(rules)
{
    using widgets::DbNavigator;
    setEnterMovesNext(true);
    // From here the screen owns the rules and deletes them with itself; the caller must not.
    rules_->setParent(this);
    db::Connection* connection = rules_->connection();

    // The same datasets as the rules', not copies, so moving in the grid also moves the entry the
    // rules act on.
    QryCaixa = rules_->QryCaixa;
    QryCaixaFech = rules_->QryCaixaFech;
    QryCaixaSum = rules_->QryCaixaSum;
    dsCaixa = new db::DataSource(QryCaixa, this, u"dsCaixa"_s);
    dsCaixaFech = new db::DataSource(QryCaixaFech, this, u"dsCaixaFech"_s);
    dsCaixaSum = new db::DataSource(QryCaixaSum, this, u"dsCaixaSum"_s);
    QryConta1 = newAccountQuery(1, connection, this);
    QryConta2 = newAccountQuery(2, connection, this);
    QryConta3 = newAccountQuery(3, connection, this);
    dsConta1 = new db::DataSource(QryConta1, this, u"dsConta1"_s);
    dsConta2 = new db::DataSource(QryConta2, this, u"dsConta2"_s);
    dsConta3 = new db::DataSource(QryConta3, this, u"dsConta3"_s);
    TbContaTipo = newKindsTable(connection, this);
    dsContaTipo = new db::DataSource(TbContaTipo, this, u"dsContaTipo"_s);

    ToolBar1 = new widgets::ScreenToolBar(this);
    DbNavigator1 = ToolBar1->addNavigator(dsCaixa, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    DbNavigator1->setAccessibleName(u"Navegar pelos lançamentos"_s);
    ToolBar1->addSeparator();

    entry = buildEntryForm(this, dsCaixa, {dsContaTipo, dsConta1, dsConta2, dsConta3, Tab->dsFormaPagto}, use);
    totals = buildTotals(this, dsCaixaFech, dsCaixaSum);
    DbGrid1 = entriesGrid(this, dsCaixa, u"DbGrid1"_s, false);
    PanelRegistros = countPanel(this, u"PanelRegistros"_s);

    // Connected last because showTotals() writes to the panel and the totals built above.
    connect(rules_, &OpenPeriod::totalsChanged, this, [this] { showTotals(); });
}

void OpenPeriodScreen::openPeriodData()
{
    // The rules are opened only when the lists could be.
    if (openData({Tab->TbFormaPagto, TbContaTipo, QryConta1, QryConta2, QryConta3}))
        ui::runGuarded([this] { rules_->open(); });
    // Called outside the condition because a failed opening emits no signal; the count and balance
    // then show what was read, or 0.
    showTotals();
}

void OpenPeriodScreen::showTotals()
{
    showCount(PanelRegistros, rules_->count());
    // This control is bound to no data source, unlike the other totals, so the computed balance is
    // written into it by hand.
    totals.EditSaldoFinal->setMoney(rules_->balance());
}

void OpenPeriodScreen::closeAllData()
{
    // TbFormaPagto is left open: it belongs to Tab and other users share it.
    for (db::Dataset* dataset : {QryCaixa, QryCaixaFech, QryCaixaSum, QryConta1, QryConta2, QryConta3, TbContaTipo})
        dataset->close();
}

void OpenPeriodScreen::startCalculator()
{
    ui::desktop().startCalculator();
}

} // namespace cashbook
