// "Alterar senha do banco de dados" through the main window's menu, as the
// operator uses it: the screens closed, the new password typed twice, the
// recovery sheet kept, and the program going on with the file under its new
// key.
#include "platform/db/engine/Rekey.h"
#include "platform/ui/Modal.h"
#include "shell/KeyDialogs.h"
#include "support/ProgramFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class PasswordChange : public ProgramTest
{
protected:
    PasswordChange() : ProgramTest(OnFile) {}

    void SetUp() override
    {
        ProgramTest::SetUp();
        settings.iniPath = dir.file(u"ostrel.ini"_s);
        settings.keyIniPath = settings.iniPath;
        menu->setPasswordChange([this] { changePasswordOfOpenDatabase(settings, *tab, menu.get()); });
    }
};

TEST_F(PasswordChange, TheMenuRekeysTheOpenFileAndTheProgramGoesOnWithIt)
{
    exec(u"INSERT INTO Bairro (Nome) VALUES ('Centro')"_s);
    ASSERT_NE(choose("mnBairro"), nullptr);
    messages.answer(true); // the screens will be closed
    const QString chosen = u"a senha nova da loja"_s;
    QStringList shown;
    ui::ScopedModal modal([&](QDialog& dialog) {
        shown << dialog.objectName();
        if (auto* ask = qobject_cast<TFAlterarSenha*>(&dialog)) {
            ask->Senha->EdSenha->setText(chosen);
            ask->Senha->EdSenhaRepetida->setText(chosen);
            ask->ButOk->click();
        } else if (auto* sheet = qobject_cast<TFFolhaRecuperacao*>(&dialog)) {
            EXPECT_EQ(sheet->Folha->EdSenhaMostrada->text(), chosen);
            EXPECT_FALSE(sheet->ButContinuar->isEnabled());
            sheet->Folha->CkGuardada->setChecked(true);
            sheet->ButContinuar->click();
        }
    });
    choose("mnAlterarSenha");
    EXPECT_EQ(shown, (QStringList{u"TFAlterarSenha"_s, u"TFFolhaRecuperacao"_s}));
    EXPECT_TRUE(menu->frame()->subWindowList().isEmpty());
    EXPECT_TRUE(messages.texts().last().contains(u"continuam abrindo somente com a senha antiga"_s));

    EXPECT_FALSE(db::passwordOpens(settings.databasePath(), u"senha da loja"_s));
    EXPECT_TRUE(db::passwordOpens(settings.databasePath(), chosen));
    // The program is back on the file, under its new key.
    ASSERT_TRUE(tab->ADOConnection1->isOpen());
    EXPECT_EQ(sql(u"SELECT Nome FROM Bairro WHERE Nome = 'Centro'"_s), u"Centro"_s);
    EXPECT_EQ(os::readSetting(settings.iniPath, u"Banco"_s, u"Senha"_s), chosen);
}

} // namespace
