/*
 * Exercises the clickable label both as a plain widget and as a link that opens another screen.
 * The first test sends mouse events to a label in the fixture's window and counts its signal. The
 * second registers a screen maker under a name, builds an owner screen around a linked control,
 * and then closes the owner to see the opened screen go with it.
 */
#include "WidgetFixture.h"

#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/Forms.h"
#include "platform/widgets/LinkLabel.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using widgets::LinkLabel;

namespace {

class LinkLabelTest : public WidgetTest
{
protected:
    // The registry is reached through a global function, and the maker added below captures a
    // local of its test by reference. This runs before the fixture's datasets, which the bound
    // edits use, are destroyed.
    void TearDown() override { ui::screens().reset(); }
};

// Only a left click that ends on the label counts.
TEST_F(LinkLabelTest, TellsALeftClick)
{
    auto* label = add(new LinkLabel(u"Grupo +"_s));
    QSignalSpy clicked(label, &LinkLabel::clicked);
    show();
    QTest::mouseClick(label, Qt::RightButton);
    QTest::mousePress(label, Qt::LeftButton);
    // The point lies outside the label, so the press began on it but the release did not end
    // there.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(clicked.count(), 0);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
}

// A screen's label opens another screen once, as a screen of its own that
// closes with it; the label names its control.
TEST_F(LinkLabelTest, ScreenLinkOpensAScreenOwnedByItsScreen)
{
    int made = 0;
    ui::screens().add(u"TFGrupos"_s, [&made] {
        ++made;
        return new ui::Screen(u"Grupos"_s);
    });
    auto* owner = new ui::Screen(u"Itens"_s);
    auto* edit = new widgets::DbEdit(&dsItens, u"CdGrupo"_s, owner);
    LinkLabel* label = widgets::screenLink(u"LabelGrupo"_s, u"Grupo +"_s, edit, owner, u"TFGrupos"_s);
    auto* nome = new widgets::DbEdit(&dsItens, u"Nome"_s, owner);
    QLabel* plain = widgets::buddyLabel(u"Nome"_s, nome);
    // The edit for the group was created first, so the order is set explicitly for Tab to go from
    // nome to it.
    widgets::setTabOrder({nome, edit});
    ui::screens().show(owner);
    owner->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner));

    EXPECT_EQ(label->objectName(), u"LabelGrupo"_s);
    EXPECT_EQ(label->parentWidget(), owner);
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_EQ(edit->accessibleName(), u"Grupo +"_s);
    EXPECT_EQ(plain->buddy(), nome);
    nome->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(nome, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());

    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseClick(label, Qt::LeftButton);
    QPointer<ui::Screen> opened = ui::screens().openInstance(u"TFGrupos"_s);
    ASSERT_FALSE(opened.isNull());
    // The second click finds the screen already open, so the maker has run only once.
    EXPECT_EQ(made, 1);
    owner->closeScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());
}

} // namespace
