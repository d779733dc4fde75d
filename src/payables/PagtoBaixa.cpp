/*
 * Builds the screen that settles open instalments one at a time and keeps the sum still to be paid
 * in view. The fields and the grid edit the current row of TbPgto, and save() passes that row to
 * the payables rules, which either settle it or return a refusal naming the entry at fault. The
 * sum comes from QryTotal, a query apart from the list, so it has to be run again after each
 * settlement. Both datasets compute their total with the same rule.
 */
#include "payables/PagtoBaixa.h"

#include "data/Dados.h"
#include "payables/PagtoLists.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/DbText.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using payables::Refusal;

namespace {

// Two decimals with a thousands separator, for the amounts and the totals.
const QString MoneyFormat = u",0.00"_s;

// Works on copies of the control's own font and palette, so the family and the other colours stay
// as they were.
void large(QWidget* control, int points, const QColor& colour)
{
    QFont f = control->font();
    f.setPointSize(points);
    f.setBold(true);
    control->setFont(f);
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    control->setPalette(palette);
}

} // namespace

TFPagtoBaixa::TFPagtoBaixa(QWidget* parent)
    : ui::Screen(u"Baixa de Contas a Pagar ( - )"_s, parent)
{
    using widgets::DbNavigator;
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;
    Rules = new payables::Payables(connection, this);
    AccountNames = new payables::AccountNames(connection, this);

    // The open instalments, by due date; the screen edits the current one.
    TbPgto = payables::openInstalments(connection, this, u"TbPgto"_s, *AccountNames, 3);
    // Set through a loop over the names because both columns take the same format.
    for (const char* column : {"Juros", "Desconto"})
        TbPgto->field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    // Calculated and not stored: onCalcFields fills it for each row from that row's amounts.
    TbPgto->addCalculatedField(u"T_otal"_s, db::FieldKind::Currency).setDisplayFormat(MoneyFormat);
    // A total past what money holds shows empty (its save is refused).
    TbPgto->onCalcFields = [](db::Dataset& instalment) {
        // The overflow is caught here because the total is worked out merely to show a row; let
        // through, it would break the display of the list over one instalment.
        try {
            instalment.field(u"T_otal"_s).setMoney(payables::Payables::totalOf(instalment));
        } catch (const db::MoneyOverflow&) {
        }
    };
    // Instalments come into being only at the instalment entry: typing with
    // no instalment listed starts no new row.
    TbPgto->beforeInsert = [](db::Dataset&) { throw db::Abort(); };
    dsPgto = new db::DataSource(TbPgto, this, u"dsPgto"_s);

    // What the open instalments add up to.
    QryTotal = new db::Dataset(connection, this, u"QryTotal"_s);
    // The sums keep the names of the columns they add, so that totalOf() can read this row just as
    // it reads an instalment. With no instalment open, SQL still returns one row, its three sums
    // null.
    QryTotal->setSql(u"SELECT SUM(Valor) AS Valor, SUM(Juros) AS Juros, SUM(Desconto) AS Desconto FROM Pagtos "
                     "WHERE PgtoOk = 0"_s);
    QryTotal->setReadOnly(true);
    // The sums are expressions and not table columns, so their kind is declared here, before the
    // query is opened.
    for (const char* column : {"Valor", "Juros", "Desconto"})
        QryTotal->declareField(QString::fromLatin1(column), db::FieldKind::Float);
    QryTotal->addCalculatedField(u"Total"_s, db::FieldKind::Currency).setDisplayFormat(MoneyFormat);
    QryTotal->onCalcFields = [](db::Dataset& sums) {
        try {
            sums.field(u"Total"_s).setMoney(payables::Payables::totalOf(sums));
        } catch (const db::MoneyOverflow&) {
        }
    };
    dsTotal = new db::DataSource(QryTotal, this, u"dsTotal"_s);

    ToolBar1 = new widgets::ScreenToolBar(this);
    ButNovasParcelas = ToolBar1->addButton(u"ButNovasParcelas"_s, 64, u"Novas Parcelas"_s);
    // The navigator only moves between rows; saving goes through ButSalvar, so that the settlement
    // rules are applied.
    DbNavigator1 = ToolBar1->addNavigator(dsPgto, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    DbNavigator1->setAccessibleName(u"Navegar pelas contas"_s);
    ToolBar1->addSeparator();
    ButCancelar = ToolBar1->addButton(u"ButCancelar"_s, 23, {}, u"Cancelar"_s);
    ButSalvar = ToolBar1->addButton(u"ButSalvar"_s, 6, {}, u"Salvar"_s);
    ToolBar1->addSeparator();
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, u"Sair"_s);

    DbTextCedente = new widgets::DbText(dsPgto, u"Ce_dente"_s, this);
    DbTextCedente->setObjectName(u"DbTextCedente"_s);
    DbTextCedente->setAccessibleName(u"Cedente"_s);
    large(DbTextCedente, 16, QColor(0x00, 0x80, 0x80));
    DbTextParcela = new widgets::DbText(dsPgto, u"Parcela"_s, this);
    DbTextParcela->setObjectName(u"DbTextParcela"_s);
    DbTextParcela->setAccessibleName(u"Parcela"_s);
    large(DbTextParcela, 16, QColor(0x00, 0x00, 0x80));

    const auto edit = [this](const char* name, const char* field) { return widgets::dbEdit(dsPgto, field, name, this); };
    const auto date = [this](const char* name, const char* field) { return widgets::dbDate(dsPgto, field, name, this); };
    // The source is a parameter because one of these boxes, the sum to pay, reads dsTotal and not
    // the current instalment.
    const auto amount = [this](const char* name, db::DataSource* source, const char* field) {
        auto* e = new widgets::DbCalcEdit(source, QString::fromLatin1(field), this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    DbEditConta1 = edit("DbEditConta1", "Con_ta1");
    DbEditConta2 = edit("DbEditConta2", "Con_ta2");
    DbEditConta3 = edit("DbEditConta3", "Con_ta3");
    LookupFormaPgto = new widgets::DbLookupComboBox(dsPgto, u"CdForPgto"_s, Tab->dsFormaPagto, this);
    LookupFormaPgto->setObjectName(u"LookupFormaPgto"_s);
    LookupFormaPgto->setDropDownRows(21);
    LabelFormaPgto = widgets::screenLink(u"LabelFormaPgto"_s, u"Forma Pagto +"_s, LookupFormaPgto, this, u"TFFormaPagto"_s);
    DbEditReg = edit("DbEditReg", "Reg");
    widgets::setInformationBackground(DbEditReg);
    DbEditDoc = edit("DbEditDoc", "Doc");
    DbDateReg = date("DbDateReg", "DataReg");
    DbDateVcto = date("DbDateVcto", "DataVcto");
    DbDatePgto = date("DbDatePgto", "DataPgto");
    DbCalcValor = amount("DbCalcValor", dsPgto, "Valor");
    DbCalcJuros = amount("DbCalcJuros", dsPgto, "Juros");
    DbCalcDesconto = amount("DbCalcDesconto", dsPgto, "Desconto");
    // Just the three amounts the operator types; the two totals are left out because they are
    // display only.
    for (widgets::DbCalcEdit* e : {DbCalcValor, DbCalcJuros, DbCalcDesconto})
        e->setKind(widgets::CalcEdit::Kind::Float);
    DbCalcTotal = amount("DbCalcTotal", dsPgto, "T_otal");
    // A calculated value cannot be typed over, so the box is display only and takes no focus by
    // mouse or Tab.
    DbCalcTotal->link().setDisplayOnly(true);
    DbCalcTotal->setFocusPolicy(Qt::NoFocus);
    DbEditObs = edit("DbEditObs", "Obs");
    DbCalcTotalPagar = amount("DbCalcTotalPagar", dsTotal, "Total");
    DbCalcTotalPagar->link().setDisplayOnly(true);
    DbCalcTotalPagar->setFocusPolicy(Qt::NoFocus);
    widgets::setBaseColour(DbCalcTotalPagar, QColor(0xff, 0xff, 0x80));
    // These show account names looked up from the codes. Another account is chosen in the
    // corrections screen, not here.
    for (widgets::DbEdit* shown : {DbEditConta1, DbEditConta2, DbEditConta3})
        shown->link().setDisplayOnly(true);

    DBGrid1 = payables::instalmentsGrid(u"Contas a pagar"_s, dsPgto, u"Conta 1"_s, u"Conta 2"_s, this);
    Panel1 = new widgets::CountPanel(u"Panel1"_s, u"Contas a pagar em aberto"_s, this);

    using widgets::addLabelled;
    auto* header = new QHBoxLayout;
    header->addWidget(DbTextCedente, 1);
    header->addWidget(DbTextParcela);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    addLabelled(fields, 0, 0, u"Conta 1"_s, DbEditConta1);
    addLabelled(fields, 0, 1, u"Conta 2"_s, DbEditConta2);
    addLabelled(fields, 0, 2, u"Conta 3"_s, DbEditConta3);
    fields->addWidget(LabelFormaPgto, 2, 0);
    fields->addWidget(LookupFormaPgto, 3, 0);
    addLabelled(fields, 2, 1, u"Reg"_s, DbEditReg);
    addLabelled(fields, 2, 2, u"Doc"_s, DbEditDoc);
    addLabelled(fields, 4, 0, u"Data Registro"_s, DbDateReg);
    addLabelled(fields, 4, 1, u"Data Vcto"_s, DbDateVcto);
    addLabelled(fields, 4, 2, u"Data Pagto"_s, DbDatePgto);
    addLabelled(fields, 6, 0, u"Valor"_s, DbCalcValor);
    addLabelled(fields, 6, 1, u"Juros"_s, DbCalcJuros);
    addLabelled(fields, 6, 2, u"Desconto"_s, DbCalcDesconto);
    addLabelled(fields, 8, 0, u"Total"_s, DbCalcTotal);
    fields->addWidget(widgets::buddyLabel(u"Obs"_s, DbEditObs), 8, 1);
    // The note spans the last two columns, beside the total.
    fields->addWidget(DbEditObs, 9, 1, 1, 2);
    for (int c = 0; c < 3; ++c)
        fields->setColumnStretch(c, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(widgets::buddyLabel(u"Total a Pagar"_s, DbCalcTotalPagar));
    totals->addWidget(DbCalcTotalPagar);
    totals->addStretch(1);
    totals->addWidget(Panel1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->setSpacing(6);
    body->addLayout(header);
    body->addLayout(fields);
    body->addLayout(totals);
    body->addWidget(DBGrid1, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);

    // The account names and totals are left out, so Enter and Tab go only through the entries used
    // in a settlement, starting with the payment form.
    widgets::setTabOrder({LookupFormaPgto, DbEditReg, DbEditDoc, DbDateReg, DbDateVcto, DbDatePgto, DbCalcValor,
                          DbCalcJuros, DbCalcDesconto, DbEditObs, DBGrid1});

    // The date is compared when the operator leaves the box, not at each key, while it may still
    // be half typed.
    widgets::onLeave(DbDatePgto, [this] { paymentDateLeft(); });
    connect(ButNovasParcelas, &QToolButton::clicked, this, ui::guard([this] { newInstalments(); }));
    connect(ButCancelar, &QToolButton::clicked, this, ui::guard([this] { cancel(); }));
    connect(ButSalvar, &QToolButton::clicked, this, ui::guard([this] { save(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });
    followState(dsPgto, ButNovasParcelas, ButCancelar, ButSalvar, {DBGrid1, DbNavigator1});
    // No account query is handed over, unlike in the corrections screen: here the accounts are
    // only shown, through AccountNames.
    payables::followChart(this, AccountNames);

    setPreferredSize(QSize(860, 680));
    // The lookup tables come before TbPgto, whose rows show names from them. All three account
    // levels are opened, since the screen shows all three names.
    openData({Tab->TbCedente, Tab->TbFormaPagto, AccountNames->level(1), AccountNames->level(2),
              AccountNames->level(3), TbPgto, QryTotal});
    // Runs after openData() because the count needs TbPgto open.
    showTotals();
}

// A notice only: it neither changes the date nor holds the focus. With a due date of the 10th, a
// payment on the 8th brings the message and one on the 10th does not.
void TFPagtoBaixa::paymentDateLeft()
{
    const QDate paid = DbDatePgto->date();
    // A blank or unfinished date is passed over in silence, as is a list with no instalment to
    // compare with.
    if (!TbPgto->isActive() || TbPgto->isEmpty() || !paid.isValid())
        return;
    const db::Field& due = TbPgto->field(u"DataVcto"_s);
    if (!due.isNull() && paid < due.asDate())
        ui::messages().information(u"Data de vencimento > que data do pagamento !"_s);
}

void TFPagtoBaixa::save()
{
    // With no edit pending there is nothing to settle, so a click does not mark an untouched
    // instalment as paid.
    if (!TbPgto->isActive() || !TbPgto->isEditing())
        return;
    // The rules do the writing and are given today's date. A refusal comes back as a value with
    // its text and entry, and the method ends with the edit still pending for the operator to
    // correct; other failures arrive as exceptions and go to the guard around the button.
    if (const auto refusal = Rules->settle(*TbPgto, QDate::currentDate())) {
        ui::messages().information(refusal->message);
        focusOn(refusal->entry);
        return;
    }
    // Only a settlement that went through changes the sum and the count.
    showTotals();
}

void TFPagtoBaixa::cancel()
{
    cancelRow(*TbPgto);
}

void TFPagtoBaixa::newInstalments()
{
    // Opened by its registered name, so this file needs no header of that screen.
    ui::screens().open(u"TFPagtoParcelas"_s, this);
}

void TFPagtoBaixa::showTotals()
{
    // Closing first makes the query run again; left open, it would keep the sums from before the
    // settlement. TbPgto is not read again here, only counted.
    QryTotal->close();
    openData({QryTotal});
    Panel1->setCount(TbPgto->isActive() ? TbPgto->recordCount() : 0);
}

// Turns the rules' idea of an entry into the box that shows it on this screen.
void TFPagtoBaixa::focusOn(Refusal::Entry entry)
{
    QWidget* control = nullptr;
    switch (entry) {
    case Refusal::Entry::DueDate: control = DbDateVcto; break;
    case Refusal::Entry::PaymentDate: control = DbDatePgto; break;
    case Refusal::Entry::Value: control = DbCalcValor; break;
    case Refusal::Entry::Interest: control = DbCalcJuros; break;
    case Refusal::Entry::Discount: control = DbCalcDesconto; break;
    // An entry with no box of its own here leaves the focus where it is; the message has already
    // been shown.
    default: break;
    }
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

void TFPagtoBaixa::closingSteps()
{
    // The list and its sum are closed together, as the screen's own part of closing. The shared
    // tables of Tab are not closed here, since other screens use them too.
    TbPgto->close();
    QryTotal->close();
}
