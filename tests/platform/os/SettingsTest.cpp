/*
 * Checks how database settings are put together from an ostrel.ini, the program's folder and the
 * environment, and how a new password gets written back. The tests run mainly over tables: a row
 * supplies an ini text and variables, a temporary folder takes the ini, and the loaded settings
 * are compared with the row's expectation. Environment variables belong to the whole process, so
 * the guards that set them must be in place before the settings are loaded, and they put the
 * earlier values back when their scope ends. The later tests also look at the written file itself:
 * its mode, its remaining lines and its neighbours in the folder.
 */
#include "platform/os/Settings.h"
#include "support/TempDir.h"
#include "support/Printers.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

using os::DatabaseSettings;

using namespace Qt::StringLiterals;

namespace {

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedEnv
{
public:
    // Whether the variable existed is kept apart from its value, because qgetenv gives an empty
    // array both for a variable that is unset and for one that is set to nothing.
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        // An empty value still counts as a value here: it sets the variable to nothing instead of
        // removing it. The case "empty variables override nothing" depends on that difference.
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Guards declared one after another are undone in reverse order, so two guards of the same
    // name in nested scopes still end with the first value.
    ~ScopedEnv()
    {
        // Without this test a variable that was absent before would come back as present but
        // empty.
        if (wasSet_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept and the destructor reads it again, so the name must outlive the
    // guard; string literals do.
    const char* name_;
    bool wasSet_;
    QByteArray previous_;
};

// Stands for the temporary folder in the expected values, since its path is known only at run
// time.
const char* const Program = "{programa}";

// The program's folder in dir, with an ostrel.ini of that content (none
// for nullptr).
QString programFolder(const TempDir& dir, const char* ini)
{
    const QString program = dir.file(QStringLiteral("programa"));
    QDir().mkpath(program);
    // A null pointer leaves the folder without an ini, while an empty string would still create an
    // empty file.
    if (ini)
        writeBytes(program + QStringLiteral("/ostrel.ini"), ini);
    return program;
}

// The environment goes before the ini, and the ini before the defaults, which are the program's
// own folder and an empty password. A relative Pasta is resolved against the program's folder, an
// absolute one is taken as it stands.
TEST(Settings, LoadReadsTheIniAndTheEnvironmentOverridesIt)
{
    const struct
    {
        const char* what;
        const char* ini; // nullptr: no ostrel.ini
        // With nullopt the variable is removed for the case; with "" it exists but is empty.
        std::optional<QByteArray> envFolder;
        std::optional<QByteArray> envPassword;
        const char* folder; // {programa} is the program's folder
        const char* password;
    } cases[] = {
        {"nothing configured", nullptr, std::nullopt, std::nullopt, "{programa}", ""},
        {"relative folder", "[Banco]\nPasta=dados da loja\nSenha=segredo\n", std::nullopt, std::nullopt,
         "{programa}/dados da loja", "segredo"},
        {"absolute folder", "[Banco]\nPasta=/srv/Loja São José\n", std::nullopt, std::nullopt, "/srv/Loja São José", ""},
        {"environment wins", "[Banco]\nPasta=dados\nSenha=do arquivo\n", "/var/lib/ostrel ção", "do ambiente",
         "/var/lib/ostrel ção", "do ambiente"},
        {"environment without ini", nullptr, "/dados", "só no ambiente", "/dados", "só no ambiente"},
        {"empty variables override nothing", "[Banco]\nPasta=dados\nSenha=do arquivo\n", "", "", "{programa}/dados",
         "do arquivo"},
        {"any character in a value", "[Banco]\nPasta=Dados, 2024; cópia #2\nSenha=a=b;c#d\"e'f é, g\\h\n", std::nullopt,
         std::nullopt, "{programa}/Dados, 2024; cópia #2", "a=b;c#d\"e'f é, g\\h"},
        {"as written on Windows", "\xEF\xBB\xBF; configuração\r\n[banco]\r\n  senha = com brancos  \r\nPASTA=D\r\n",
         std::nullopt, std::nullopt, "{programa}/D", "com brancos"},
        {"only the [Banco] section counts", "Senha=solta\n[Outro]\nSenha=alheia\nPasta=x\n[Banco]\n; Senha=comentada\n",
         std::nullopt, std::nullopt, "{programa}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so an ini from the row before cannot reach a row that
        // expects none.
        TempDir dir;
        const QString program = programFolder(dir, c.ini);
        // Both guards are needed even for nullopt, as the session that runs the tests may have
        // these variables set.
        ScopedEnv folderEnv("OSTREL_DATA_DIR", c.envFolder);
        ScopedEnv passwordEnv("OSTREL_DB_PASSWORD", c.envPassword);

        const DatabaseSettings s = DatabaseSettings::load(program);
        // For example "{programa}/dados da loja" becomes the temporary program folder followed by
        // "/dados da loja"; a value without the placeholder, such as "/dados", stays unchanged.
        const QString folder = QString::fromUtf8(c.folder).replace(QLatin1String(Program), program);
        EXPECT_EQ(s.folder, folder);
        EXPECT_EQ(s.password, QString::fromUtf8(c.password));
        // The ini's path stays beside the program even where Pasta or the variable moves the data
        // elsewhere; the database path on the next line follows the data folder.
        EXPECT_EQ(s.iniPath, program + QStringLiteral("/ostrel.ini"));
        EXPECT_EQ(s.databasePath(), folder + QStringLiteral("/bd_Ostrel.mdb"));
    }
}

// The server of [Banco], each value overridden by its variable; without a
// Servidor the file stays the database.
TEST(Settings, TheServerComesFromTheIniAndTheEnvironmentOverridesEachValue)
{
    const struct
    {
        const char* what;
        const char* ini;
        std::optional<QByteArray> envHost, envPort, envName, envUser, envPassword, envSslMode;
        // "|5432|ostrel||segredo||0" reads as no host, port 5432, name ostrel, no user, password
        // segredo, no TLS mode and not set. The password is thus loaded even when no server is
        // named.
        const char* expected; // host|port|name|user|password|sslMode|isSet
    } cases[] = {
        {"no server: the file", "[Banco]\nSenha=segredo\n", {}, {}, {}, {}, {}, {}, "|5432|ostrel||segredo||0"},
        {"all in the ini", "[Banco]\nServidor=db.loja.local\nPorta=6543\nNome=loja\nUsuario=caixa\nSenha=s; 'x'\nTLS=verify-full\n",
         {}, {}, {}, {}, {}, {}, "db.loja.local|6543|loja|caixa|s; 'x'|verify-full|1"},
        {"each variable wins", "[Banco]\nServidor=a\nPorta=1\nNome=b\nUsuario=c\nSenha=d\nTLS=disable\n", "10.0.0.5",
         "5433", "filial", "gerente", "outra", "require", "10.0.0.5|5433|filial|gerente|outra|require|1"},
        {"only the environment", nullptr, "127.0.0.1", {}, {}, {}, {}, {}, "127.0.0.1|5432|ostrel||||1"},
        {"a port that is no number keeps the default", "[Banco]\nServidor=x\nPorta=cinco\n", {}, {}, {}, {}, {}, {},
         "x|5432|ostrel||||1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString program = programFolder(dir, c.ini);
        // All six variables are pinned in every case; {} in the table removes one, so that the ini
        // or the default shows through.
        ScopedEnv host("OSTREL_DB_HOST", c.envHost), port("OSTREL_DB_PORT", c.envPort), name("OSTREL_DB_NAME", c.envName),
            user("OSTREL_DB_USER", c.envUser), password("OSTREL_DB_PASSWORD", c.envPassword),
            sslMode("OSTREL_DB_SSLMODE", c.envSslMode);
        const db::ServerSettings s = DatabaseSettings::load(program).server;
        // Joined into one string, so a failure shows all seven values side by side. The bool
        // becomes 0 or 1.
        const QString got = QStringList{s.host, QString::number(s.port), s.name, s.user, s.password, s.sslMode,
                                        QString::number(s.isSet())}
                                .join(u'|');
        EXPECT_EQ(got, QString::fromUtf8(c.expected));
    }
}

// A port that is no number is set aside with a word for the operator, not
// in silence; a right one, or none, says nothing.
TEST(Settings, APortThatIsNoNumberIsToldNotIgnored)
{
    // The flag of each pair says whether a notice is expected: only for the port written as a
    // word, not for a valid or an absent one.
    for (const auto& [ini, told] : {std::pair{"[Banco]\nServidor=x\nPorta=cinco\n", true},
                                    std::pair{"[Banco]\nServidor=x\nPorta=6543\n", false},
                                    std::pair{"[Banco]\nServidor=x\n", false}}) {
        SCOPED_TRACE(ini);
        TempDir dir;
        const QString program = programFolder(dir, ini);
        // With the variables removed, the ini is the only source of the port, and a notice can
        // come from nothing else.
        ScopedEnv port("OSTREL_DB_PORT", std::nullopt), host("OSTREL_DB_HOST", std::nullopt);
        const DatabaseSettings s = DatabaseSettings::load(program);
        EXPECT_EQ(s.notices.size(), told ? 1 : 0);
        if (told) {
            // The notice has to quote the rejected text and name the port used in its place.
            EXPECT_TRUE(s.notices[0].contains(u"\"cinco\""_s)) << s.notices[0].toStdString();
            EXPECT_TRUE(s.notices[0].contains(u"5432"_s));
        }
    }
}

// Stores a password twice over four starting states of the ini, then checks the file from outside:
// its mode, no second file beside it, a single Senha line, and the original lines still present.
TEST(Settings, StoreNewPasswordKeepsTheRestOfTheIniAndHidesIt)
{
    ScopedEnv folderEnv("OSTREL_DATA_DIR", std::nullopt);
    // Were this variable set, the reload further down would return its value instead of the
    // password stored in the ini.
    ScopedEnv passwordEnv("OSTREL_DB_PASSWORD", std::nullopt);
    // Lines that a rewrite through a general ini library could alter: a comment, semicolons,
    // backslashes and a comma. QSettings, for one, takes the comma as a list separator and the
    // backslash as an escape.
    const QByteArray others[] = {
        "; configuração da loja, escrita à mão",
        "[Geral]",
        "Tema=escuro; contraste=alto",
        "Caminho=C:\\Ostrel\\Dados",
        "[Banco]",
        "Pasta=dados, 2024",
    };
    const struct
    {
        const char* what;
        QByteArray before; // empty: no ini yet
    } cases[] = {
        {"no ini yet", {}},
        {"no [Banco] section", QByteArray(others[0]) + "\n" + others[1] + "\n" + others[2] + "\n" + others[3] + "\n"},
        {"[Banco] without Senha", QByteArray(others[0]) + "\n" + others[1] + "\n" + others[2] + "\n" + others[3] + "\n\n"
                                      + others[4] + "\n" + others[5] + "\n\n[Depois]\nX=1\n"},
        {"empty Senha", QByteArray(others[4]) + "\nSenha=\n" + others[5] + "\n" + others[1] + "\n" + others[2] + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString ini = dir.file(QStringLiteral("ostrel.ini"));
        if (!c.before.isEmpty()) {
            writeBytes(ini, c.before);
            // Starting from a file others may read, the 0600 expected later shows that storing
            // also tightens an ini that already existed.
            ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0644), 0);
        }
        DatabaseSettings s = DatabaseSettings::load(dir.path());
        QString first;
        {
            const OpenUmask open; // whatever the session allows, the ini is the owner's only
            s.storeNewPassword();
            // Kept to show that the second call makes a different password instead of returning
            // the first.
            first = s.password;
            s.storeNewPassword(); // replaces the one just stored
        }

        EXPECT_EQ(s.password.size(), 32);
        EXPECT_NE(s.password, first);
        EXPECT_EQ(unixMode(ini), 0600u);
        // Hidden entries are listed too, so a temporary file left by the write would be seen.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("ostrel.ini")});
        const DatabaseSettings reloaded = DatabaseSettings::load(dir.path());
        EXPECT_EQ(reloaded.password, s.password);

        const QList<QByteArray> after = bytesOf(ini).split('\n');
        // Exactly one line after two calls: the second password took the place of the first and
        // was not added below it.
        EXPECT_EQ(after.count("Senha=" + s.password.toLatin1()), 1);
        // Splitting a text that ends in a newline yields a last empty element, so the new file
        // must hold an empty piece as well. For the case without an ini that is the only element
        // looked for.
        for (const QByteArray& line : c.before.split('\n')) {
            // The empty Senha line is the one line allowed to go, because the password fills it.
            if (line != "Senha=") {
                EXPECT_TRUE(after.contains(line)) << line.toStdString();
            }
        }
        // The comma in "dados, 2024" must survive the rewrite as part of one folder name. The
        // other cases have no Pasta to compare.
        if (c.before.contains("[Banco]")) {
            EXPECT_EQ(reloaded.folder, dir.file(QStringLiteral("dados, 2024")));
        }
    }
}

// The fallback is returned for a missing file, section or key, and also for a key whose value is
// empty.
TEST(Settings, ReadSettingFindsAKeyOfAnySectionOrFallsBack)
{
    TempDir dir;
    const QString ini = dir.file(QStringLiteral("ostrel.ini"));
    EXPECT_EQ(os::readSetting(ini, QStringLiteral("Fabricante"), QStringLiteral("Site"), QStringLiteral("padrão")),
              QStringLiteral("padrão")); // no file
    // The section and key are in lower case here and asked for with capitals below, so names match
    // regardless of case. The value keeps its semicolon and its second equals sign.
    writeBytes(ini, "[Banco]\nSenha=x\n[fabricante]\nsite = https://loja.example/a;b?c=1\nNome=\n");
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    // Senha does exist in this ini, but under [Banco]; asking for it in Fabricante must not find
    // it.
    for (const Case& c : {Case{"Fabricante", "Site", "https://loja.example/a;b?c=1"}, Case{"Fabricante", "Nome", "padrão"},
                          Case{"Fabricante", "Senha", "padrão"}, Case{"Outra", "Site", "padrão"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(os::readSetting(ini, QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("padrão")),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace

// An installed program cannot write its own folder: its settings and data go
// to the user's data folder, unless an ostrel.ini beside it keeps them there
// or the environment names the folder. A program outside an installed
// layout (a build folder) keeps them beside itself.
TEST(Settings, AnInstalledProgramKeepsItsDataInTheUsersFolder)
{
    ScopedEnv passwordEnv("OSTREL_DB_PASSWORD", std::nullopt);
    TempDir dir;
    // Must be set before writableLocation is asked, which takes the user's data folder from this
    // variable. It also keeps the test out of the real home folder.
    ScopedEnv dataHome("XDG_DATA_HOME", dir.file(QStringLiteral("home/.local/share")).toUtf8());
    const QString bin = dir.file(QStringLiteral("usr/bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("usr/share/metainfo"))));
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Stops the test if the redirection did not work, before storeNewPassword could write into
    // somebody's real settings.
    ASSERT_TRUE(user.startsWith(dir.file(QStringLiteral("home/.local/share/"))));

    {
        ScopedEnv folderEnv("OSTREL_DATA_DIR", std::nullopt);
        EXPECT_FALSE(DatabaseSettings::isInstalled(bin));
        EXPECT_EQ(DatabaseSettings::load(bin).folder, bin); // no marker: as a build folder
    }
    // The marker file under share/metainfo, beside the bin folder, is all that changes between the
    // two isInstalled answers.
    writeBytes(dir.file(QStringLiteral("usr/share/metainfo/")) + QLatin1String(DatabaseSettings::InstalledMarker), "<component/>");
    EXPECT_TRUE(DatabaseSettings::isInstalled(bin));
    {
        ScopedEnv folderEnv("OSTREL_DATA_DIR", std::nullopt);
        DatabaseSettings s = DatabaseSettings::load(bin);
        EXPECT_EQ(s.folder, user);
        EXPECT_EQ(s.iniPath, user + QStringLiteral("/ostrel.ini"));
        s.storeNewPassword(); // creates the user's folder
        EXPECT_EQ(unixMode(s.iniPath), 0600u);
        EXPECT_EQ(DatabaseSettings::load(bin).password, s.password);
    }
    {
        ScopedEnv folderEnv("OSTREL_DATA_DIR", QByteArray("/srv/loja"));
        const DatabaseSettings s = DatabaseSettings::load(bin);
        // The variable moves only the data; the ini is still looked for in the user's folder.
        EXPECT_EQ(s.folder, QStringLiteral("/srv/loja"));
        EXPECT_EQ(s.iniPath, user + QStringLiteral("/ostrel.ini"));
    }
    {
        ScopedEnv folderEnv("OSTREL_DATA_DIR", std::nullopt);
        // The user's folder already holds an ini from the first installed case, yet the one beside
        // the program wins, and its relative Pasta is resolved against bin.
        writeBytes(bin + QStringLiteral("/ostrel.ini"), "[Banco]\nPasta=dados\n");
        const DatabaseSettings s = DatabaseSettings::load(bin);
        EXPECT_EQ(s.folder, bin + QStringLiteral("/dados"));
        EXPECT_EQ(s.iniPath, bin + QStringLiteral("/ostrel.ini"));
    }
}
