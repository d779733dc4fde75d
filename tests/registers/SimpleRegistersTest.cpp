// The simple registers (neighbourhoods, cities, manufacturers, product
// types), driven through the main window as the operator uses them.
#include "support/ProgramFixture.h"

#include "platform/ui/ImageLists.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbNavigator.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;
using db::DatasetState;

namespace {

class SimpleRegisters : public ProgramTest
{
protected:
    static widgets::DbEdit* nameField(QObject* screen) { return child<widgets::DbEdit>(screen, "DbEditNome"); }
    static widgets::DbGrid* list(QObject* screen) { return child<widgets::DbGrid>(screen, "DbGrid1"); }
    static QString sortedNames(widgets::DbGrid* grid)
    {
        QStringList names;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            names << cell(grid, row, 0);
        return names.join(u',');
    }
    // Chooses the item whose name begins with prefix, typing it on the combo.
    static void chooseIn(QComboBox* combo, const QString& prefix)
    {
        combo->setFocus(Qt::MouseFocusReason);
        type(combo, prefix);
    }
};

TEST_F(SimpleRegisters, BairroTwiceGivesOneScreen)
{
    ui::Screen* first = choose("mnBairro");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), u"Bairro"_s);
    EXPECT_EQ(choose("mnBairro"), first);
    EXPECT_EQ(ui::screens().openScreens().size(), 1);
    EXPECT_EQ(menu->frame()->subWindowList().size(), 1);
    EXPECT_TRUE(tab->TbBairro->isActive());
}

// Without the database the screen still opens, after the data layer's
// error.
TEST_F(SimpleRegisters, OpensWithoutItsDataWhenTheDatabaseIsClosed)
{
    tab->ADOConnection1->close();
    ui::Screen* bairro = choose("mnBairro");
    ASSERT_NE(bairro, nullptr);
    EXPECT_EQ(messages.texts(), QStringList{u"O banco de dados não está aberto."_s});
    EXPECT_EQ(list(bairro)->model()->rowCount(), 0);
    EXPECT_FALSE(child(bairro, "ButNovo")->isEnabled());
}

// "Novo" puts the focus in the name field and starts a row; "Salvar" posts
// it, and the list and the Cod field show it.
TEST_F(SimpleRegisters, NewNeighbourhoodTypedAndSavedLandsInTheTable)
{
    exec(u"INSERT INTO Bairro (Nome) VALUES ('Vila Nova')"_s);
    ui::Screen* bairro = choose("mnBairro");
    click(bairro, "ButNovo");
    EXPECT_EQ(tab->TbBairro->state(), DatasetState::Insert);
    EXPECT_TRUE(nameField(bairro)->hasFocus());
    type(nameField(bairro), u"Centro"_s);
    click(bairro, "ButSalvar");

    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(tab->TbBairro->state(), DatasetState::Browse);
    const QString cod = sql(u"SELECT Cod FROM Bairro WHERE Nome = 'Centro'"_s);
    EXPECT_NE(cod, u"NULL"_s);
    EXPECT_EQ(child<widgets::DbEdit>(bairro, "DbEditCod")->text(), cod);
    EXPECT_EQ(sortedNames(list(bairro)), u"Centro,Vila Nova"_s);
}

// "Novo" shows the empty new row where the table will have it, at the end
// of the list, whichever row was current; saved, the row is in the file.
TEST_F(SimpleRegisters, NewRowShowsAtTheEndOfTheList)
{
    exec(u"INSERT INTO Bairro (Nome) VALUES ('Centro'), ('Jardim'), ('Vila Nova')"_s);
    ui::Screen* bairro = choose("mnBairro");
    widgets::DbGrid* grid = list(bairro);
    const struct
    {
        const char* from;
        int row;
        QString name;
    } cases[] = {{"first row", 0, u"Aldeia"_s}, {"last row", 2, u"Boa Vista"_s}, {"middle row", 1, u"Zona Sul"_s}};
    int rows = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        clickRow(grid, c.row);
        const QStringList before = listed(grid);
        click(bairro, "ButNovo");
        ASSERT_EQ(grid->model()->rowCount(), rows + 1);
        EXPECT_EQ(grid->currentIndex().row(), rows);
        EXPECT_EQ(listed(grid).mid(0, rows), before);
        EXPECT_EQ(cell(grid, rows, 0), QString());
        type(nameField(bairro), c.name);
        click(bairro, "ButSalvar");
        EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Bairro WHERE Nome = ?1"_s, {c.name}), u"1"_s);
        EXPECT_EQ(tab->TbBairro->field(u"Nome"_s).asString(), c.name);
        EXPECT_EQ(cell(grid, grid->currentIndex().row(), 0), c.name);
        ++rows;
    }
}

// The duplicate-name check, the same on the three screens that have it:
// a new row named like an existing one (in other letter case) is refused
// with the screen's message and stays open; "Cancelar" then discards it.
// An existing row renamed like another is refused too; an existing row
// saved under its own name is not a duplicate of itself.
struct DuplicateCase
{
    const char* className;
    const char* table;
    const char* message;
};

class DuplicateNames : public SimpleRegisters, public ::testing::WithParamInterface<DuplicateCase>
{
};

TEST_P(DuplicateNames, RefusesANameAlreadyThereButNotTheRowItself)
{
    const DuplicateCase& c = GetParam();
    const QString table = QString::fromLatin1(c.table);
    exec(u"INSERT INTO %1 (Nome) VALUES ('Centro'), ('Norte')"_s.arg(table));
    const auto count = [&](const QString& name) {
        return sql(u"SELECT COUNT(*) FROM %1 WHERE Nome = ?1"_s.arg(table), {name}).toInt();
    };
    ui::Screen* screen = open(c.className);
    ASSERT_NE(screen, nullptr);
    db::Dataset& rows = *list(screen)->dataSource()->dataset();

    click(screen, "ButNovo");
    type(nameField(screen), u"CENTRO"_s);
    click(screen, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().kind, ui::ScriptedMessages::Message::Kind::Information);
    EXPECT_EQ(rows.state(), DatasetState::Insert);
    EXPECT_EQ(nameField(screen)->text(), u"CENTRO"_s);
    EXPECT_EQ(count(u"Centro"_s), 1);
    click(screen, "ButCancelar");
    EXPECT_EQ(rows.state(), DatasetState::Browse);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM %1"_s.arg(table)), u"2"_s);

    // "Norte" renamed "Centro".
    messages.clear();
    ASSERT_TRUE(rows.locate(u"Nome"_s, u"Norte"_s));
    nameField(screen)->setFocus(Qt::MouseFocusReason);
    nameField(screen)->selectAll();
    type(nameField(screen), u"Centro"_s);
    click(screen, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(rows.state(), DatasetState::Edit);
    EXPECT_EQ(count(u"Norte"_s), 1);

    // Back to its own name: saved.
    messages.clear();
    nameField(screen)->selectAll();
    type(nameField(screen), u"Norte"_s);
    click(screen, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(rows.state(), DatasetState::Browse);
    EXPECT_EQ(count(u"Norte"_s), 1);
}

INSTANTIATE_TEST_SUITE_P(Registers, DuplicateNames,
                         ::testing::Values(DuplicateCase{"TFBairro", "Bairro", "Bairro já cadastrada!"},
                                           DuplicateCase{"TFCidade", "Cidade", "Cidade já cadastrada!"},
                                           DuplicateCase{"TFFabricante", "ProdutosFabric", "Fabricante já cadastrado!"}),
                         [](const auto& named) { return std::string(named.param.className); });

TEST_F(SimpleRegisters, ProductTypePostsWithoutDuplicateCheck)
{
    exec(u"INSERT INTO ProdutosTipo (Nome) VALUES ('Bebidas')"_s);
    ui::Screen* tipo = open("TFEstoqueTipo");
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(tipo->windowTitle(), u"Estoque: Tipo"_s);
    EXPECT_EQ(tipo->findChild<QWidget*>(u"DbEditCod"_s), nullptr); // no Cod field
    click(tipo, "ButNovo");
    type(nameField(tipo), u"Bebidas"_s);
    click(tipo, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM ProdutosTipo WHERE Nome = 'Bebidas'"_s), u"2"_s);
    // The list shows the code and the name.
    widgets::DbGrid* grid = list(tipo);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), u"Cod"_s);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), u"Nome"_s);
    EXPECT_EQ(cell(grid, 0, 1), u"Bebidas"_s);
}

TEST_F(SimpleRegisters, EmptyCityNameIsRefusedByTheDataLayer)
{
    ui::Screen* cidade = choose("mnCidade");
    click(cidade, "ButNovo");
    click(cidade, "ButSalvar");
    EXPECT_EQ(messages.texts(), QStringList{u"Field 'Nome' must have a value"_s});
    EXPECT_EQ(tab->TbCidade->state(), DatasetState::Insert);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Cidade"_s), u"0"_s);
}

// Esc closes the screen whatever has the focus and whatever the state;
// "Sair" closes it too. The pending new row stays pending in the shared
// table.
TEST_F(SimpleRegisters, EscAndSairCloseTheScreenLeavingThePendingRow)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "Sair");
        ui::Screen* bairro = choose("mnBairro");
        click(bairro, "ButNovo");
        type(nameField(bairro), u"Centro"_s);
        if (escape)
            QTest::keyClick(nameField(bairro), Qt::Key_Escape);
        else
            click(bairro, "ButSair");
        flushDeletions();
        EXPECT_EQ(instance("TFBairro"), nullptr);
        EXPECT_TRUE(menu->frame()->subWindowList().isEmpty());
        EXPECT_EQ(tab->TbBairro->state(), DatasetState::Insert);
        EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Bairro"_s), u"0"_s);
        tab->TbBairro->cancel();
    }
}

// Ctrl+Delete on the list asks, and OK deletes the current row at once,
// even when customers refer to it; Cancel keeps it.
TEST_F(SimpleRegisters, CtrlDeleteOnTheListDeletesOnlyWithOk)
{
    exec(u"INSERT INTO Bairro (Cod, Nome) VALUES (1, 'Centro'), (2, 'Vila Nova')"_s);
    exec(u"INSERT INTO Clientes (Nome, CdBairro) VALUES ('Maria', 1)"_s);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancelar");
        messages.clear();
        messages.answer(ok);
        ui::Screen* bairro = choose("mnBairro");
        widgets::DbGrid* grid = list(bairro);
        grid->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(tab->TbBairro->field(u"Nome"_s).text(), u"Centro"_s);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(messages.texts(), QStringList{u"Delete record?"_s});
        EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Bairro WHERE Cod = 1"_s), ok ? u"0"_s : u"1"_s);
        EXPECT_EQ(sortedNames(grid), ok ? u"Vila Nova"_s : u"Centro,Vila Nova"_s);
    }
}

// While a row is being edited, "Novo", the list and the navigator are off
// and clicks on the list do not move; "Cancelar" and "Salvar" are on.
TEST_F(SimpleRegisters, WhileEditingTheListNavigatorAndNovoAreDisabled)
{
    exec(u"INSERT INTO Bairro (Nome) VALUES ('Centro'), ('Norte'), ('Sul')"_s);
    ui::Screen* bairro = choose("mnBairro");
    auto* grid = list(bairro);
    auto* navigator = child<widgets::DbNavigator>(bairro, "DbNavigator1");
    const auto enabled = [&] {
        QStringList on;
        for (const char* name : {"ButNovo", "ButCancelar", "ButSalvar"})
            if (child(bairro, name)->isEnabled())
                on << QString::fromLatin1(name);
        if (grid->isEnabled())
            on << u"lista"_s;
        if (navigator->isEnabled())
            on << u"navegador"_s;
        return on.join(u',');
    };
    EXPECT_EQ(enabled(), u"ButNovo,lista,navegador"_s);

    type(nameField(bairro), u"x"_s);
    EXPECT_EQ(tab->TbBairro->state(), DatasetState::Edit);
    EXPECT_EQ(enabled(), u"ButCancelar,ButSalvar"_s);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
    QTest::mouseClick(navigator->button(widgets::DbNavigator::Last), Qt::LeftButton);
    EXPECT_EQ(tab->TbBairro->recNo(), 1);
    EXPECT_EQ(tab->TbBairro->state(), DatasetState::Edit);

    click(bairro, "ButCancelar");
    EXPECT_EQ(enabled(), u"ButNovo,lista,navegador"_s);
    EXPECT_EQ(nameField(bairro)->text(), u"Centro"_s);
}

TEST_F(SimpleRegisters, CitySavedWithItsStateShowsStateNameAndAbbreviation)
{
    ui::Screen* cidade = choose("mnCidade");
    click(cidade, "ButNovo");
    type(nameField(cidade), u"Salvador"_s);
    chooseIn(child<QComboBox>(cidade, "DbLookupEstado"), u"Bah"_s);
    click(cidade, "ButSalvar");

    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(sql(u"SELECT e.Sigla FROM Cidade c JOIN Estado e ON e.Cod = c.CdEstado WHERE c.Nome = 'Salvador'"_s), u"BA"_s);
    widgets::DbGrid* grid = list(cidade);
    QStringList titles;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        titles << grid->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Nome"_s, u"Estado"_s, u"Sigla"_s}));
    EXPECT_EQ((QStringList{cell(grid, 0, 0), cell(grid, 0, 1), cell(grid, 0, 2)}), (QStringList{u"Salvador"_s, u"Bahia"_s, u"BA"_s}));
}

// Its own row is not a duplicate: only the state changed, and the save
// goes through.
TEST_F(SimpleRegisters, ExistingCitySavedAfterChangingOnlyItsState)
{
    exec(u"INSERT INTO Cidade (Nome, CdEstado) VALUES ('Campinas', (SELECT Cod FROM Estado WHERE Sigla = 'SP'))"_s);
    ui::Screen* cidade = choose("mnCidade");
    auto* combo = child<QComboBox>(cidade, "DbLookupEstado");
    EXPECT_EQ(combo->currentText(), u"São Paulo"_s);
    chooseIn(combo, u"Bah"_s);
    EXPECT_EQ(tab->TbCidade->state(), DatasetState::Edit);
    click(cidade, "ButSalvar");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(tab->TbCidade->state(), DatasetState::Browse);
    EXPECT_EQ(sql(u"SELECT e.Sigla FROM Cidade c JOIN Estado e ON e.Cod = c.CdEstado"_s), u"BA"_s);
}

// Enter moves on in the city screen (name field -> state), and does
// nothing in the neighbourhood screen. Tab goes through the controls in
// order: the city's Cod comes first, the neighbourhood's Cod is skipped.
TEST_F(SimpleRegisters, EnterAndTabMoveThroughTheControlsInOrder)
{
    struct Case
    {
        const char* item;
        const char* afterEnter; // where Enter in the name field leaves the focus
        QList<const char*> tabOrder;
    };
    const Case cases[] = {
        {"mnCidade", "DbLookupEstado", {"DbEditCod", "DbEditNome", "DbLookupEstado", "DbGrid1"}},
        {"mnBairro", "DbEditNome", {"DbEditNome", "DbGrid1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ui::Screen* screen = choose(c.item);
        nameField(screen)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(nameField(screen), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), child(screen, c.afterEnter));

        child(screen, c.tabOrder.first())->setFocus(Qt::MouseFocusReason);
        for (const char* next : c.tabOrder.mid(1)) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), child(screen, next)) << next;
        }
        screen->closeScreen();
        flushDeletions();
    }
}

// The toolbar: the navigator's first four buttons, then "Novo",
// "Cancelar", "Salvar" and "Sair" with their images; every button known
// to assistive technology, those without hints by what they do; every
// label the buddy of its control.
TEST_F(SimpleRegisters, ToolbarImagesHintsNamesAndLabels)
{
    struct Case
    {
        const char* className;
        bool hints;
    };
    for (const Case c : {Case{"TFBairro", true}, Case{"TFCidade", true}, Case{"TFFabricante", true}, Case{"TFEstoqueTipo", false}}) {
        SCOPED_TRACE(c.className);
        ui::Screen* screen = open(c.className);
        auto* navigator = child<widgets::DbNavigator>(screen, "DbNavigator1");
        using N = widgets::DbNavigator;
        EXPECT_EQ(navigator->visibleButtons(), N::First | N::Prior | N::Next | N::Last);
        for (const auto& [which, hint] : {std::pair{N::First, u"Primeiro"_s}, {N::Prior, u"Anterior"_s}, {N::Next, u"Próximo"_s}, {N::Last, u"Último"_s}})
            EXPECT_EQ(navigator->hint(which), hint);

        struct Button
        {
            const char* name;
            int image;
            QString hint;
        };
        for (const Button& b : {Button{"ButNovo", 1, u"Novo"_s}, Button{"ButCancelar", 23, u"Cancelar"_s},
                                Button{"ButSalvar", 6, u"Salvar"_s}, Button{"ButSair", 77, u"Sair"_s}}) {
            auto* button = child<QToolButton>(screen, b.name);
            const bool hinted = c.hints || b.image == 77;
            EXPECT_EQ(button->toolTip(), hinted ? b.hint : QString()) << b.name;
            EXPECT_EQ(button->accessibleName(), b.hint) << b.name;
            EXPECT_EQ(button->icon().pixmap(24).toImage(), ui::toolbarIcon(b.image).pixmap(24).toImage()) << b.name;
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << b.name;
        }
        for (QLabel* label : screen->findChildren<QLabel*>())
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        EXPECT_EQ(child<QLabel>(screen, "LabelNome")->buddy(), nameField(screen));
        // The window opens at the screen's size.
        EXPECT_EQ(screen->size(), screen->sizeHint());
    }
}

} // namespace
