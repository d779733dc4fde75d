#include "WidgetFixture.h"

#include "platform/db/dataset/Field.h"
#include "platform/widgets/DbLookupComboBox.h"

#include <QAbstractItemView>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using db::DatasetState;
using widgets::DbLookupComboBox;

namespace {

class LookupComboBoxTest : public WidgetTest
{
protected:
    DbLookupComboBox* combo(const QString& dataField)
    {
        return add(new DbLookupComboBox(&dsItens, dataField, &dsGrupos));
    }
};

// The combo shows the name of the group whose key the row holds, whether
// the key is kept as a number or as text.
TEST_F(LookupComboBoxTest, ShowsTheNameOfTheStoredKey)
{
    auto* byNumber = combo(u"CdGrupo"_s);
    auto* byText = combo(u"GrupoTexto"_s);
    const struct
    {
        int recNo;
        QString number, text;
    } rows[] = {
        {1, u"Limpeza"_s, u"Frios"_s},
        {2, u"Bebidas"_s, QString()},
        {3, QString(), u"Limpeza"_s},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.recNo);
        itens.setRecNo(r.recNo);
        EXPECT_EQ(byNumber->currentText(), r.number);
        EXPECT_EQ(byText->currentText(), r.text);
    }
    EXPECT_EQ(byNumber->count(), 3);
    EXPECT_EQ(byNumber->itemText(0), u"Bebidas"_s); // in the list's order
    EXPECT_EQ(byNumber->accessibleName(), u"CdGrupo"_s);
}

// Choosing a group puts the row into edit and writes its key.
TEST_F(LookupComboBoxTest, ChoosingWritesTheKey)
{
    auto* byNumber = combo(u"CdGrupo"_s);
    auto* byText = combo(u"GrupoTexto"_s);
    QSignalSpy chosen(byNumber, &DbLookupComboBox::keyChosen);
    show();
    itens.setRecNo(2); // Bebidas

    byNumber->setFocus();
    QTest::keyClick(byNumber, Qt::Key_Down); // Frios
    EXPECT_EQ(itens.state(), DatasetState::Edit);
    EXPECT_EQ(byNumber->currentText(), u"Frios"_s);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<db::Value>().toInt(), 3);

    byText->setFocus();
    QTest::keyClicks(byText, u"L"_s); // typed: Limpeza
    itens.post();
    EXPECT_EQ(sql(u"SELECT CdGrupo || '/' || GrupoTexto FROM Itens WHERE Cod = 2"_s), u"3/7"_s);
}

// The items follow the list dataset; a plain chooser tells its key.
TEST_F(LookupComboBoxTest, PlainChooserFollowsTheList)
{
    auto* chooser = add(new DbLookupComboBox);
    chooser->setListSource(&dsGrupos);
    chooser->setDropDownRows(12);
    QSignalSpy chosen(chooser, &DbLookupComboBox::keyChosen);
    show();
    chooser->setCurrentKey(db::Value(u"7"_s));
    EXPECT_EQ(chooser->currentText(), u"Limpeza"_s);

    grupos.append();
    grupos.field(u"Nome"_s).setText(u"Açougue"_s);
    grupos.post();
    EXPECT_EQ(chooser->count(), 4);
    EXPECT_EQ(chooser->itemText(0), u"Açougue"_s);
    EXPECT_EQ(chooser->currentText(), u"Limpeza"_s);

    chooser->setFocus();
    QTest::keyClick(chooser, Qt::Key_Home);
    EXPECT_EQ(chooser->currentKey().toInt(), grupos.field(u"Cod"_s).asInteger());
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(chooser->maxVisibleItems(), 12);

    grupos.close();
    EXPECT_EQ(chooser->count(), 0);
}

// Coming into the combo and going out of it are told, so that a screen can
// change the list's rows then; dropping the list down and another window
// taking the focus are neither.
TEST_F(LookupComboBoxTest, TellsWhenTheOperatorEntersAndLeaves)
{
    auto* c = combo(u"CdGrupo"_s);
    QSignalSpy entered(c, &DbLookupComboBox::entered);
    QSignalSpy left(c, &DbLookupComboBox::left);
    show();
    elsewhere->setFocus(Qt::MouseFocusReason);

    QTest::keyClick(elsewhere, Qt::Key_Tab);
    ASSERT_TRUE(c->hasFocus());
    EXPECT_EQ(entered.count(), 1);
    QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier); // the list drops down
    c->hidePopup();
    QFocusEvent awayAndBack[] = {QFocusEvent(QEvent::FocusOut, Qt::ActiveWindowFocusReason),
                                 QFocusEvent(QEvent::FocusIn, Qt::ActiveWindowFocusReason)};
    for (QFocusEvent& event : awayAndBack)
        QApplication::sendEvent(c, &event);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 0);

    leave();
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(entered.count(), 1);
}

} // namespace
