#include "JetFixtures.h"

#include "agenda/Contatos.h"
#include "data/Dados.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/CountPanel.h"
#include "platform/widgets/DbEdit.h"
#include "platform/widgets/DbMemo.h"
#include "shell/JetStart.h"
#include "platform/db/engine/Rekey.h"
#include "platform/os/Settings.h"
#include "shell/KeyDialogs.h"
#include "shell/Menu.h"
#include "shell/Ostrel.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct JetStart : ::testing::Test
{
    TempDir dir;
    os::DatabaseSettings settings;
    QByteArray old = bytesOf(jetfixtures::path(u"loja.mdb"_s));
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scoped{messages};

    JetStart()
    {
        settings.folder = dir.file(u"loja"_s);
        settings.iniPath = dir.file(u"ostrel.ini"_s);
        settings.password = u"senha"_s;
        QDir().mkpath(settings.folder);
        writeBytes(settings.databasePath(), old);
    }
    QString kept() const { return QDir(settings.folder).filePath(u"bd_Ostrel (programa anterior).mdb"_s); }
};

// The program started on the earlier program's file: asked, it imports,
// keeps the old file beside, shows the summary and opens the shop, whose
// contacts the contacts screen then shows.
TEST_F(JetStart, OffersTheImportAndOpensTheShopAfterIt)
{
    ASSERT_TRUE(isEarlierProgramFile(settings));
    messages.answer(true);
    ASSERT_TRUE(offerNewDatabase(settings));
    ASSERT_GE(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Question);
    EXPECT_EQ(messages.shown()[0].text,
              u"O arquivo %1 é um banco de dados do programa anterior. Deseja importar os dados para o novo formato?"_s.arg(
                  QDir::toNativeSeparators(settings.databasePath())));
    const QString summary = messages.shown().back().text;
    EXPECT_TRUE(summary.contains(u"Importação concluída"_s)) << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"Contatos: 4 linhas."_s)) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QDir::toNativeSeparators(kept()))) << summary.toStdString();
    EXPECT_EQ(bytesOf(kept()), old); // the old file, kept whole
    EXPECT_FALSE(isEarlierProgramFile(settings));
    EXPECT_EQ(unixMode(settings.databasePath()), 0600u);
    EXPECT_EQ(QDir(settings.folder).entryList(QDir::Files | QDir::Hidden).size(), 2);

    {
        TTab tab(settings);
        ASSERT_TRUE(tab.ADOConnection1->isOpen());
        ui::screens().reset();
        addProgramScreens();
        TFMenu menu(settings.iniPath);
        menu.show();
        auto* item = menu.findChild<QAction*>(u"mnContatos"_s);
        ASSERT_NE(item, nullptr);
        item->trigger();
        auto* contatos = qobject_cast<TFContatos*>(menu.frame()->currentSubWindow()->widget());
        ASSERT_NE(contatos, nullptr);
        EXPECT_EQ(contatos->PanelLista->count(), 4);
        EXPECT_EQ(contatos->DbEditNome->text(), u"Contato com memo enorme"_s);
        contatos->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::screens().reset();
    }

    // The next start opens the new database without a question; a second
    // import would keep the old file under the next free name.
    ui::ScriptedMessages later;
    ui::ScopedMessageService again(later);
    EXPECT_TRUE(offerNewDatabase(settings));
    EXPECT_TRUE(later.shown().isEmpty());
    EXPECT_EQ(keptEarlierFileName(settings.databasePath()),
              QDir(settings.folder).filePath(u"bd_Ostrel (programa anterior 2).mdb"_s));
}

// With no password set, the new database's key is the operator's to
// choose, with its recovery sheet, before anything is written; it opens
// the new file and is kept in the settings. Giving up writes nothing.
TEST_F(JetStart, WithoutAPasswordTheOperatorChoosesTheNewDatabasesKey)
{
    settings.password.clear();
    const QString chosen = u"a senha da loja importada"_s;
    bool give = false;
    QStringList shown;
    ui::ScopedModal modal([&](QDialog& dialog) {
        shown << dialog.objectName();
        if (auto* ask = qobject_cast<TFAlterarSenha*>(&dialog)) {
            if (give)
                return ask->ButCancelar->click();
            ask->Senha->EdSenha->setText(chosen);
            ask->Senha->EdSenhaRepetida->setText(chosen);
            ask->ButOk->click();
        } else if (auto* sheet = qobject_cast<TFFolhaRecuperacao*>(&dialog)) {
            EXPECT_EQ(sheet->Folha->EdSenhaMostrada->text(), chosen);
            sheet->Folha->CkGuardada->setChecked(true);
            sheet->ButContinuar->click();
        }
    });

    give = true;
    messages.answer(true);
    EXPECT_FALSE(offerNewDatabase(settings));
    EXPECT_EQ(bytesOf(settings.databasePath()), old); // nothing changed
    EXPECT_FALSE(QFile::exists(kept()));
    EXPECT_TRUE(settings.password.isEmpty());

    give = false;
    shown.clear();
    messages.answer(true);
    ASSERT_TRUE(offerNewDatabase(settings)) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(shown, (QStringList{u"TFAlterarSenha"_s, u"TFFolhaRecuperacao"_s}));
    EXPECT_EQ(settings.password, chosen);
    EXPECT_TRUE(db::passwordOpens(settings.databasePath(), chosen));
    EXPECT_EQ(bytesOf(kept()), old);
}

// "Não" changes nothing and says how to import later.
TEST_F(JetStart, NoChangesNothing)
{
    messages.answer(false);
    EXPECT_FALSE(offerNewDatabase(settings));
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown()[1].text.contains(u"Nada foi alterado"_s));
    EXPECT_TRUE(messages.shown()[1].text.contains(u"--import-jet"_s));
    EXPECT_EQ(bytesOf(settings.databasePath()), old);
    EXPECT_EQ(QDir(settings.folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"bd_Ostrel.mdb"_s});
}

// An import that fails leaves the old file at its path, alone.
TEST_F(JetStart, AFailedImportLeavesTheOldFileAsItWas)
{
    old = bytesOf(jetfixtures::path(u"antiga-sem-tarefas.mdb"_s));
    QFile::remove(settings.databasePath());
    writeBytes(settings.databasePath(), old);
    messages.answer(true);
    EXPECT_FALSE(offerNewDatabase(settings));
    EXPECT_TRUE(messages.shown().back().text.contains(u"Tarefas"_s)) << messages.shown().back().text.toStdString();
    EXPECT_EQ(bytesOf(settings.databasePath()), old);
    EXPECT_EQ(QDir(settings.folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"bd_Ostrel.mdb"_s});
}

// A key chosen for an import that then fails is not kept: the settings
// are written only with the database the key opens.
TEST_F(JetStart, AFailedImportKeepsNoKeyChosenForIt)
{
    old = bytesOf(jetfixtures::path(u"antiga-sem-tarefas.mdb"_s));
    QFile::remove(settings.databasePath());
    writeBytes(settings.databasePath(), old);
    settings.password.clear();
    const QString chosen = u"a senha da loja importada"_s;
    ui::ScopedModal modal([&](QDialog& dialog) {
        if (auto* ask = qobject_cast<TFAlterarSenha*>(&dialog)) {
            ask->Senha->EdSenha->setText(chosen);
            ask->Senha->EdSenhaRepetida->setText(chosen);
            ask->ButOk->click();
        } else if (auto* sheet = qobject_cast<TFFolhaRecuperacao*>(&dialog)) {
            sheet->Folha->CkGuardada->setChecked(true);
            sheet->ButContinuar->click();
        }
    });
    messages.answer(true);
    EXPECT_FALSE(offerNewDatabase(settings));
    EXPECT_EQ(bytesOf(settings.databasePath()), old);
    EXPECT_EQ(os::readSetting(settings.iniPath, u"Banco"_s, u"Senha"_s), QString());
    EXPECT_EQ(os::readSetting(settings.iniPath, u"Banco"_s, u"SenhaEm"_s), QString());

    // The file picked elsewhere, the same.
    QFile::remove(settings.databasePath());
    settings.password.clear();
    EXPECT_FALSE(importEarlierProgramFile(settings, jetfixtures::path(u"antiga-sem-tarefas.mdb"_s)));
    EXPECT_EQ(os::readSetting(settings.iniPath, u"Banco"_s, u"Senha"_s), QString());
    EXPECT_EQ(os::readSetting(settings.iniPath, u"Banco"_s, u"SenhaEm"_s), QString());
}

// The import of a file the operator picks elsewhere (the first start's
// offer): the progress, the summary, the new database; a refusal is told.
TEST_F(JetStart, ImportsAFileChosenElsewhere)
{
    QFile::remove(settings.databasePath());
    EXPECT_FALSE(importEarlierProgramFile(settings, jetfixtures::path(u"access/test2V2000.mdb"_s)));
    EXPECT_EQ(messages.shown().back().kind, ui::ScriptedMessages::Message::Kind::Error);
    EXPECT_FALSE(QFile::exists(settings.databasePath()));
    ASSERT_TRUE(importEarlierProgramFile(settings, jetfixtures::path(u"loja.mdb"_s)));
    EXPECT_TRUE(messages.shown().back().text.contains(u"Pedido: 3 linhas."_s)) << messages.shown().back().text.toStdString();
    EXPECT_EQ(unixMode(settings.databasePath()), 0600u);
}

} // namespace
