// The chart-of-accounts screen, driven through the main window: its three
// linked levels, new accounts, deleting from the lists and the closing
// steps.
#include "support/ProgramFixture.h"
#include "support/ScreenChecks.h"

#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"
#include "registers/Contas.h"

#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;
using db::DatasetState;
using N = widgets::DbNavigator;

namespace {

class Contas : public ProgramTest
{
protected:
    // Receitas (credit) has Serviços and Vendas; Despesas (debit) has
    // Aluguel. Level 3: Consertos under Serviços, Balcão and Entrega under
    // Vendas, Loja under Aluguel.
    void fillChart()
    {
        exec(u"INSERT INTO Conta1 (Cod, Nome, Ativo, CdTipo) VALUES (1, 'Receitas', 1, 2), (2, 'Despesas', 1, 3)"_s);
        exec(u"INSERT INTO Conta2 (Cod, Nome, CDConta1, Ativo, CdTipo) VALUES "
             "(1, 'Serviços', 1, 1, 2), (2, 'Vendas', 1, 1, 2), (3, 'Aluguel', 2, 1, 3)"_s);
        exec(u"INSERT INTO Conta3 (Cod, Nome, CdConta2, Ativo, CdTipo) VALUES "
             "(1, 'Consertos', 1, 1, 2), (2, 'Balcão', 2, 1, 2), (3, 'Entrega', 2, 0, 2), (4, 'Loja', 3, 1, 3)"_s);
    }

    TFContas* openContas() { return openFromMenu<TFContas>("mnContas"); }
    static QString names(widgets::DbGrid* grid) { return listed(grid).join(u','); }
    // The operator clicks the row of the list showing name.
    static void clickRow(widgets::DbGrid* grid, const QString& name)
    {
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (cell(grid, row, 0) == name) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
};

// Three blocks "Conta 1" to "Conta 3", each with its navigator (hints as
// the operator knows them), name, "Ativo", "Tipo" and a list of names and
// type names. The shared account-type table is open while the screen is.
// Tab goes through each block's controls; Enter in a name field stays there.
TEST_F(Contas, OpensWithThreeLevelBlocks)
{
    fillChart();
    TFContas* c = openContas();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), u"Cadastro de Contas"_s);
    EXPECT_TRUE(tab->TbContaTipo->isActive());

    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const TFContas::Level& level = c->level(n);
        EXPECT_EQ(child<QGroupBox>(c, qPrintable(u"GroupConta%1"_s.arg(n)))->title(), u"Conta %1"_s.arg(n));
        EXPECT_EQ(level.navigator->visibleButtons(),
                  N::First | N::Prior | N::Next | N::Last | N::Insert | N::Edit | N::Post | N::Cancel);
        QStringList hints;
        for (N::Button b : {N::First, N::Prior, N::Next, N::Last, N::Insert, N::Edit, N::Post, N::Cancel})
            hints << level.navigator->hint(b);
        EXPECT_EQ(hints, (QStringList{u"Primeiro"_s, u"Anterior"_s, u"Próximo"_s, u"Último"_s, u"Novo"_s, u"Edite"_s,
                                      u"Salvar"_s, u"Cancelar"_s}));
        EXPECT_EQ(level.grid->model()->headerData(0, Qt::Horizontal).toString(), u"Nome"_s);
        EXPECT_EQ(level.grid->model()->headerData(1, Qt::Horizontal).toString(), u"Tipo"_s);
        EXPECT_EQ(level.grid->selectionBehavior(), QAbstractItemView::SelectRows);
        const QList<QLabel*> labels = level.grid->parentWidget()->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.first()->text(), u"Tipo"_s);
        EXPECT_EQ(labels.first()->buddy(), level.tipo);
        expectFocusOrder({level.name, level.ativo, level.tipo, level.grid}, Qt::Key_Tab);
    }
    EXPECT_EQ(cell(c->level(1).grid, 0, 1), u"Crédito"_s);
    EXPECT_EQ(cell(c->level(1).grid, 1, 1), u"Débito"_s);
    EXPECT_EQ(c->level(2).tipo->currentText(), u"Crédito"_s);

    c->level(2).name->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(c->level(2).name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c->level(2).name);
}

// Moving the level-1 list shows that account's level-2 accounts at once,
// and level 3 follows the new current level-2 account.
TEST_F(Contas, MovingAnUpperListChangesTheListsBelowAtOnce)
{
    fillChart();
    TFContas* c = openContas();
    widgets::DbGrid* l1 = c->level(1).grid;
    widgets::DbGrid* l2 = c->level(2).grid;
    widgets::DbGrid* l3 = c->level(3).grid;
    const auto shown = [&] { return names(l1) + u" / "_s + names(l2) + u" / "_s + names(l3); };
    EXPECT_EQ(shown(), u"Receitas,Despesas / Serviços,Vendas / Consertos"_s);

    clickRow(l1, u"Despesas"_s);
    EXPECT_EQ(shown(), u"Receitas,Despesas / Aluguel / Loja"_s);
    EXPECT_EQ(c->level(3).name->text(), u"Loja"_s);

    QTest::mouseClick(c->level(1).navigator->button(N::First), Qt::LeftButton);
    EXPECT_EQ(shown(), u"Receitas,Despesas / Serviços,Vendas / Consertos"_s);
    clickRow(l2, u"Vendas"_s);
    EXPECT_EQ(shown(), u"Receitas,Despesas / Serviços,Vendas / Balcão,Entrega"_s);
    clickRow(l3, u"Entrega"_s);
    EXPECT_FALSE(c->level(3).ativo->isChecked());
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
}

// A new account on any level starts with the focus in its name, active
// and neutral whatever its parent's type; on levels 2 and 3 it belongs to
// the current account of the level above (here a debit account).
TEST_F(Contas, NewAccountOnEveryLevelIsActiveNeutralAndUnderTheCurrentParent)
{
    fillChart();
    TFContas* c = openContas();
    struct Case
    {
        int level;
        const char* table;
        QString parent; // column holding the parent, and its expected code
        QString parentCod;
    };
    const Case cases[] = {
        {1, "Conta1", {}, {}},
        {2, "Conta2", u"CDConta1"_s, u"2"_s},
        {3, "Conta3", u"CdConta2"_s, u"3"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        clickRow(c->level(1).grid, u"Despesas"_s);
        clickRow(c->level(2).grid, u"Aluguel"_s);
        const TFContas::Level& level = c->level(k.level);
        QTest::mouseClick(level.navigator->button(N::Insert), Qt::LeftButton);
        EXPECT_EQ(level.table->state(), DatasetState::Insert);
        EXPECT_TRUE(level.name->hasFocus());
        EXPECT_TRUE(level.ativo->isChecked());
        EXPECT_EQ(level.tipo->currentText(), u"Neutro"_s);
        type(level.name, u"Nova %1"_s.arg(k.level));
        QTest::mouseClick(level.navigator->button(N::Post), Qt::LeftButton);
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();

        const QString table = QString::fromLatin1(k.table);
        const QString columns = k.parent.isEmpty() ? u"Ativo || '|' || CdTipo"_s : u"Ativo || '|' || CdTipo || '|' || "_s + k.parent;
        EXPECT_EQ(sql(u"SELECT %1 FROM %2 WHERE Nome = ?1"_s.arg(columns, table), {u"Nova %1"_s.arg(k.level)}),
                  k.parent.isEmpty() ? u"1|1"_s : u"1|1|"_s + k.parentCod);
        EXPECT_EQ(level.table->field(u"Ti_po"_s).text(), u"Neutro"_s);
    }
}

TEST_F(Contas, ALevel2AccountWithoutAnyLevel1AccountHasNoParent)
{
    TFContas* c = openContas();
    const TFContas::Level& level = c->level(2);
    QTest::mouseClick(level.navigator->button(N::Insert), Qt::LeftButton);
    type(level.name, u"Solta"_s);
    QTest::mouseClick(level.navigator->button(N::Post), Qt::LeftButton);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(joined(u"SELECT CDConta1, CdTipo FROM Conta2 WHERE Nome = 'Solta' ORDER BY Cod"_s, {}, u"|"_s, u","_s, u"vazio"_s), u"vazio|1"_s);
}

// An account still being entered or changed on a level above is saved
// before a new account starts below it, so that the new one hangs under an
// account that exists and is listed there; cancelling the upper level then
// has nothing left to drop.
TEST_F(Contas, ANewAccountBelowAnUnsavedOneSavesTheOneAboveFirst)
{
    const struct
    {
        const char* name;
        QStringList upper; // typed on levels 1 (and 2) before the new account; "" keeps level 1 on Receitas
        int level;         // of the new account
        QString expected;  // the chart's rows from level 1 down to the new account
    } cases[] = {
        {"new level 1", {u"Impostos"_s}, 2, u"Impostos>ICMS"_s},
        {"new levels 1 and 2", {u"Pessoal"_s, u"Salários"_s}, 3, u"Pessoal>Salários>Férias"_s},
        {"level 1 renamed", {{}}, 2, u"Receitas Gerais>Juros"_s},
    };
    fillChart();
    TFContas* c = openContas();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (int n = 1; n <= k.upper.size(); ++n) {
            const TFContas::Level& upper = c->level(n);
            if (k.upper[n - 1].isEmpty()) {
                clickRow(upper.grid, u"Receitas"_s);
                typeInto(upper.name, u" Gerais"_s); // typing edits the account
                ASSERT_EQ(upper.table->state(), DatasetState::Edit);
            } else {
                QTest::mouseClick(upper.navigator->button(N::Insert), Qt::LeftButton);
                type(upper.name, k.upper[n - 1]);
            }
        }
        const TFContas::Level& level = c->level(k.level);
        QTest::mouseClick(level.navigator->button(N::Insert), Qt::LeftButton);
        ASSERT_EQ(level.table->state(), DatasetState::Insert);
        for (int n = 1; n < k.level; ++n)
            EXPECT_EQ(c->level(n).table->state(), DatasetState::Browse) << n;
        const QString name = k.expected.section(u'>', -1);
        type(level.name, name);
        QTest::mouseClick(level.navigator->button(N::Post), Qt::LeftButton);
        for (int n = 1; n < k.level; ++n)
            QTest::mouseClick(c->level(n).navigator->button(N::Cancel), Qt::LeftButton);
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();

        const QString chain = k.level == 2
            ? joined(u"SELECT c1.Nome, c2.Nome FROM Conta2 c2 JOIN Conta1 c1 ON c1.Cod = c2.CDConta1 WHERE c2.Nome = ?1 ORDER BY c2.Cod"_s, {name}, u">"_s)
            : joined(u"SELECT c1.Nome, c2.Nome, c3.Nome FROM Conta3 c3 JOIN Conta2 c2 ON c2.Cod = c3.CdConta2 JOIN Conta1 c1 ON c1.Cod = c2.CDConta1 WHERE c3.Nome = ?1 ORDER BY c3.Cod"_s, {name}, u">"_s);
        EXPECT_EQ(chain, k.expected);
        // The lists show it under its parents.
        for (int n = 1; n < k.level; ++n)
            clickRow(c->level(n).grid, k.expected.section(u'>', n - 1, n - 1));
        EXPECT_TRUE(names(c->level(k.level).grid).split(u',').contains(name)) << names(c->level(k.level).grid).toStdString();
    }
}

// Ctrl+Delete on any of the lists asks "Delete record?"; OK deletes the
// account at once, leaving its children in place; Cancel keeps it.
TEST_F(Contas, CtrlDeleteOnEachListDeletesOnlyWithOk)
{
    struct Case
    {
        int level;
        const char* table;
        const char* cod; // of the first account shown on that level
        const char* childTable;
        const char* childCondition;
    };
    const Case cases[] = {
        {1, "Conta1", "1", "Conta2", "CDConta1 = 1"},
        {2, "Conta2", "1", "Conta3", "CdConta2 = 1"},
        {3, "Conta3", "1", nullptr, nullptr},
    };
    for (const Case& k : cases) {
        for (const bool ok : {false, true}) {
            SCOPED_TRACE(testing::Message() << "level " << k.level << (ok ? " OK" : " Cancelar"));
            exec(u"DELETE FROM Conta1; DELETE FROM Conta2; DELETE FROM Conta3"_s);
            fillChart();
            messages.clear();
            messages.answer(ok);
            TFContas* c = openContas();
            widgets::DbGrid* grid = c->level(k.level).grid;
            grid->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
            EXPECT_EQ(messages.texts(), QStringList{u"Delete record?"_s});
            EXPECT_EQ(sql(u"SELECT COUNT(*) FROM %1 WHERE Cod = %2"_s.arg(QString::fromLatin1(k.table), QString::fromLatin1(k.cod))),
                      ok ? u"0"_s : u"1"_s);
            if (k.childTable) {
                EXPECT_NE(sql(u"SELECT COUNT(*) FROM %1 WHERE %2"_s.arg(QString::fromLatin1(k.childTable),
                                                                         QString::fromLatin1(k.childCondition))),
                          u"0"_s);
            }
            c->closeScreen();
            flushDeletions();
        }
    }
}

// Closing: the shared account-type table is closed, changes not saved are
// lost, and the shared level tables are read again, so that the other
// screens' account lists show what was saved here.
TEST_F(Contas, ClosingReopensTheSharedLevelTables)
{
    fillChart();
    for (db::Dataset* shared : {tab->TbConta1, tab->TbConta2, tab->TbConta3})
        shared->open();
    TFContas* c = openContas();

    const TFContas::Level& first = c->level(1);
    QTest::mouseClick(first.navigator->button(N::Insert), Qt::LeftButton);
    type(first.name, u"Investimentos"_s);
    QTest::mouseClick(first.navigator->button(N::Post), Qt::LeftButton);
    EXPECT_EQ(tab->TbConta1->recordCount(), 2);

    // A change pending on level 2 when the screen closes.
    clickRow(first.grid, u"Receitas"_s);
    typeInto(c->level(2).name, u" e Obras"_s);
    QTest::mouseClick(c->level(2).ativo, Qt::LeftButton);
    EXPECT_EQ(c->level(2).table->state(), DatasetState::Edit);

    QTest::keyClick(c->level(2).name, Qt::Key_Escape);
    flushDeletions();
    EXPECT_EQ(instance("TFContas"), nullptr);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(tab->TbContaTipo->isActive());
    EXPECT_EQ(joined(u"SELECT Nome, Ativo FROM Conta2 WHERE Cod = 1 ORDER BY Cod"_s), u"Serviços|1"_s);
    for (db::Dataset* shared : {tab->TbConta1, tab->TbConta2, tab->TbConta3})
        EXPECT_TRUE(shared->isActive()) << shared->objectName().toStdString();
    EXPECT_EQ(tab->TbConta1->recordCount(), 3);
    EXPECT_TRUE(tab->TbConta1->locate(u"Nome"_s, u"Investimentos"_s));
}

} // namespace
