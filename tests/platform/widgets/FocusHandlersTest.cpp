#include "WidgetFixture.h"

#include "platform/widgets/DbEdit.h"
#include "platform/widgets/Forms.h"

using namespace Qt::StringLiterals;

namespace {

using FocusHandlers = WidgetTest;

// Entering runs its handler each time; leaving runs only when the operator
// goes to another control, not when a popup takes the focus.
TEST_F(FocusHandlers, EnterAndLeave)
{
    auto* edit = add(new QLineEdit);
    int entered = 0, left = 0;
    widgets::onEnter(edit, [&] { ++entered; });
    widgets::onLeave(edit, [&] { ++left; });
    show();
    edit->setFocus(Qt::MouseFocusReason);
    leave();
    edit->setFocus(Qt::TabFocusReason);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(edit, &popup);
    EXPECT_EQ(entered, 2);
    EXPECT_EQ(left, 1);
}

// A display-only control shows its field and takes no typing, even while
// the row is being edited.
TEST_F(FocusHandlers, DisplayOnlyControl)
{
    auto* edit = add(new widgets::DbEdit(&dsItens, u"Nome"_s));
    edit->link().setDisplayOnly(true);
    show();
    EXPECT_EQ(edit->text(), u"Arroz"_s);
    itens.edit();
    EXPECT_TRUE(edit->isReadOnly());
    typeInto(edit, u"X"_s);
    leave();
    itens.cancel();
    EXPECT_EQ(sql(u"SELECT Nome FROM Itens WHERE Cod = 1"_s), u"Arroz"_s);
}

} // namespace
