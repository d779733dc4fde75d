/*
 * Builds the screen that enters a series of instalments and passes what was typed to the payables
 * rules. A change of count, value, first due date or period runs recompute, which refreshes the
 * total and the last due date on display. Launching gathers the controls into a Series and lets
 * Rules insert it through TbPagto, the same table the grid and the count panel show. A refusal
 * leads the operator to the entry concerned, with all input kept; a success clears part of the
 * input for the next series.
 */
#include "payables/PagtoParcelas.h"

#include "data/Dados.h"
#include "payables/AccountChooser.h"
#include "payables/PagtoLists.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/CalcEdit.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/SpinEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using payables::Period;
using payables::Refusal;

namespace {

const QString MoneyFormat = u",0.00"_s;

// A read-only box the Tab key skips: what the screen works out.
void shownOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    widgets::setInformationBackground(box);
}

} // namespace

// The order of the steps matters: datasets and the account chooser come first because controls and
// grid are built on them, then controls, layout and tab order, then the signals, and only then the
// opening of the data and the starting dates.
TFPagtoParcelas::TFPagtoParcelas(QWidget* parent)
    : ui::Screen(u"Laçamento de Contas a Vencer"_s, parent)
{
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;
    Rules = new payables::Payables(connection, this);
    AccountNames = new payables::AccountNames(connection, this);

    // The open instalments, by due date; new ones are inserted here.
    TbPagto = payables::openInstalments(connection, this, u"TbPagto"_s, *AccountNames, 2);
    dsPagto = new db::DataSource(TbPagto, this, u"dsPagto"_s);

    // The chart of accounts of the screen, chosen level by level.
    Accounts = new payables::AccountChooser(connection, this);
    // These members point at the chooser's own tables, sources and boxes, not at copies, so
    // closing TbConta1 closes the table the chooser works with.
    TbConta1 = Accounts->table(1);
    TbConta2 = Accounts->table(2);
    TbConta3 = Accounts->table(3);
    dsConta1 = Accounts->source(1);
    dsConta2 = Accounts->source(2);
    dsConta3 = Accounts->source(3);

    RxSpin = new widgets::SpinEdit(this);
    RxSpin->setObjectName(u"RxSpin"_s);
    // Wider than a series may be, so that a count typed too small or too
    // large is told, not turned into another count.
    RxSpin->setRange(0, 999);
    RxSpin->setValue(1);
    EditDoc = new QLineEdit(this);
    EditDoc->setObjectName(u"EditDoc"_s);
    EditDoc->setMaxLength(10);

    LookupFornecedor = widgets::chooser(this, "LookupFornecedor", Tab->dsCedente);
    LookupConta1 = Accounts->box(1);
    LookupConta2 = Accounts->box(2);
    LookupConta3 = Accounts->box(3);
    LookupFormaPgto = widgets::chooser(this, "LookupFormaPgto", Tab->dsFormaPagto);
    using widgets::screenLink;
    LabelFornecedor = screenLink(u"LabelFornecedor"_s, u"Cedente +"_s, LookupFornecedor, this, u"TFPagtoCedente"_s);
    LabelConta1 = screenLink(u"LabelConta1"_s, u"Conta 1 +"_s, LookupConta1, this, u"TFContas"_s);
    LabelConta2 = screenLink(u"LabelConta2"_s, u"Conta 2 +"_s, LookupConta2, this, u"TFContas"_s);
    LabelConta3 = screenLink(u"LabelConta3"_s, u"Conta 3 +"_s, LookupConta3, this, u"TFContas"_s);
    LabelFormaPgto = screenLink(u"LabelFormaPgto"_s, u"Forma Pagto +"_s, LookupFormaPgto, this, u"TFFormaPagto"_s);
    LabelConta2->setCursor(Qt::ArrowCursor);
    LabelConta3->setCursor(Qt::ArrowCursor);

    DateEdit1 = new widgets::DateEdit(this);
    DateEdit1->setObjectName(u"DateEdit1"_s);
    DateEdit2 = new widgets::DateEdit(this);
    DateEdit2->setObjectName(u"DateEdit2"_s);
    RxCalcEdit1 = new widgets::CalcEdit(this);
    RxCalcEdit1->setObjectName(u"RxCalcEdit1"_s);
    RxCalcEdit1->setKind(widgets::CalcEdit::Kind::Float);
    RxCalcEdit1->setDisplayFormat(MoneyFormat);
    CurrencyEdit2 = new widgets::CalcEdit(this);
    CurrencyEdit2->setObjectName(u"CurrencyEdit2"_s);
    shownOnly(CurrencyEdit2);
    EditObs = new QLineEdit(this);
    EditObs->setObjectName(u"EditObs"_s);
    EditObs->setMaxLength(40);
    DateEdit3 = new widgets::DateEdit(this);
    DateEdit3->setObjectName(u"DateEdit3"_s);
    shownOnly(DateEdit3);

    RadioGroup1 = new QGroupBox(u" Lançamento "_s, this);
    RadioGroup1->setObjectName(u"RadioGroup1"_s);
    Periods = new QButtonGroup(RadioGroup1);
    auto* periodGrid = new QGridLayout(RadioGroup1);
    const char* const periodNames[] = {"Semana", "Quinzena", "Mes", "Bimestre", "Trimestre", "Semestre", "Ano"};
    // The button's id is its index here, and period() casts that id straight to Period, so the
    // names must keep the order of the enumeration's values. The grid has two columns: index 2
    // lands in row 1, column 0, and index 6 stands alone in row 3.
    for (int i = 0; i < 7; ++i) {
        auto* item = new QRadioButton(QString::fromLatin1(periodNames[i]), RadioGroup1);
        item->setObjectName(u"Radio"_s + QString::fromLatin1(periodNames[i]));
        Periods->addButton(item, i);
        periodGrid->addWidget(item, i / 2, i % 2);
    }
    Periods->button(int(Period::Mes))->setChecked(true);
    RadioGroup1->setEnabled(false);
    // Tab and Enter come to the period chosen (the arrows choose another),
    // not to each of the seven.
    const auto tabToChosen = [this] {
        for (QAbstractButton* item : Periods->buttons())
            item->setFocusPolicy(item->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // Needed once by hand, since the default period was checked before the signal is connected. A
    // change of period toggles two buttons; going over all of them each time leaves the right one
    // reachable whatever the order.
    tabToChosen();
    connect(Periods, &QButtonGroup::buttonToggled, this, tabToChosen);

    ButLancar = new QPushButton(u"Lançar"_s, this);
    ButLancar->setObjectName(u"ButLancar"_s);
    Panel1 = new widgets::CountPanel(u"Panel1"_s, u"Contas a vencer"_s, this);

    DBGrid1 = payables::instalmentsGrid(u"Lista de Contas"_s, dsPagto, u"Conta1"_s, u"Conta2"_s, this);

    using widgets::addLabelled;
    // Rows go in pairs, a label on an even row and its control on the row below, as with
    // LabelConta1 in row 2 and LookupConta1 in row 3. A new entry needs both rows free in its
    // columns.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    addLabelled(fields, 0, 0, u"Qtd. Pcs"_s, RxSpin);
    addLabelled(fields, 0, 1, u"Doc"_s, EditDoc);
    fields->addWidget(LabelFornecedor, 0, 2, 1, 2);
    fields->addWidget(LookupFornecedor, 1, 2, 1, 2);
    fields->addWidget(LabelConta1, 2, 0, 1, 2);
    fields->addWidget(LookupConta1, 3, 0, 1, 2);
    fields->addWidget(LabelConta2, 2, 2);
    fields->addWidget(LookupConta2, 3, 2);
    fields->addWidget(LabelConta3, 2, 3);
    fields->addWidget(LookupConta3, 3, 3);
    fields->addWidget(LabelFormaPgto, 4, 0, 1, 2);
    fields->addWidget(LookupFormaPgto, 5, 0, 1, 2);
    addLabelled(fields, 4, 2, u"Data Registro"_s, DateEdit1);
    addLabelled(fields, 4, 3, u"Data 1º Vcto"_s, DateEdit2);
    addLabelled(fields, 6, 0, u"Valor"_s, RxCalcEdit1);
    addLabelled(fields, 6, 1, u"Total"_s, CurrencyEdit2);
    addLabelled(fields, 6, 2, u"Obs"_s, EditObs);
    addLabelled(fields, 6, 3, u"Data Ultimo Vcto"_s, DateEdit3);
    fields->setColumnStretch(2, 1);
    fields->setColumnStretch(3, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(RadioGroup1);
    side->addWidget(ButLancar);
    side->addWidget(Panel1);
    side->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(side);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);
    main->addLayout(top);
    main->addWidget(DBGrid1, 1);

    widgets::setTabOrder({RxSpin, EditDoc, LookupFornecedor, LookupConta1, LookupConta2, LookupConta3, LookupFormaPgto,
                          DateEdit1, DateEdit2, RxCalcEdit1, EditObs});
    // Chains the period buttons one after another behind EditObs. After the loop previous is the
    // last of them, from which the order goes on to ButLancar and the grid.
    QWidget* previous = EditObs;
    for (QAbstractButton* item : Periods->buttons()) {
        QWidget::setTabOrder(previous, item);
        previous = item;
    }
    widgets::setTabOrder({previous, ButLancar, DBGrid1});

    // The document is kept in capitals, as typed.
    connect(EditDoc, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, which would disturb typing in the middle of the
        // text, so the position is put back. It does not emit textEdited, so this handler does not
        // call itself.
        const int at = EditDoc->cursorPosition();
        EditDoc->setText(text.toUpper());
        EditDoc->setCursorPosition(at);
    });
    // The boxes recompute writes to, CurrencyEdit2 and DateEdit3, are not connected here;
    // connecting them would lead back into recompute.
    connect(RxSpin, &QSpinBox::valueChanged, this, [this] { recompute(); });
    connect(RxCalcEdit1, &QLineEdit::textEdited, this, [this] { recompute(); });
    connect(RxCalcEdit1, &widgets::CalcEdit::valueChanged, this, [this] { recompute(); });
    connect(DateEdit2, &widgets::DateEdit::dateChanged, this, [this] { recompute(); });
    connect(Periods, &QButtonGroup::idClicked, this, [this] { recompute(); });
    connect(ButLancar, &QPushButton::clicked, this, ui::guard([this] { launch(); }));
    payables::followChart(this, AccountNames, Accounts->tables());

    setPreferredSize(QSize(900, 640));
    // The creditors and the names of levels 1 and 2 are listed ahead of TbPagto, whose lookup
    // columns read them. The level 3 names are left out because TbPagto was made with two levels.
    openData({Tab->TbCedente, Tab->TbFormaPagto, AccountNames->level(1), AccountNames->level(2), TbPagto, TbConta1,
              TbConta2, TbConta3});
    DateEdit1->setDate(QDate::currentDate());
    DateEdit2->setDate(QDate::currentDate());
    recompute();
    showCount();
}

// checkedId gives -1 when no button is checked, which becomes an empty optional rather than a
// false Period.
std::optional<Period> TFPagtoParcelas::period() const
{
    const int id = Periods->checkedId();
    return id < 0 ? std::nullopt : std::optional<Period>(Period(id));
}

QDate TFPagtoParcelas::lastDueDate() const
{
    const QDate first = DateEdit2->date();
    const std::optional<Period> p = period();
    if (!first.isValid() || !p)
        return first;
    // The first instalment falls on the first date itself, so the last lies count - 1 periods
    // later: 3 instalments take 2 steps, 1 takes none. A count of 0 is treated as 1, which keeps
    // the step from becoming -1.
    return payables::dueDate(first, *p, std::max(RxSpin->value(), 1) - 1);
}

void TFPagtoParcelas::recompute()
{
    // A single instalment takes no step between dates, so the period cannot be chosen. The button
    // stays checked while disabled, and series() passes it on all the same.
    RadioGroup1->setEnabled(RxSpin->value() > 1);
    // While the operator types the value, the number typed so far counts.
    const double total = RxSpin->value() * RxCalcEdit1->shownValue();
    // A total past what money holds shows empty (its launch is refused).
    try {
        CurrencyEdit2->setMoney(db::Money::fromDouble(total));
    } catch (const db::MoneyOverflow&) {
        CurrencyEdit2->clear();
    }
    DateEdit3->setDate(lastDueDate());
}

// Gathers the input as it stands, without checking it; accepting or refusing is left to
// Rules->launch. The value is that of one instalment, not of the series: recompute multiplies it
// by the count, so 3 at 150.00 show a total of 450.00.
payables::Series TFPagtoParcelas::series() const
{
    payables::Series s;
    s.period = period();
    s.count = RxSpin->value();
    s.doc = EditDoc->text();
    s.creditor = LookupFornecedor->currentKey();
    s.account1 = Accounts->account(1);
    s.account2 = Accounts->account(2);
    s.account3 = Accounts->account(3);
    s.paymentForm = LookupFormaPgto->currentKey();
    s.registered = DateEdit1->date();
    s.firstDue = DateEdit2->date();
    // The same reading recompute uses, so the amount launched agrees with the total on display
    // even while the number is still being typed.
    s.value = RxCalcEdit1->shownValue();
    s.obs = EditObs->text();
    return s;
}

void TFPagtoParcelas::launch()
{
    // Taken once, before any control is cleared, so the rules and the success message work from
    // the same values.
    const payables::Series s = series();
    if (const auto refusal = Rules->launch(*TbPagto, s)) {
        ui::messages().information(refusal->message);
        focusOn(refusal->entry);
        return;
    }
    // Only the document, accounts, creditor and value are emptied. Count, period, payment form,
    // dates and Obs stay for the next series.
    EditDoc->clear();
    Accounts->clear();
    LookupFornecedor->setCurrentKey({});
    RxCalcEdit1->setValue(0);
    // Brings the displayed total in line with the value just set to 0.
    recompute();
    ui::messages().information(QString::number(s.count) + u" Parcelas lançadas com sucesso!"_s);
    RxSpin->setFocus(Qt::OtherFocusReason);
    // Counted after the launch, so the panel includes the new instalments.
    showCount();
}

void TFPagtoParcelas::focusOn(Refusal::Entry entry)
{
    QWidget* control = nullptr;
    switch (entry) {
    // With no period checked the focus goes to the first button, so the operator still lands in
    // the group.
    case Refusal::Entry::Period: control = Periods->checkedButton() ? Periods->checkedButton() : Periods->button(0); break;
    case Refusal::Entry::Count: control = RxSpin; break;
    case Refusal::Entry::Doc: control = EditDoc; break;
    case Refusal::Entry::Creditor: control = LookupFornecedor; break;
    case Refusal::Entry::Account1: control = LookupConta1; break;
    case Refusal::Entry::Account2: control = LookupConta2; break;
    case Refusal::Entry::PaymentForm: control = LookupFormaPgto; break;
    case Refusal::Entry::RegistrationDate: control = DateEdit1; break;
    case Refusal::Entry::FirstDueDate: control = DateEdit2; break;
    case Refusal::Entry::Value: control = RxCalcEdit1; break;
    // An entry without a control of its own here leaves the focus where it is.
    default: break;
    }
    // The period buttons are disabled along with their group when the count is 1 or less, and a
    // disabled control cannot take the focus.
    if (control && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

void TFPagtoParcelas::showCount()
{
    // TbPagto is filtered to unpaid instalments, so this counts all open ones and not just the
    // series entered last. A closed table counts as 0.
    Panel1->setCount(TbPagto->isActive() ? TbPagto->recordCount() : 0);
}

void TFPagtoParcelas::closingSteps()
{
    // Goes from the deepest level up, so that no level is closed while the one below it is still
    // open.
    for (db::Dataset* accounts : {TbConta3, TbConta2, TbConta1})
        accounts->close();
}
