/*
 * Checks a navigator's buttons against a live dataset: which are enabled in each state, what a
 * click does, and how hints and the set of visible buttons take effect. The fixture binds the
 * navigator to the data source before each test; the tests then find buttons by object name and
 * click them with simulated mouse events. Outcomes are read from the dataset's state and row
 * number, from the table through SQL, and from the questions recorded on the way.
 */
#include "WidgetFixture.h"

#include "platform/db/dataset/Field.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNavigator.h"

#include <QToolButton>

using namespace Qt::StringLiterals;
using db::DatasetState;
using widgets::DbNavigator;

namespace {

class DbNavigatorTest : public WidgetTest
{
protected:
    DbNavigator* navigator = add(new DbNavigator);

    void SetUp() override
    {
        WidgetTest::SetUp();
        navigator->setDataSource(&dsItens);
    }
    QToolButton* button(const char* name) const
    {
        // The object name must match exactly, as in "nbNext"; an unknown one gives null, so
        // callers must pass a name that exists.
        return navigator->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    // The enabled buttons, by object name.
    QString enabled() const
    {
        QStringList names;
        // The names come in child order, which the expected strings rely on, and lose their first
        // two characters: "nbNext" becomes "Next". With no button enabled the result is empty.
        for (QToolButton* b : navigator->findChildren<QToolButton*>())
            if (b->isEnabled())
                names << b->objectName().mid(2);
        return names.join(u' ');
    }
    void press(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
};

// Each state of the dataset enables its own buttons.
TEST_F(DbNavigatorTest, ButtonsFollowTheState)
{
    // The cases run in order on one dataset, each starting from what the one before left. "closed"
    // has to stay last, since nothing after it opens the dataset again.
    const struct
    {
        const char* state;
        std::function<void()> setUp;
        QString enabled;
    } cases[] = {
        {"first row", [&] { itens.first(); }, u"Next Last Insert Delete Edit"_s},
        {"middle row", [&] { itens.setRecNo(2); }, u"First Prior Next Last Insert Delete Edit"_s},
        {"last row", [&] { itens.last(); }, u"First Prior Insert Delete Edit"_s},
        {"editing", [&] { itens.setRecNo(2); itens.edit(); }, u"First Prior Next Last Post Cancel"_s},
        {"inserting", [&] { itens.first(); itens.insert(); }, u"Next Last Post Cancel"_s},
        {"empty", [&] { itens.setFilter(u"Cod = 0"_s); }, u"Insert"_s},
        {"read-only", [&] {
             // The filter of the "empty" case would otherwise still hide the rows, leaving Next
             // and Last disabled.
             itens.setFilter(QString());
             itens.setReadOnly(true);
             itens.reopen();
         }, u"Next Last"_s},
        {"closed", [&] { itens.close(); }, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        c.setUp();
        EXPECT_EQ(enabled(), c.enabled);
        // Ends the edit or insert a case began, so that the next case starts without a pending
        // row.
        itens.cancel();
    }
    EXPECT_EQ(navigator->accessibleName(), u"Navegador"_s);
}

// The buttons move, insert, post and delete (after asking).
TEST_F(DbNavigatorTest, ButtonsActOnTheDataset)
{
    auto* nome = add(new widgets::DbEdit(&dsItens, u"Nome"_s));
    show();
    press("nbNext");
    EXPECT_EQ(itens.recNo(), 2);
    press("nbLast");
    EXPECT_EQ(itens.recNo(), 4);
    press("nbFirst");
    EXPECT_EQ(itens.recNo(), 1);

    press("nbInsert");
    EXPECT_EQ(itens.state(), DatasetState::Insert);
    typeInto(nome, u"Milho"_s);
    press("nbPost");
    EXPECT_EQ(itens.state(), DatasetState::Browse);
    EXPECT_EQ(sql(u"SELECT count(*) FROM Itens WHERE Nome = 'Milho'"_s), u"1"_s);

    messages.answer(false);
    press("nbDelete");
    // Four rows at the start plus the one just posted: a refused question deletes nothing.
    EXPECT_EQ(sql(u"SELECT count(*) FROM Itens"_s), u"5"_s);
    messages.answer(true);
    press("nbDelete");
    EXPECT_EQ(messages.texts(), (QStringList{u"Delete record?"_s, u"Delete record?"_s}));
    EXPECT_EQ(sql(u"SELECT count(*) FROM Itens WHERE Nome = 'Milho'"_s), u"0"_s);

    press("nbEdit");
    EXPECT_EQ(itens.state(), DatasetState::Edit);
    press("nbCancel");
    EXPECT_EQ(itens.state(), DatasetState::Browse);
}

// Hints are tool tips and accessible names; a screen may set its own, and
// show only some buttons.
TEST_F(DbNavigatorTest, HintsAndVisibleButtons)
{
    EXPECT_EQ(button("nbNext")->toolTip(), u"Próximo"_s);
    EXPECT_EQ(button("nbPost")->accessibleName(), u"Salvar"_s);
    navigator->setHint(DbNavigator::Next, u"Próximo cliente"_s);
    EXPECT_EQ(button("nbNext")->toolTip(), u"Próximo cliente"_s);
    EXPECT_EQ(button("nbNext")->accessibleName(), u"Próximo cliente"_s);

    navigator->setVisibleButtons(DbNavigator::First | DbNavigator::Prior | DbNavigator::Next | DbNavigator::Last);
    show();
    // isVisible() is true only once the parents are shown too, hence the show() before it.
    EXPECT_TRUE(button("nbLast")->isVisible());
    EXPECT_FALSE(button("nbInsert")->isVisible());
}

} // namespace
