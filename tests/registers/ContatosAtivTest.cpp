// The activities dialog of the contacts screen: modal, shown through the
// replaceable modal showing, which the tests use to drive it.
#include "support/ProgramFixture.h"

#include "platform/ui/Modal.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbNavigator.h"
#include "registers/ContatosAtiv.h"

using namespace Qt::StringLiterals;
using db::DatasetState;

namespace {

class ContatosAtiv : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        exec(u"INSERT INTO ContatosAtiv (Nome) VALUES ('Visita')"_s);
    }

    // Shows the dialog as the contacts screen does; operate runs while it
    // is shown.
    void execute(const std::function<void(TFContatosAtiv&)>& operate)
    {
        int shown = 0;
        ui::ScopedModal modal([&](QDialog& dialog) {
            ++shown;
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            operate(static_cast<TFContatosAtiv&>(dialog));
        });
        TFContatosAtiv::execute(menu.get());
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(menu->findChild<TFContatosAtiv*>(), nullptr); // destroyed once closed
    }
    static widgets::DbEdit* nameField(QObject* dialog) { return child<widgets::DbEdit>(dialog, "DbEditNome"); }
    int count(const QString& name)
    {
        return sql(u"SELECT COUNT(*) FROM ContatosAtiv WHERE Nome = ?1"_s, {name}).toInt();
    }
};

TEST_F(ContatosAtiv, IsAModalDialogOverTheSharedActivities)
{
    execute([&](TFContatosAtiv& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Contatos: Atividades"_s);
        EXPECT_TRUE(dialog.isWindow());
        EXPECT_TRUE(ui::screens().openScreens().isEmpty());
        EXPECT_EQ(dialog.findChild<QWidget*>(u"DbEditCod"_s), nullptr);
        EXPECT_TRUE(tab->TbContatosAtiv->isActive());
        EXPECT_EQ(cell(child<widgets::DbGrid>(&dialog, "DbGrid1"), 0, 0), u"Visita"_s);
    });
}

// The check counts the row being saved: an existing activity saved under
// its unchanged name is refused. A new name is saved; the same name again
// (in other letter case) is refused.
TEST_F(ContatosAtiv, DuplicateCheckIncludesTheRowBeingSaved)
{
    execute([&](TFContatosAtiv& dialog) {
        nameField(&dialog)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(nameField(&dialog), Qt::Key_End);
        type(nameField(&dialog), u"x"_s);
        QTest::keyClick(nameField(&dialog), Qt::Key_Backspace);
        click(&dialog, "ButSalvar");
        EXPECT_EQ(messages.texts(), QStringList{u"Atividade já cadastrada!"_s});
        EXPECT_EQ(tab->TbContatosAtiv->state(), DatasetState::Edit);
        click(&dialog, "ButCancelar");

        messages.clear();
        click(&dialog, "ButNovo");
        type(nameField(&dialog), u"Ligação"_s);
        click(&dialog, "ButSalvar");
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_EQ(count(u"Ligação"_s), 1);

        click(&dialog, "ButNovo");
        type(nameField(&dialog), u"LIGAÇÃO"_s);
        click(&dialog, "ButSalvar");
        EXPECT_EQ(messages.texts(), QStringList{u"Atividade já cadastrada!"_s});
        EXPECT_EQ(count(u"Ligação"_s), 1);
    });
}

// Nothing is disabled while a row is pending; "Novo" then posts the
// pending row as the data layer does, without the duplicate check.
TEST_F(ContatosAtiv, NovoOverAPendingRowPostsItUnchecked)
{
    execute([&](TFContatosAtiv& dialog) {
        click(&dialog, "ButNovo");
        type(nameField(&dialog), u"Visita"_s);
        for (const char* name : {"ButNovo", "ButCancelar", "ButSalvar", "DbGrid1", "DbNavigator1"})
            EXPECT_TRUE(child(&dialog, name)->isEnabled()) << name;
        click(&dialog, "ButNovo");
        EXPECT_EQ(tab->TbContatosAtiv->state(), DatasetState::Insert);
        EXPECT_TRUE(messages.shown().isEmpty());
        EXPECT_EQ(count(u"Visita"_s), 2);
    });
}

TEST_F(ContatosAtiv, EscAndSairCloseTheDialog)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Esc" : "Sair");
        execute([&](TFContatosAtiv& dialog) {
            if (escape)
                QTest::keyClick(nameField(&dialog), Qt::Key_Escape);
            else
                click(&dialog, "ButSair");
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        });
    }
}

} // namespace
