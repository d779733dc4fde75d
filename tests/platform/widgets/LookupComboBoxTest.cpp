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

// A long list is sized by its first rows and drops down under the box, its
// rows at a time: a name far down the list, however wide, neither widens
// the box nor the dropped list, and is still the one shown for its key.
TEST_F(LookupComboBoxTest, ALongListIsSizedByItsFirstRowsAndDropsDownItsRowsAtATime)
{
    database.connection.exec(
        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "INSERT INTO Grupos (Cod, Nome) SELECT 100 + i, printf('Grupo %04d', i) FROM n"_s);
    const QString wide = u"Zzz "_s + QString(200, u'W');
    database.connection.exec(u"INSERT INTO Grupos (Cod, Nome) VALUES (9999, ?1)"_s, {wide});
    grupos.close();
    grupos.open();
    auto* c = combo(u"CdGrupo"_s);
    c->setDropDownRows(25);
    show();

    const int wideWidth = c->fontMetrics().horizontalAdvance(wide);
    EXPECT_LT(c->sizeHint().width(), wideWidth / 2);
    EXPECT_EQ(c->minimumSizeHint(), c->sizeHint());
    EXPECT_LT(c->width(), wideWidth / 2);

    itens.edit();
    itens.field(u"CdGrupo"_s).setInteger(9999);
    EXPECT_EQ(c->currentText(), wide);
    itens.cancel();

    c->showPopup();
    QAbstractItemView* list = c->view();
    ASSERT_TRUE(list->isVisible());
    const int rowHeight = list->visualRect(list->model()->index(0, 0)).height();
    EXPECT_LE(list->height(), 27 * rowHeight);
    EXPECT_GE(list->height(), 20 * rowHeight);
    EXPECT_LT(list->window()->width(), wideWidth / 2);
    EXPECT_GT(list->window()->mapToGlobal(QPoint(0, 0)).y(), c->mapToGlobal(QPoint(0, 0)).y()); // under the box
    c->hidePopup();
}

} // namespace
