/*
 * Lets the operator choose the two dates of a sales consultation and signals when to run it. The
 * date boxes hold the state: choosing a month only rewrites them, and period() reads them afresh
 * at each call. The widget runs no query and does not check the dates before it emits consult(),
 * so the receiver should call checkPeriod() first and then period().
 */
#include "sales/PeriodBox.h"

#include "platform/ui/Messages.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/Forms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

PeriodBox::PeriodBox(QWidget* parent)
    : QWidget(parent)
{
    ComboPeriodo = new QComboBox(this);
    ComboPeriodo->setObjectName(u"ComboPeriodo"_s);
    ComboPeriodo->addItems(SalesPeriod::monthNames());
    // No month is shown at opening, because the dates set below are the last days up to today and
    // not a calendar month.
    ComboPeriodo->setCurrentIndex(-1);
    ComboPeriodo->setMaxVisibleItems(12);
    ComboPeriodo->setMinimumWidth(130);
    EditDataInicial = new widgets::DateEdit(this);
    EditDataInicial->setObjectName(u"EditDataInicial"_s);
    EditDataInicial->setFixedWidth(120);
    EditDataFinal = new widgets::DateEdit(this);
    EditDataFinal->setObjectName(u"EditDataFinal"_s);
    EditDataFinal->setFixedWidth(120);
    const SalesPeriod opening = SalesPeriod::lastDays(QDate::currentDate());
    EditDataInicial->setDate(opening.first());
    EditDataFinal->setDate(opening.last());
    ButConsultar = new QPushButton(u"Consultar"_s, this);
    ButConsultar->setObjectName(u"ButConsultar"_s);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    widgets::addLabelled(grid, 0, 0, u"Periodo"_s, ComboPeriodo);
    widgets::addLabelled(grid, 0, 1, u"Data Inicial"_s, EditDataInicial);
    widgets::addLabelled(grid, 0, 2, u"Data Final"_s, EditDataFinal);
    grid->addWidget(ButConsultar, 1, 3);
    grid->setColumnStretch(4, 1);

    // The activated signal comes only from the operator's choice, also when the same month is
    // chosen again, so edited dates can be reset. The index starts at 0: the second entry, index
    // 1, is month 2.
    connect(ComboPeriodo, &QComboBox::activated, this, [this](int index) { chooseMonth(index + 1); });
    connect(ButConsultar, &QPushButton::clicked, this, [this] { emit consult(); });
}

SalesPeriod PeriodBox::period() const
{
    return {EditDataInicial->date(), EditDataFinal->date()};
}

bool PeriodBox::checkPeriod()
{
    // The first date is tested first, so with both missing the focus goes there and only one
    // warning appears.
    for (widgets::DateEdit* box : {EditDataInicial, EditDataFinal}) {
        if (!box->date().isValid()) {
            ui::messages().warning(u"Informe a data inicial e a data final do período."_s);
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// Leaves ComboPeriodo as it is, so a call from code changes the dates but not the month shown.
void PeriodBox::chooseMonth(int month)
{
    // An empty box takes the month of this year.
    const auto orToday = [](const QDate& d) { return d.isValid() ? d : QDate::currentDate(); };
    const SalesPeriod chosen =
        SalesPeriod::ofMonth(month, orToday(EditDataInicial->date()), orToday(EditDataFinal->date()));
    EditDataInicial->setDate(chosen.first());
    EditDataFinal->setDate(chosen.last());
}
