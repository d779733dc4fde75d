#include "cashbook/CaixaCons.h"

#include "cashbook/CaixaData.h"
#include "cashbook/CaixaForm.h"
#include "data/Dados.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/ScreenToolBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Until the first search nothing is listed.
const QString NothingYet = u"WHERE Cod < 0"_s;

} // namespace

TFCaixaCons::TFCaixaCons(QWidget* parent)
    : ui::Screen(u"Caixa: Consulta"_s, parent)
{
    using widgets::DbNavigator;
    setEnterMovesNext(true);
    db::Connection* connection = Tab->ADOConnection1;

    // The account lists and the kinds come before QryCaixa because its lookup fields below take
    // pointers to them.
    QryConta1 = cashbook::newAccountQuery(1, connection, this);
    QryConta2 = cashbook::newAccountQuery(2, connection, this);
    QryConta3 = cashbook::newAccountQuery(3, connection, this);
    TbContaTipo = cashbook::newKindsTable(connection, this);
    dsContaTipo = new db::DataSource(TbContaTipo, this, u"dsContaTipo"_s);

    QryCaixa = cashbook::newEntriesQuery(connection, this);
    QryCaixa->setSqlLine(1, NothingYet);
    QryCaixa->setReadOnly(true);
    // An entry stores account codes; each lookup field finds the code in a list and shows the
    // name. An entry with Conta1 = 7 shows in Conta_1 the Nome of the QryConta1 row whose Cod is
    // 7. The underscore keeps the display column apart from the stored one.
    QryCaixa->addLookupField(u"Conta_1"_s, u"Conta1"_s, QryConta1, u"Cod"_s, u"Nome"_s, 50);
    QryCaixa->addLookupField(u"Conta_2"_s, u"Conta2"_s, QryConta2, u"Cod"_s, u"Nome"_s, 50);
    QryCaixa->addLookupField(u"Conta_3"_s, u"Conta3"_s, QryConta3, u"Cod"_s, u"Nome"_s, 50);
    QryCaixa->addLookupField(u"Ti_po"_s, u"CdTipo"_s, TbContaTipo, u"Cod"_s, u"Nome"_s, 10);
    dsCaixa = new db::DataSource(QryCaixa, this, u"dsCaixa"_s);
    QryCaixaSum = cashbook::newSumQuery(connection, this);
    dsCaixaSum = new db::DataSource(QryCaixaSum, this, u"dsCaixaSum"_s);

    // The removal log, with the same display columns as the entries.
    QryExclusao = new db::Dataset(connection, this, u"QryExclusao"_s);
    QryExclusao->setSqlLines({u"SELECT * FROM CaixaExclusao"_s, NothingYet, u"ORDER BY DataExclusao, Cod"_s});
    QryExclusao->setReadOnly(true);
    for (const char* column : {"Credito", "Debito"})
        QryExclusao->field(QString::fromLatin1(column)).setDisplayFormat(u",0.00"_s);
    // newEntriesQuery adds this column to the entries; the log is built by hand, so it needs its
    // own before the grid below can show it.
    QryExclusao->addLookupField(u"Forma_Pagto"_s, u"CdFormaPagto"_s, Tab->TbFormaPagto, u"Cod"_s, u"Nome"_s, 30);
    dsExclusao = new db::DataSource(QryExclusao, this, u"dsExclusao"_s);

    ToolBar1 = new widgets::ScreenToolBar(this);
    // Only the four moves are offered, since the entries are read-only here. The navigator is tied
    // to dsCaixa, so it moves the entries and not the removal log on the second page.
    DbNavigator1 = ToolBar1->addNavigator(dsCaixa, DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    DbNavigator1->setAccessibleName(u"Navegar pelos lançamentos"_s);
    ToolBar1->addSeparator();
    ButCalculadora = ToolBar1->addButton(u"ButCalculadora"_s, 3, u"Calculadora"_s);
    ButRelatorio = ToolBar1->addButton(u"ButRelatorio"_s, 72, u"Relatório"_s);
    ToolBar1->addSeparator();
    ButSair = ToolBar1->addButton(u"ButSair"_s, 77, u"Sair"_s);

    // The search.
    EditDataInicial = new widgets::DateEdit(this);
    EditDataInicial->setObjectName(u"EditDataInicial"_s);
    EditDataInicial->setFixedWidth(120);
    EditDataFinal = new widgets::DateEdit(this);
    EditDataFinal->setObjectName(u"EditDataFinal"_s);
    EditDataFinal->setFixedWidth(120);
    const QDate today = QDate::currentDate();
    // The proposed period has 31 days with both ends counted: on 31 March it runs from 1 March to
    // 31 March.
    EditDataInicial->setDate(today.addDays(-30));
    EditDataFinal->setDate(today);
    ComboFormaPagto = widgets::chooser(this, "ComboFormaPagto", Tab->dsFormaPagto, 15);
    ComboFormaPagto->setMinimumWidth(170);
    ComboFormaPagto->setAccessibleName(u"Forma Pagto"_s);
    ComboFormaPagto->setToolTip(u"F7 limpa a forma de pagamento"_s);
    RadioFiltrar = new QGroupBox(u"Filtrar  "_s, this);
    RadioFiltrar->setObjectName(u"RadioFiltrar"_s);
    // The buttons come back in the order of this list, and the three indexes below rely on it.
    const QList<QRadioButton*> kinds = widgets::choiceRow(
        RadioFiltrar, {{"RadioTodos", u"Todos"_s}, {"RadioCreditos", u"Creditos"_s}, {"RadioDebitos", u"Debitos"_s}});
    RadioTodos = kinds[0];
    RadioCreditos = kinds[1];
    RadioDebitos = kinds[2];
    RadioTodos->setChecked(true);
    ButPesquisar = new QPushButton(u"Pesquisar"_s, this);
    ButPesquisar->setObjectName(u"ButPesquisar"_s);

    // The current entry, shown.
    using cashbook::fieldDisplay;
    // These editors show the current row of dsCaixa and change as the grid or the navigator moves.
    // Kind, accounts and payment form are bound to the lookup columns, so names appear instead of
    // codes.
    DbEditData = fieldDisplay(this, dsCaixa, u"Data"_s, u"DbEditData"_s);
    DbEditDoc = fieldDisplay(this, dsCaixa, u"Doc"_s, u"DbEditDoc"_s);
    DbEditHistorico = fieldDisplay(this, dsCaixa, u"Historico"_s, u"DbEditHistorico"_s);
    DbEditObs = fieldDisplay(this, dsCaixa, u"Obs"_s, u"DbEditObs"_s);
    DbEditTipo = fieldDisplay(this, dsCaixa, u"Ti_po"_s, u"DbEditTipo"_s);
    DbEditConta1 = fieldDisplay(this, dsCaixa, u"Conta_1"_s, u"DbEditConta1"_s);
    DbEditConta2 = fieldDisplay(this, dsCaixa, u"Conta_2"_s, u"DbEditConta2"_s);
    DbEditConta3 = fieldDisplay(this, dsCaixa, u"Conta_3"_s, u"DbEditConta3"_s);
    DbEditFormaPagto = fieldDisplay(this, dsCaixa, u"Forma_Pagto"_s, u"DbEditFormaPagto"_s);
    DbEditCredito = fieldDisplay(this, dsCaixa, u"Credito"_s, u"DbEditCredito"_s);
    cashbook::paintCredit(DbEditCredito);
    DbEditDebito = fieldDisplay(this, dsCaixa, u"Debito"_s, u"DbEditDebito"_s);
    cashbook::paintDebit(DbEditDebito);

    // The last argument adds the Saldo column, which makes sense here because confirmed entries
    // carry a stored balance. Both grids are made without a parent; addTab() below hands them to
    // the tab widget, which then owns them.
    DbGrid1 = cashbook::entriesGrid(nullptr, dsCaixa, u"DbGrid1"_s, true);
    DbGridExclusao = widgets::DbGrid::list(u"DbGridExclusao"_s, u"Lançamentos excluídos"_s, dsExclusao,
                                           {{u"DataExclusao"_s, u"Excluído em"_s, 140},
                                            {u"Data"_s, {}, 90},
                                            {u"Doc"_s, {}, 80},
                                            {u"Historico"_s, {}, 220},
                                            {u"Obs"_s, {}, 140},
                                            {u"Forma_Pagto"_s, u"Forma Pagto"_s, 120},
                                            {u"Credito"_s, {}, 100, QColor(0x00, 0x80, 0x00)},
                                            {u"Debito"_s, {}, 100, QColor(0x80, 0x00, 0x00)}},
                                           nullptr);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->addTab(DbGrid1, u"Lançamentos"_s);
    PageControl1->addTab(DbGridExclusao, u"Excluídos"_s);

    PanelRegistros = cashbook::countPanel(this, u"PanelRegistros"_s);
    PanelExclusao = cashbook::countPanel(this, u"PanelExclusao"_s);
    // countPanel gives each panel the same accessible name, so this one is renamed to let a screen
    // reader tell the two counts apart.
    PanelExclusao->setAccessibleName(u"Lançamentos excluídos listados"_s);
    DbEditCreditos = fieldDisplay(this, dsCaixaSum, u"Credito"_s, u"DbEditCreditos"_s);
    cashbook::paintCredit(DbEditCreditos);
    DbEditDebitos = fieldDisplay(this, dsCaixaSum, u"Debito"_s, u"DbEditDebitos"_s);
    cashbook::paintDebit(DbEditDebitos);

    using widgets::addLabelled;
    auto* searchRow = new QGridLayout;
    searchRow->setHorizontalSpacing(10);
    searchRow->setVerticalSpacing(2);
    addLabelled(searchRow, 0, 0, u"Data Inicial"_s, EditDataInicial);
    addLabelled(searchRow, 0, 1, u"Data Final"_s, EditDataFinal);
    addLabelled(searchRow, 0, 2, u"Forma Pagto"_s, ComboFormaPagto);
    // Spans the label row and the control row, because the group box carries its own title.
    searchRow->addWidget(RadioFiltrar, 0, 3, 2, 1);
    searchRow->addWidget(ButPesquisar, 1, 4);
    // Column 5 is empty and takes the spare width, which keeps the search controls together on the
    // left.
    searchRow->setColumnStretch(5, 1);

    auto* shown = new QGridLayout;
    shown->setHorizontalSpacing(10);
    shown->setVerticalSpacing(2);
    addLabelled(shown, 0, 0, u"Data"_s, DbEditData);
    addLabelled(shown, 0, 1, u"Doc"_s, DbEditDoc);
    addLabelled(shown, 0, 2, u"Historico"_s, DbEditHistorico);
    addLabelled(shown, 0, 3, u"Obs"_s, DbEditObs);
    // A labelled control takes two grid rows, the label above its editor, so the next groups start
    // at rows 2 and 4.
    addLabelled(shown, 2, 0, u"Valor Tipo"_s, DbEditTipo);
    addLabelled(shown, 2, 1, u"Conta 1"_s, DbEditConta1);
    addLabelled(shown, 2, 2, u"Conta 2"_s, DbEditConta2);
    addLabelled(shown, 2, 3, u"Conta 3"_s, DbEditConta3);
    addLabelled(shown, 4, 0, u"Forma Pagto"_s, DbEditFormaPagto);
    addLabelled(shown, 4, 1, u"Crédito"_s, DbEditCredito);
    addLabelled(shown, 4, 2, u"Débito"_s, DbEditDebito);
    shown->setColumnStretch(2, 1);
    shown->setColumnStretch(3, 1);

    auto* totalsRow = new QGridLayout;
    totalsRow->setHorizontalSpacing(10);
    totalsRow->setVerticalSpacing(2);
    addLabelled(totalsRow, 0, 0, u"Registros"_s, PanelRegistros);
    addLabelled(totalsRow, 0, 1, u"Excluídos"_s, PanelExclusao);
    totalsRow->setColumnStretch(2, 1);
    addLabelled(totalsRow, 0, 3, u"Créditos"_s, DbEditCreditos);
    addLabelled(totalsRow, 0, 4, u"Débitos"_s, DbEditDebitos);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 2, 8, 8);
    body->setSpacing(6);
    body->addLayout(searchRow);
    body->addLayout(shown);
    // The stretch factor gives the tab pages all the spare height; the rows around them keep their
    // natural size.
    body->addWidget(PageControl1, 1);
    body->addLayout(totalsRow);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(6);
    main->addWidget(ToolBar1);
    main->addLayout(body, 1);

    widgets::setTabOrder({EditDataInicial, EditDataFinal, ComboFormaPagto, RadioTodos, ButPesquisar, DbGrid1});

    // search() and startCalculator() let errors out to their caller, and an exception must not
    // escape into Qt's event loop, so both slots run through ui::guard.
    connect(ButPesquisar, &QPushButton::clicked, this, ui::guard([this] { search(); }));
    connect(ButCalculadora, &QToolButton::clicked, this, ui::guard([this] { startCalculator(); }));
    connect(ButSair, &QToolButton::clicked, this, [this] { closeScreen(); });

    setPreferredSize(QSize(980, 660));
    // The lookup lists stand ahead of QryCaixa and QryExclusao, whose display columns read from
    // them. Those two open with the condition that matches nothing.
    openData({Tab->TbFormaPagto, TbContaTipo, QryConta1, QryConta2, QryConta3, Tab->TbConta1, Tab->TbConta2,
              Tab->TbConta3, QryCaixaSum, QryCaixa, QryExclusao});
    showCounts();
}

bool TFCaixaCons::eventFilter(QObject* watched, QEvent* event)
{
    // F7 empties the payment form of the search.
    if (watched == ComboFormaPagto && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F7) {
        ComboFormaPagto->setCurrentKey({});
        // Returning true ends the handling of this key press here. Any other event goes on to the
        // base class, whose own filtering must keep working.
        return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

void TFCaixaCons::showCounts()
{
    // A dataset that is not open counts as 0 instead of being asked for its records.
    cashbook::showCount(PanelRegistros, QryCaixa->isActive() ? QryCaixa->recordCount() : 0);
    cashbook::showCount(PanelExclusao, QryExclusao->isActive() ? QryExclusao->recordCount() : 0);
}

// Checks the period first, then builds the condition and runs the three queries, and refreshes the
// counts last, when the new rows are there to be counted.
void TFCaixaCons::search()
{
    const QDate first = EditDataInicial->date();
    const QDate last = EditDataFinal->date();
    // Equal dates are a valid period of one day. On a refusal the queries have not been touched,
    // so the previous result stays on the screen.
    if (!first.isValid() || !last.isValid() || last < first) {
        ui::messages().error(cashbook::InvalidPeriod);
        EditDataInicial->setFocus(Qt::OtherFocusReason);
        return;
    }
    QString kinds = u"CdTipo IN (2, 3)"_s;
    if (RadioCreditos->isChecked())
        kinds = u"CdTipo = 2"_s;
    else if (RadioDebitos->isChecked())
        kinds = u"CdTipo = 3"_s;
    // A null key means that no payment form was chosen, and entries of any form are then taken.
    const db::Value form = ComboFormaPagto->currentKey();
    QString selection = kinds;
    // The placeholder enters the SQL under the same test that sets its value in run below. The two
    // tests must stay alike, or the text and the parameters no longer match.
    if (!form.isNull())
        selection += u" AND CdFormaPagto = :Forma"_s;

    // Entries carry no time of day; comparing with the day after the last
    // takes the whole last day whatever they carry.
    const auto run = [&](db::Dataset* query, const QString& condition) {
        // The query is closed before its text changes. Clearing the parameters drops a Forma left
        // by an earlier search that had a payment form when this one has none.
        query->close();
        query->setSqlLine(1, condition);
        query->clearParams();
        query->setParam(u"Inicio"_s, first);
        // For 1 to 31 March the limits are Data >= 1 March and Data < 1 April, so a value of 31
        // March at 15:40 would still be included.
        query->setParam(u"DiaSeguinte"_s, last.addDays(1));
        if (!form.isNull())
            query->setParam(u"Forma"_s, form);
        query->open();
    };
    // With "Creditos" and a payment form chosen this reads: WHERE Ok = 1 AND CdTipo = 2 AND
    // CdFormaPagto = :Forma AND Data >= :Inicio AND Data < :DiaSeguinte.
    const QString confirmed = u"WHERE Ok = 1 AND "_s + selection + u" AND Data >= :Inicio AND Data < :DiaSeguinte"_s;
    run(QryCaixa, confirmed);
    // The sums take the very condition of the list, so the totals cover the same rows as the grid.
    run(QryCaixaSum, confirmed);
    // The log is searched by the day of removal and not by the entry's own date: an entry dated
    // January and removed in March appears in a search of March. It has no test of Ok.
    run(QryExclusao, u"WHERE "_s + selection + u" AND DataExclusao >= :Inicio AND DataExclusao < :DiaSeguinte"_s);
    showCounts();
}

void TFCaixaCons::startCalculator()
{
    ui::desktop().startCalculator();
}
