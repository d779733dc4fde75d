#include "WidgetFixture.h"

#include "platform/db/dataset/Field.h"
#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbCheckBox.h"
#include "platform/widgets/DbDateEdit.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbLookupComboBox.h"
#include "platform/widgets/DbMemo.h"
#include "platform/widgets/DbNavigator.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

using namespace Qt::StringLiterals;
using db::DatasetState;
using widgets::DbEdit;

namespace {

using Maker = std::function<QWidget*(db::DataSource*)>;

Maker edit(const QString& field)
{
    return [field](db::DataSource* s) { return new DbEdit(s, field); };
}

QString shownText(QWidget* w)
{
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->displayText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    return {};
}

class FieldControlsTest : public WidgetTest
{
};

// Boxes of numbers draw their figures without text shaping, boxes of text
// with it; either way a box takes the rest of its font from its parent, also
// when the parent's font changes afterwards.
TEST_F(FieldControlsTest, NumberBoxesDrawTheirFiguresUnshapedInTheirParentsFont)
{
    auto* price = add(new DbEdit(&dsItens, u"Preco"_s));
    auto* name = add(new DbEdit(&dsItens, u"Nome"_s));
    auto* quantity = add(new widgets::DbCalcEdit(&dsItens, u"Preco"_s));
    EXPECT_EQ(price->font().styleStrategy(), QFont::PreferNoShaping);
    EXPECT_EQ(quantity->font().styleStrategy(), QFont::PreferNoShaping);
    EXPECT_EQ(name->font().styleStrategy(), QFont::PreferDefault);
    QFont large = window.font();
    large.setPointSize(large.pointSize() + 7);
    large.setBold(true);
    window.setFont(large);
    for (QWidget* box : {static_cast<QWidget*>(price), static_cast<QWidget*>(name), static_cast<QWidget*>(quantity)}) {
        EXPECT_EQ(box->font().pointSize(), large.pointSize());
        EXPECT_TRUE(box->font().bold());
    }
    EXPECT_EQ(price->font().styleStrategy(), QFont::PreferNoShaping);
}

// Typing into a bound control of a browsing row puts the row into edit;
// after the post the row holds what was typed, cut to the field's width.
TEST_F(FieldControlsTest, TypedTextReachesTheRowOnPost)
{
    itens.field(u"Data"_s).setEditMask(u"!99/99/0000;1;_"_s);
    itens.reopen();
    struct Case
    {
        const char* name;
        Maker make;
        QString typed;
        QString shown;  // what the control holds after typing
        QString column; // ... and what the row holds after the post
        QString stored;
    } cases[] = {
        {"text", edit(u"Nome"_s), u"Caneta azul!"_s, u"Caneta azu"_s, u"Nome"_s, u"Caneta azu"_s},
        {"money", edit(u"Preco"_s), u"1.234,56"_s, u"1.234,56"_s, u"Preco"_s, u"12345600"_s},
        {"masked date", edit(u"Data"_s), u"25122026"_s, u"25/12/2026"_s, u"Data"_s, u"2026-12-25 00:00:00"_s},
        {"memo", [](db::DataSource* s) { return new widgets::DbMemo(s, u"Obs"_s); }, u"linha"_s, u"linha"_s,
         u"Obs"_s, u"linha"_s},
        {"calc edit", [](db::DataSource* s) { return new widgets::DbCalcEdit(s, u"Preco"_s); }, u"7,5"_s,
         u"7,5"_s, u"Preco"_s, u"75000"_s},
        {"date edit", [](db::DataSource* s) { return new widgets::DbDateEdit(s, u"Data"_s); }, u"29022028"_s,
         u"29/02/2028"_s, u"Data"_s, u"2028-02-29 00:00:00"_s},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        itens.setRecNo(3);
        QWidget* control = add(c.make(&dsItens));
        ASSERT_EQ(itens.state(), DatasetState::Browse);
        typeInto(control, c.typed);
        EXPECT_EQ(itens.state(), DatasetState::Edit);
        EXPECT_EQ(shownText(control), c.shown);
        itens.post(); // the control writes when the dataset asks
        EXPECT_EQ(sql(u"SELECT %1 FROM Itens WHERE Cod = 3"_s.arg(c.column)), c.stored);
        EXPECT_EQ(errors(), QString());
        delete control;
    }
}

// With autoEdit off, typing and toggling change nothing until the row is
// put into edit by the screen.
TEST_F(FieldControlsTest, WithAutoEditOffControlsRefuseChangesUntilEditing)
{
    dsItens.setAutoEdit(false);
    auto* nome = add(new DbEdit(&dsItens, u"Nome"_s));
    auto* memo = add(new widgets::DbMemo(&dsItens, u"Obs"_s));
    auto* ativo = add(new widgets::DbCheckBox(u"Ativo"_s, &dsItens, u"Ativo"_s));
    auto* grupo = add(new widgets::DbLookupComboBox);
    grupo->setListSource(&dsGrupos);
    grupo->setDataSource(&dsItens);
    grupo->setDataField(u"CdGrupo"_s);
    show();

    typeInto(nome, u"Outro"_s);
    typeInto(memo, u"nota"_s);
    QTest::mouseClick(ativo, Qt::LeftButton, {}, QPoint(6, ativo->height() / 2));
    grupo->setFocus();
    QTest::keyClick(grupo, Qt::Key_Up);
    EXPECT_EQ(itens.state(), DatasetState::Browse);
    EXPECT_TRUE(nome->isReadOnly());
    EXPECT_EQ(nome->text(), u"Arroz"_s);
    EXPECT_EQ(memo->toPlainText(), QString());
    EXPECT_TRUE(ativo->isChecked());
    EXPECT_EQ(grupo->currentText(), u"Limpeza"_s);

    itens.edit();
    EXPECT_FALSE(nome->isReadOnly());
    typeInto(nome, u"Outro"_s);
    QTest::mouseClick(ativo, Qt::LeftButton, {}, QPoint(6, ativo->height() / 2));
    itens.post();
    EXPECT_EQ(sql(u"SELECT Nome || '/' || Ativo FROM Itens WHERE Cod = 1"_s), u"Outro/0"_s);
}

// A value the field refuses shows in the error box, whether the edit is
// left or the row is posted; the focus stays in the edit with the typed
// text and the row stays as it was.
TEST_F(FieldControlsTest, RefusedValueKeepsTheFocusAndTheText)
{
    auto* preco = add(new DbEdit(&dsItens, u"Preco"_s));
    auto* navigator = add(new widgets::DbNavigator);
    navigator->setDataSource(&dsItens);
    show();

    const std::function<void()> ways[] = {
        [&] { leave(); },
        [&] { QTest::mouseClick(navigator->button(widgets::DbNavigator::Post), Qt::LeftButton); },
    };
    for (const auto& finish : ways) {
        messages.clear();
        preco->setFocus(Qt::TabFocusReason);
        preco->selectAll();
        QTest::keyClicks(preco, u"12,3x"_s);
        finish();
        EXPECT_EQ(errors(), u"'12,3x' não é um número válido"_s);
        EXPECT_TRUE(preco->hasFocus());
        EXPECT_EQ(preco->text(), u"12,3x"_s);
        EXPECT_EQ(itens.state(), DatasetState::Edit);
        EXPECT_EQ(itens.field(u"Preco"_s).asMoney().raw(), 50000);
    }
    preco->selectAll();
    QTest::keyClicks(preco, u"12,3"_s);
    leave();
    itens.post();
    EXPECT_EQ(sql(u"SELECT Preco FROM Itens WHERE Cod = 1"_s), u"123000"_s);
}

// Without the focus an edit shows the display format; with it, the text
// to type over.
TEST_F(FieldControlsTest, EditShowsDisplayTextOnlyWithoutTheFocus)
{
    itens.field(u"Preco"_s).setDisplayFormat(u"R$ ,0.00"_s);
    itens.edit();
    itens.field(u"Preco"_s).setMoney(db::Money::fromRaw(12345000));
    auto* preco = add(new DbEdit(&dsItens, u"Preco"_s));
    auto* calc = add(new widgets::DbCalcEdit(&dsItens, u"Preco"_s));
    show();
    EXPECT_EQ(preco->text(), u"R$ 1.234,50"_s);
    EXPECT_EQ(calc->text(), u"R$ 1.234,50"_s);
    preco->setFocus();
    calc->setFocus();
    EXPECT_EQ(calc->text(), u"1234,50"_s); // money typed into shows its cents
    EXPECT_EQ(preco->text(), u"R$ 1.234,50"_s);
    preco->setFocus();
    EXPECT_EQ(preco->text(), u"1234,5"_s);
}

// A check box toggled by the operator puts the row into edit and sets the
// field at once.
TEST_F(FieldControlsTest, CheckBoxToggleSetsTheField)
{
    auto* ativo = add(new widgets::DbCheckBox(u"Ativo"_s, &dsItens, u"Ativo"_s));
    show();
    itens.setRecNo(2);
    EXPECT_FALSE(ativo->isChecked());
    ativo->setFocus();
    QTest::keyClick(ativo, Qt::Key_Space);
    EXPECT_EQ(itens.state(), DatasetState::Edit);
    EXPECT_TRUE(itens.field(u"Ativo"_s).asBoolean());
    itens.next(); // posts
    EXPECT_FALSE(ativo->isChecked());
    EXPECT_EQ(sql(u"SELECT Ativo FROM Itens WHERE Cod = 2"_s), u"1"_s);
}

// Controls are read-only with the dataset closed or the field read-only,
// and show nothing while the dataset is closed.
TEST_F(FieldControlsTest, ReadOnlyWithClosedDatasetOrReadOnlyField)
{
    auto* nome = add(new DbEdit(&dsItens, u"Nome"_s));
    auto* preco = add(new DbEdit(&dsItens, u"Preco"_s));
    show();
    EXPECT_FALSE(nome->isReadOnly());
    EXPECT_EQ(nome->maxLength(), 10);
    itens.field(u"Preco"_s).setReadOnly(true);
    itens.reopen();
    EXPECT_TRUE(preco->isReadOnly());
    typeInto(preco, u"9"_s);
    EXPECT_EQ(itens.state(), DatasetState::Browse);
    itens.close();
    EXPECT_TRUE(nome->isReadOnly());
    EXPECT_EQ(nome->text(), QString());
}

// Controls are named for assistive technology: by the label whose buddy
// they are, else by the field; a name the screen gives is kept.
TEST_F(FieldControlsTest, AccessibleNames)
{
    itens.field(u"Preco"_s).setDisplayLabel(u"Preço"_s);
    itens.reopen();
    auto* nome = add(new DbEdit(&dsItens, u"Nome"_s));
    auto* preco = add(new DbEdit(&dsItens, u"Preco"_s));
    auto* data = add(new widgets::DbDateEdit(&dsItens, u"Data"_s));
    auto* label = add(new QLabel(u"&Nome do item:"_s));
    label->setBuddy(nome);
    data->setAccessibleName(u"Data da compra"_s);
    show();
    EXPECT_EQ(nome->accessibleName(), u"Nome do item"_s);
    EXPECT_EQ(preco->accessibleName(), u"Preço"_s);
    EXPECT_EQ(data->accessibleName(), u"Data da compra"_s);
}

} // namespace

// A control on a tab not shown reads the row when its tab comes to the
// The controls of a calculated and of a looked-up field follow the fields
// they are made from while the row is edited.
TEST_F(FieldControlsTest, CalculatedAndLookupControlsFollowTheirSources)
{
    itens.close();
    itens.addCalculatedField(u"Dobro"_s, db::FieldKind::Currency).setDisplayFormat(u",0.00"_s);
    itens.onCalcFields = [](db::Dataset& d) {
        d.field(u"Dobro"_s).setMoney(d.field(u"Preco"_s).asMoney() + d.field(u"Preco"_s).asMoney());
    };
    itens.addLookupField(u"Nome_Grupo"_s, u"CdGrupo"_s, &grupos, u"Cod"_s, u"Nome"_s);
    itens.open();
    auto* dobro = add(new DbEdit(&dsItens, u"Dobro"_s));
    auto* grupo = add(new DbEdit(&dsItens, u"Nome_Grupo"_s));
    show();
    EXPECT_EQ(dobro->text(), u"10,00"_s);
    EXPECT_EQ(grupo->text(), u"Limpeza"_s);
    itens.edit();
    itens.field(u"Preco"_s).setText(u"7,25"_s);
    itens.field(u"CdGrupo"_s).setInteger(3);
    EXPECT_EQ(dobro->text(), u"14,50"_s);
    EXPECT_EQ(grupo->text(), u"Frios"_s);
}

// front, and shows the row current at that moment.
TEST_F(FieldControlsTest, ControlOnAHiddenTabCatchesUpWhenShown)
{
    auto* tabs = new QTabWidget;
    auto* front = new DbEdit(&dsItens, u"Nome"_s);
    auto* behind = new DbEdit(&dsItens, u"Preco"_s);
    tabs->addTab(front, u"Um"_s);
    tabs->addTab(behind, u"Dois"_s);
    add(tabs);
    show();
    itens.setRecNo(2);
    EXPECT_EQ(front->text(), u"Feijao"_s);
    itens.edit();
    itens.field(u"Preco"_s).setText(u"9,5"_s);
    itens.post();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(behind->text(), u"9,5"_s);
    itens.setRecNo(4);
    EXPECT_EQ(behind->text(), u"2"_s);
}

// A control reads its field again only when what it shows could differ:
// the operator's typing is replaced when the row is cancelled even though
// the value is the one shown before, a new display format shows at the
// next change of rows, and another row with another value shows it.
TEST_F(FieldControlsTest, ControlsShowTheFieldAgainWheneverTheirTextCouldDiffer)
{
    itens.field(u"Preco"_s).setDisplayFormat(u",0.00"_s);
    struct Case
    {
        const char* name;
        Maker make;
        QString typed;
        QString focused; // the field's text while the control has the focus
    } cases[] = {
        {"edit", edit(u"Preco"_s), u"9"_s, u"5"_s},
        {"calc edit", [](db::DataSource* s) { return new widgets::DbCalcEdit(s, u"Preco"_s); }, u"9"_s, u"5,00"_s},
        {"date edit", [](db::DataSource* s) { return new widgets::DbDateEdit(s, u"Data"_s); }, u"01022027"_s,
         u"10/01/2026"_s},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        itens.setRecNo(1);
        QWidget* control = add(c.make(&dsItens));
        control->setFocus(Qt::TabFocusReason);
        itens.setRecNo(1); // read with the focus in
        QTest::keyClicks(control, c.typed);
        itens.cancel();
        EXPECT_EQ(shownText(control), c.focused);
        leave();
        delete control;
    }
    // Written while the dataset holds its notifications back, then
    // cancelled before they go out: the box shows the row's value again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", written while held");
        itens.setRecNo(1);
        QWidget* control = add(c.make(&dsItens));
        control->setFocus(Qt::TabFocusReason);
        itens.setRecNo(1);
        QTest::keyClicks(control, c.typed);
        {
            db::HeldControls held{&itens};
            itens.updateRecord();
            itens.cancel();
        }
        EXPECT_EQ(shownText(control), c.focused);
        leave();
        delete control;
    }
    itens.setRecNo(1);
    auto* preco = add(new DbEdit(&dsItens, u"Preco"_s));
    auto* calc = add(new widgets::DbCalcEdit(&dsItens, u"Preco"_s));
    EXPECT_EQ(preco->text(), u"5,00"_s);
    itens.field(u"Preco"_s).setDisplayFormat(u"R$ ,0.00"_s);
    itens.setRecNo(1);
    EXPECT_EQ(preco->text(), u"R$ 5,00"_s);
    EXPECT_EQ(calc->text(), u"R$ 5,00"_s);
    itens.setRecNo(2);
    EXPECT_EQ(preco->text(), u"R$ 8,00"_s);
}
