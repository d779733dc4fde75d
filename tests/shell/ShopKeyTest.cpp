#include "agenda/ContactList.h"
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Rekey.h"
#include "platform/os/Keyring.h"
#include "platform/report/Paint.h"
#include "platform/report/Printing.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "shell/KeyDialogs.h"
#include "shell/Ostrel.h"
#include "shell/PrimeiroUso.h"
#include "support/Files.h"
#include "support/Pdf.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// The settings of a data folder with nothing in it yet.
os::DatabaseSettings emptyFolder(TempDir& dir)
{
    os::DatabaseSettings s;
    s.folder = dir.file(u"dados"_s);
    s.iniPath = dir.file(u"ostrel.ini"_s);
    s.keyIniPath = s.iniPath;
    return s;
}

void type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(edit, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// The program run as a process with no terminal to ask on (a session of
// its own), in a data folder of the environment.
QProcess* runProgram(const QStringList& arguments, const QMap<QString, QString>& variables, QObject* parent)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"OSTREL_DB_PASSWORD", "OSTREL_DB_NEW_PASSWORD", "OSTREL_DB_HOST"})
        environment.remove(QString::fromLatin1(name));
    for (auto i = variables.begin(); i != variables.end(); ++i)
        environment.insert(i.key(), i.value());
    environment.insert(u"OSTREL_KEYRING"_s, u"0"_s);
    auto* process = new QProcess(parent);
    process->setProcessEnvironment(environment);
    process->start(u"setsid"_s, QStringList{QString::fromUtf8(OSTREL_PROGRAM)} + arguments);
    return process;
}

struct ShopKeyTest : ::testing::Test
{
    TempDir dir;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scopedMessages{messages};
    ui::RecordingDesktop desktop;
    ui::ScopedDesktopService scopedDesktop{desktop};
    report::RecordingPrinting printer;
    report::ScopedPrintService scopedPrinting{printer};
};

// A new shop from the first start: the company, the password typed twice,
// the recovery sheet saved (it holds the password) and kept; the database
// then opens with exactly that password and carries the company's name.
TEST_F(ShopKeyTest, FirstStartCreatesAShopWithThePasswordTypedTwiceAndItsSheet)
{
    os::DatabaseSettings settings = emptyFolder(dir);
    const QString password = u"Loja do Zé, 2027!"_s;
    const QString sheet = dir.file(u"folha.pdf"_s);
    printer.savePath = sheet;
    QStringList choices;
    ui::ScopedModal modal([&](QDialog& dialog) {
        auto& window = dynamic_cast<TFPrimeiroUso&>(dialog);
        for (QPushButton* b : {window.ButNovaLoja, window.ButImportar, window.ButAbrirBackup, window.ButServidor,
                               window.ButDemonstracao})
            choices << b->text();
        window.ButNovaLoja->click();
        type(window.EdNome, u"Ferragens Boa Vista"_s);
        type(window.EdCnpj, u"12.345.678/0001-90"_s);
        window.ButAvancarEmpresa->click();
        type(window.Senha->EdSenha, password);
        type(window.Senha->EdSenhaRepetida, u"outra coisa"_s);
        window.ButAvancarSenha->click(); // refused: the two differ
        window.Senha->EdSenhaRepetida->clear();
        type(window.Senha->EdSenhaRepetida, password);
        window.ButAvancarSenha->click();
        EXPECT_FALSE(window.ButCriarLoja->isEnabled()); // not until the password is kept
        window.Folha->ButSalvarFolha->click();
        window.Folha->CkGuardada->setChecked(true);
        window.ButCriarLoja->click();
    });
    ASSERT_TRUE(offerNewDatabase(settings));
    EXPECT_EQ(choices.size(), 5);
    EXPECT_TRUE(messages.texts().join(u'\n').contains(u"não são iguais"_s));
    EXPECT_TRUE(pdfText(sheet).contains(password));
    EXPECT_EQ(unixMode(sheet), 0600u);

    db::Connection c;
    c.open(settings.databasePath(), password);
    EXPECT_EQ(c.scalar(u"SELECT Nome FROM Ostrel"_s).toText(), u"Ferragens Boa Vista"_s);
    EXPECT_EQ(c.scalar(u"SELECT Cnpj FROM Ostrel"_s).toText(), u"12.345.678/0001-90"_s);
    c.close();
    // The printouts carry the company typed.
    {
        TTab tab(settings);
        ASSERT_TRUE(tab.ADOConnection1->isOpen());
        const QString printed = report::plainText(ContactListReport(*tab.ADOConnection1, *tab.TbOstrel).layOut());
        EXPECT_TRUE(printed.contains(u"Ferragens Boa Vista"_s)) << printed.toStdString();
    }
    // No keyring here: the settings file keeps it, for its owner only, and says so.
    EXPECT_EQ(unixMode(settings.iniPath), 0600u);
    EXPECT_EQ(os::readSetting(settings.iniPath, u"Banco"_s, u"SenhaEm"_s), u"Arquivo"_s);
    EXPECT_EQ(os::readSetting(settings.iniPath, u"Banco"_s, u"Senha"_s), password);
}

// Closing the first-start window writes nothing and ends with one message.
TEST_F(ShopKeyTest, ClosingTheFirstStartWritesNothingAndSaysSoOnce)
{
    os::DatabaseSettings settings = emptyFolder(dir);
    ui::ScopedModal modal([&](QDialog& dialog) {
        auto& window = dynamic_cast<TFPrimeiroUso&>(dialog);
        window.ButNovaLoja->click();
        type(window.EdNome, u"Loja"_s);
        window.ButAvancarEmpresa->click();
        dialog.reject();
    });
    EXPECT_FALSE(offerNewDatabase(settings));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains(u"nada foi gravado"_s));
    EXPECT_FALSE(QFile::exists(settings.databasePath()));
    EXPECT_FALSE(QFile::exists(settings.iniPath));
}

// A backup copied to a new computer with no settings is restored from the
// first start by typing its password.
TEST_F(ShopKeyTest, ABackupOpensOnANewComputerWithItsPassword)
{
    const QString password = u"senha da cópia"_s;
    const QString copy = dir.file(u"pendrive/Ostrel_2027-01-04.bkp"_s);
    QDir().mkpath(dir.file(u"pendrive"_s));
    data::createDatabase(copy, password);
    TempDir elsewhere;
    os::DatabaseSettings settings = emptyFolder(elsewhere);
    desktop.dialogAnswers << copy;
    ui::ScopedModal modal([&](QDialog& dialog) {
        auto& window = dynamic_cast<TFPrimeiroUso&>(dialog);
        window.ButAbrirBackup->click();
        window.ButLocBackup->click();
        type(window.EdSenhaBackup, u"errada!!"_s);
        window.ButAbrirCopia->click(); // refused
        window.EdSenhaBackup->clear();
        type(window.EdSenhaBackup, password);
        window.ButAbrirCopia->click();
    });
    ASSERT_TRUE(offerNewDatabase(settings)) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(messages.texts().join(u'\n').contains(u"A senha não abre esta cópia"_s));
    EXPECT_TRUE(db::passwordOpens(settings.databasePath(), password));
    EXPECT_TRUE(QFile::exists(copy)); // the copy itself stays
    EXPECT_EQ(settings.password, password);
}

// A stored password that does not open the file asks for it; the right one
// typed opens the shop, and is remembered when asked to.
TEST_F(ShopKeyTest, AWrongStoredPasswordAsksForItAndTheRightOneOpens)
{
    os::DatabaseSettings settings = emptyFolder(dir);
    QDir().mkpath(settings.folder);
    data::createDatabase(settings.databasePath(), u"a senha certa"_s);
    settings.password = u"a senha velha"_s;
    QStringList typed{u"tentativa"_s, u"a senha certa"_s};
    int asked = 0;
    ui::ScopedModal modal([&](QDialog& dialog) {
        auto& ask = dynamic_cast<TFSenhaBanco&>(dialog);
        EXPECT_EQ(ask.windowTitle(), u"Senha do banco de dados"_s);
        EXPECT_EQ(ask.CkLembrar->text(), u"Lembrar neste computador"_s);
        ++asked;
        type(ask.EdSenha, typed.takeFirst());
        ask.ButOk->click();
    });
    TTab tab(settings, nullptr, TTab::Open::Later);
    ASSERT_TRUE(connectAskingPassword(tab, settings));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(settings.password, u"a senha certa"_s);
    EXPECT_EQ(os::readSetting(settings.iniPath, u"Banco"_s, u"Senha"_s), u"a senha certa"_s);
    EXPECT_TRUE(tab.TbOstrel->isActive());
    for (const ui::ScriptedMessages::Message& shown : messages.shown())
        EXPECT_NE(shown.kind, ui::ScriptedMessages::Message::Kind::Error) << shown.text.toStdString();
}

// At start the open itself tells whether the key is right: a wrong or
// missing password asks for it (and giving up opens nothing, with no error
// box); a file that is missing, empty or not the program's is told as such,
// with no password asked.
TEST_F(ShopKeyTest, AtStartOnlyARefusedKeyAsksForThePassword)
{
    struct Case
    {
        const char* what;
        std::function<void(os::DatabaseSettings&)> make;
        bool asks;
        const char* told; // the error shown when nothing is asked
    };
    const Case cases[] = {
        {"wrong password", [](os::DatabaseSettings& s) { s.password = u"outra"_s; }, true, nullptr},
        {"no password", [](os::DatabaseSettings& s) { s.password.clear(); }, true, nullptr},
        {"random bytes", [](os::DatabaseSettings& s) {
             QFile::remove(s.databasePath());
             QFile file(s.databasePath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(8192, 'x'));
         }, true, nullptr},
        {"another program's file, same password", [](os::DatabaseSettings& s) {
             QFile::remove(s.databasePath());
             db::Connection::create(s.databasePath(), s.password,
                                    [](db::Connection& c) { c.exec(u"CREATE TABLE Notas (Cod INTEGER)"_s); });
         }, false, "não é um banco de dados deste programa"},
        {"empty file", [](os::DatabaseSettings& s) {
             QFile file(s.databasePath());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
         }, false, "vazio"},
        {"missing file, no password", [](os::DatabaseSettings& s) {
             QFile::remove(s.databasePath());
             s.password.clear();
         }, false, "senha do banco de dados não está configurada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        os::DatabaseSettings settings;
        settings.folder = folder.path();
        settings.iniPath = folder.file(u"ostrel.ini"_s);
        settings.password = u"a senha certa"_s;
        data::createDatabase(settings.databasePath(), settings.password);
        c.make(settings);
        messages.clear();
        int asked = 0;
        ui::ScopedModal modal([&](QDialog& dialog) {
            ASSERT_NE(dynamic_cast<TFSenhaBanco*>(&dialog), nullptr);
            ++asked;
            dialog.reject();
        });
        TTab tab(settings, nullptr, TTab::Open::Later);
        EXPECT_EQ(connectAskingPassword(tab, settings), !c.asks);
        EXPECT_EQ(asked, c.asks ? 1 : 0);
        EXPECT_FALSE(tab.ADOConnection1->isOpen());
        if (c.asks) {
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'\n').toStdString();
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Error);
            EXPECT_TRUE(messages.shown()[0].text.contains(QString::fromUtf8(c.told))) << messages.shown()[0].text.toStdString();
        }
    }
}

// --init-database without a password and without a terminal refuses, with
// no file; with OSTREL_DB_PASSWORD and OSTREL_DATA_DIR its settings go into
// the data folder it created the database in.
TEST_F(ShopKeyTest, InitDatabaseTakesThePasswordOrRefusesWithoutATerminal)
{
    const QString folder = dir.file(u"nova loja"_s);
    QProcess* refused = runProgram({u"--init-database"_s}, {{u"OSTREL_DATA_DIR"_s, folder}}, nullptr);
    ASSERT_TRUE(refused->waitForFinished(30000));
    EXPECT_EQ(refused->exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(refused->readAllStandardOutput()).contains(u"falta a senha"_s));
    EXPECT_FALSE(QFile::exists(folder + u"/bd_Ostrel.mdb"_s));
    delete refused;

    QProcess* made = runProgram({u"--init-database"_s},
                                {{u"OSTREL_DATA_DIR"_s, folder}, {u"OSTREL_DB_PASSWORD"_s, u"senha do ambiente"_s}}, nullptr);
    ASSERT_TRUE(made->waitForFinished(30000));
    EXPECT_EQ(made->exitCode(), 0) << made->readAllStandardOutput().toStdString();
    delete made;
    EXPECT_TRUE(db::passwordOpens(folder + u"/bd_Ostrel.mdb"_s, u"senha do ambiente"_s));
    EXPECT_EQ(unixMode(folder + u"/ostrel.ini"_s), 0600u);
    EXPECT_EQ(os::readSetting(folder + u"/ostrel.ini"_s, u"Banco"_s, u"Senha"_s), u"senha do ambiente"_s);
}

// --change-password: the old password no longer opens the file, the new one
// does, every row intact; the settings keep the new one.
TEST_F(ShopKeyTest, ChangePasswordRekeysTheFileWhole)
{
    const QString folder = dir.file(u"loja"_s);
    QDir().mkpath(folder);
    const QString path = folder + u"/bd_Ostrel.mdb"_s;
    data::createDatabase(path, u"senha antiga"_s);
    {
        db::Connection c;
        c.open(path, u"senha antiga"_s);
        db::Transaction t(c);
        for (int i = 0; i < 500; ++i)
            c.exec(u"INSERT INTO Contatos (Nome) VALUES (?1)"_s, {db::Value(u"Contato %1"_s.arg(i))});
        t.commit();
    }
    QProcess* change = runProgram({u"--change-password"_s},
                                  {{u"OSTREL_DATA_DIR"_s, folder},
                                   {u"OSTREL_DB_PASSWORD"_s, u"senha antiga"_s},
                                   {u"OSTREL_DB_NEW_PASSWORD"_s, u"senha nova!"_s}},
                                  nullptr);
    ASSERT_TRUE(change->waitForFinished(30000));
    const QString said = QString::fromUtf8(change->readAllStandardOutput());
    EXPECT_EQ(change->exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(u"continuam abrindo somente com a senha antiga"_s));
    EXPECT_FALSE(said.contains(u"senha nova!"_s));
    delete change;
    EXPECT_FALSE(db::passwordOpens(path, u"senha antiga"_s));
    db::Connection c;
    c.open(path, u"senha nova!"_s);
    EXPECT_EQ(c.scalar(u"SELECT count(*) FROM Contatos"_s).toInt(), 500);
    EXPECT_EQ(c.scalar(u"PRAGMA integrity_check"_s).toText(), u"ok"_s);
    c.close();
    EXPECT_EQ(os::readSetting(folder + u"/ostrel.ini"_s, u"Banco"_s, u"Senha"_s), u"senha nova!"_s);
    // No copy of the change is left beside the file.
    EXPECT_EQ(QDir(folder).entryList({u".bd_Ostrel.mdb.senha-*"_s}, QDir::Files | QDir::Hidden).size(), 0);
}

// On a server the password is the server user's: the change says so and
// changes nothing, from the menu as from the command line.
TEST_F(ShopKeyTest, OnAServerThePasswordIsTheServersAndNothingChanges)
{
    os::DatabaseSettings settings = emptyFolder(dir);
    settings.server.host = u"db.loja.local"_s;
    settings.server.user = u"caixa"_s;
    EXPECT_FALSE(changePasswordInteractively(settings, u"Loja"_s));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.contains(u"administrador do servidor"_s));
    QString said;
    QTextStream out(&said);
    EXPECT_EQ(changePassword(settings, out), 1);
    EXPECT_TRUE(said.contains(u"usuário \"caixa\" do servidor"_s)) << said.toStdString();
    EXPECT_FALSE(QFile::exists(settings.iniPath));
}

// The keyring, where the test can start one (a headless Secret Service:
// scripts/with-keyring runs the test under its own session bus with
// gnome-keyring-daemon): the settings file then holds no password.
TEST_F(ShopKeyTest, WithAKeyringTheSettingsFileHoldsNoPassword)
{
    if (qEnvironmentVariable("OSTREL_KEYRING") != u"1"_s || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no private keyring (run under tests/shell/with-keyring)";
    os::DatabaseSettings settings = emptyFolder(dir);
    if (!os::keyring::write(u"ostrel-test-probe"_s, u"x"_s))
        GTEST_SKIP() << "the session has no Secret Service";
    os::keyring::remove(u"ostrel-test-probe"_s);
    settings.storePassword(u"guardada no chaveiro"_s);
    EXPECT_EQ(os::readSetting(settings.iniPath, u"Banco"_s, u"SenhaEm"_s), u"Chaveiro"_s);
    EXPECT_TRUE(os::readSetting(settings.iniPath, u"Banco"_s, u"Senha"_s).isEmpty());
    EXPECT_FALSE(bytesOf(settings.iniPath).contains("guardada"));
    EXPECT_EQ(os::keyring::read(settings.keyringAccount()).value_or(QString()), u"guardada no chaveiro"_s);
    os::keyring::remove(settings.keyringAccount());
}

} // namespace
