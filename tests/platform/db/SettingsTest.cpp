/*
 * Checks where the database folder and password come from, how a generated password is written
 * back, and how a single ini value is looked up, using real files in temporary folders.
 * Environment variables outrank the ini, so the tests that load settings first fix both variables
 * through a scoped guard, then write the ini, and load last. The store test loads a second time
 * from disk, which shows that the password reached the file and not just the object.
 */
#include "platform/db/Settings.h"
#include "support/TempDir.h"
#include "support/Printers.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

using db::DatabaseSettings;

namespace {

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::optional<QByteArray>& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        // An empty value and nullopt differ: the first leaves the variable set but empty, the
        // second removes it. The load cases use both.
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (wasSet_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; string literals do.
    const char* name_;
    // qgetenv gives an empty array for an unset variable and for an empty one, so this flag is
    // what lets the destructor tell them apart.
    bool wasSet_;
    QByteArray previous_;
};

// Stands in the expected folders for a path that is known only once the temporary folder exists.
const char* const Program = "{programa}";

TEST(Settings, LoadReadsTheIniAndTheEnvironmentOverridesIt)
{
    // Each row pairs an ini and two variables with the expected result. In the Windows row a byte
    // order mark, CRLF ends, other letter case and blanks around the value are all passed over: "
    // senha = com brancos  " gives "com brancos".
    const struct
    {
        const char* what;
        const char* ini; // nullptr: no ostrel.ini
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
        TempDir dir;
        const QString program = dir.file(QStringLiteral("programa"));
        ASSERT_TRUE(QDir().mkpath(program));
        if (c.ini)
            writeBytes(program + QStringLiteral("/ostrel.ini"), c.ini);
        // Set for every row, even to nullopt, so that variables of the session running the tests
        // cannot decide the result.
        ScopedEnv folderEnv("OSTREL_DATA_DIR", c.envFolder);
        ScopedEnv passwordEnv("OSTREL_DB_PASSWORD", c.envPassword);

        const DatabaseSettings s = DatabaseSettings::load(program);
        // "{programa}/dados da loja" becomes that folder under the temporary program folder; an
        // absolute path such as "/dados" holds no placeholder and stays as it is.
        const QString folder = QString::fromUtf8(c.folder).replace(QLatin1String(Program), program);
        EXPECT_EQ(s.folder, folder);
        EXPECT_EQ(s.password, QString::fromUtf8(c.password));
        EXPECT_EQ(s.iniPath, program + QStringLiteral("/ostrel.ini"));
        EXPECT_EQ(s.databasePath(), folder + QStringLiteral("/bd_Ostrel.mdb"));
    }
}

TEST(Settings, StoreNewPasswordKeepsTheRestOfTheIniAndHidesIt)
{
    // With a password in the environment, the reload below would return that one instead of the
    // one stored in the ini.
    ScopedEnv folderEnv("OSTREL_DATA_DIR", std::nullopt);
    ScopedEnv passwordEnv("OSTREL_DB_PASSWORD", std::nullopt);
    // Lines that must survive byte for byte, with semicolons, backslashes, a comma and accented
    // letters that a parse and rewrite could alter.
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
            // Starts readable by everyone, so the 0600 check below also proves that an existing
            // file is tightened, not just a new one.
            ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0644), 0);
        }
        DatabaseSettings s = DatabaseSettings::load(dir.path());
        QString first;
        {
            const OpenUmask open; // whatever the session allows, the ini is the owner's only
            s.storeNewPassword();
            first = s.password;
            s.storeNewPassword(); // replaces the one just stored
        }

        EXPECT_EQ(s.password.size(), 32);
        EXPECT_NE(s.password, first);
        EXPECT_EQ(unixMode(ini), 0600u);
        // Hidden entries are listed too, so a temporary file left beside the ini would fail here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("ostrel.ini")});
        const DatabaseSettings reloaded = DatabaseSettings::load(dir.path());
        EXPECT_EQ(reloaded.password, s.password);

        const QList<QByteArray> after = bytesOf(ini).split('\n');
        // Exactly one such line, though two passwords were stored.
        EXPECT_EQ(after.count("Senha=" + s.password.toLatin1()), 1);
        for (const QByteArray& line : c.before.split('\n')) {
            // This line alone may vanish, since the password takes its place.
            if (line != "Senha=") {
                EXPECT_TRUE(after.contains(line)) << line.toStdString();
            }
        }
        // The cases with this section also carry Pasta, whose value must come back whole, comma
        // included.
        if (c.before.contains("[Banco]")) {
            EXPECT_EQ(reloaded.folder, dir.file(QStringLiteral("dados, 2024")));
        }
    }
}

TEST(Settings, ReadSettingFindsAKeyOfAnySectionOrFallsBack)
{
    TempDir dir;
    const QString ini = dir.file(QStringLiteral("ostrel.ini"));
    // Has to run before the ini is written, as it covers the missing file.
    EXPECT_EQ(db::readSetting(ini, QStringLiteral("Fabricante"), QStringLiteral("Site"), QStringLiteral("padrão")),
              QStringLiteral("padrão")); // no file
    writeBytes(ini, "[Banco]\nSenha=x\n[fabricante]\nsite = https://loja.example/a;b?c=1\nNome=\n");
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    };
    // Section and key match whatever their case. The fallback answers for an empty value (Nome), a
    // key that exists only in another section (Senha) and an absent section (Outra).
    for (const Case& c : {Case{"Fabricante", "Site", "https://loja.example/a;b?c=1"}, Case{"Fabricante", "Nome", "padrão"},
                          Case{"Fabricante", "Senha", "padrão"}, Case{"Outra", "Site", "padrão"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(db::readSetting(ini, QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("padrão")),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace
