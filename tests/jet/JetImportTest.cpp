#include "JetFixtures.h"

#include "data/JetImport.h"
#include "data/Schema.h"
#include "platform/db/engine/Connection.h"
#include "shell/JetStart.h"
#include "support/Files.h"
#include "support/Pdf.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256);
}

os::DatabaseSettings settingsIn(const TempDir& dir)
{
    os::DatabaseSettings s;
    s.folder = dir.file(u"nova loja"_s);
    s.iniPath = dir.file(u"ostrel.ini"_s);
    s.password = u"senha 'nova' \"açúcar\""_s;
    return s;
}

// The time zone of the process, for one scope.
struct TimeZone
{
    QByteArray previous = qgetenv("TZ");
    bool had = qEnvironmentVariableIsSet("TZ");
    explicit TimeZone(const char* zone)
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZone()
    {
        if (had)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
        ::tzset();
    }
};

const data::schema::Table* schemaTable(const QString& name)
{
    for (const data::schema::Table& t : data::schema::tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

// Every row and column the generator wrote, against the new database:
// keys, integers, money in ten-thousandths, doubles bit for bit, dates as
// text, yes/no as 0/1, NULL apart from an empty text.
void expectEveryValue(db::Connection& c)
{
    ASSERT_FALSE(jetfixtures::shop().isEmpty());
    for (const auto& [name, expected] : jetfixtures::shop()) {
        SCOPED_TRACE(name.toStdString());
        const data::schema::Table* table = schemaTable(name);
        if (!table) {
            EXPECT_FALSE(c.hasTable(name)); // a table the program does not know is left out
            continue;
        }
        QStringList columns;
        QList<int> at;
        for (int i = 0; i < expected.columns.size(); ++i)
            if (std::any_of(table->columns.begin(), table->columns.end(),
                            [&](const data::schema::Column& k) { return k.name == expected.columns[i]; })) {
                columns << expected.columns[i];
                at << i;
            }
        db::Statement st = c.prepare(u"SELECT %1 FROM %2 ORDER BY %3"_s.arg(columns.join(u", "_s), name, columns[0]), false);
        for (const QJsonArray& row : expected.rows) {
            ASSERT_TRUE(st.step());
            const std::string key = row[0].toString().toStdString();
            for (int c2 = 0; c2 < columns.size(); ++c2) {
                const jetfixtures::Expected want = jetfixtures::expected(row[at[c2]]);
                const std::string where = key + " " + columns[c2].toStdString();
                switch (want.kind) {
                case 'n': EXPECT_TRUE(st.isNull(c2)) << where; break;
                case 'i':
                case 'm': ASSERT_FALSE(st.isNull(c2)) << where; EXPECT_EQ(st.intAt(c2), want.integer()) << where; break;
                case 'f': ASSERT_FALSE(st.isNull(c2)) << where; EXPECT_EQ(jetfixtures::bitsOf(st.realAt(c2)), want.bits()) << where; break;
                case 'd':
                case 't': ASSERT_FALSE(st.isNull(c2)) << where; EXPECT_EQ(st.textAt(c2), want.text) << where; break;
                }
            }
        }
        EXPECT_FALSE(st.step()) << "more rows than written";
    }
    // The table this program added starts empty.
    EXPECT_EQ(c.scalar(u"SELECT COUNT(*) FROM CaixaExclusao"_s).toInt(), 0);
}

// The next numbers go on past the highest the old file ever gave, its
// deleted rows included.
void expectNumberingGoesOn(db::Connection& c)
{
    c.exec(u"INSERT INTO Produtos (Nome) VALUES ('Novo')"_s);
    EXPECT_EQ(c.scalar(u"SELECT MAX(Reg) FROM Produtos"_s).toInt(), 30011);
    c.exec(u"INSERT INTO Clientes (Nome) VALUES ('Novo')"_s);
    EXPECT_EQ(c.scalar(u"SELECT MAX(Cod) FROM Clientes"_s).toInt(), 1000006);
    c.exec(u"INSERT INTO Caixa (Historico) VALUES ('Novo')"_s);
    EXPECT_EQ(c.scalar(u"SELECT MAX(Cod) FROM Caixa"_s).toInt(), 8);
}

// What is left in a folder after a refused import: nothing but what was
// there.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(JetImport, ImportsEveryRowAndColumnWithItsKeyWhateverTheTimeZone)
{
    // Dates carry no time zone: nights that a zone skips or repeats
    // (2018-11-04 00:30 in São Paulo, 2026-03-29 02:30 in Berlin) import as
    // written.
    for (const char* zone : {"UTC", "America/Sao_Paulo", "Europe/Berlin"}) {
        SCOPED_TRACE(zone);
        TimeZone tz(zone);
        TempDir dir;
        os::DatabaseSettings settings = settingsIn(dir);
        const QString old = jetfixtures::path(u"loja.mdb"_s);
        const QByteArray before = digest(old);
        QString output;
        QTextStream out(&output);
        ASSERT_EQ(importJetCommand(settings, old, out), 0) << output.toStdString();
        EXPECT_EQ(digest(old), before);
        EXPECT_EQ(unixMode(settings.databasePath()), 0600u);
        EXPECT_EQ(filesIn(settings.folder), QStringList{u"bd_Ostrel.mdb"_s});
        // The summary names what was not imported.
        EXPECT_TRUE(output.contains(u"Produtos: 4 linhas. Não importada a coluna CodBarras"_s)) << output.toStdString();
        EXPECT_TRUE(output.contains(u"Não importada a tabela Backup_Log"_s)) << output.toStdString();
        EXPECT_TRUE(output.contains(u"CaixaExclusao: não existe no arquivo antigo; começa vazia."_s)) << output.toStdString();

        db::Connection c;
        c.open(settings.databasePath(), settings.password, data::schema::isShopDatabase);
        EXPECT_EQ(c.scalar(u"PRAGMA integrity_check"_s).toText(), u"ok"_s);
        expectEveryValue(c);
        expectNumberingGoesOn(c);
    }
}

// The new database's key is the shop's to choose: without one the import
// refuses and writes nothing (the command and the program ask for it).
TEST(JetImport, WithoutAPasswordNothingIsWritten)
{
    TempDir dir;
    os::DatabaseSettings settings = settingsIn(dir);
    settings.password.clear();
    QString output;
    QTextStream out(&output);
    EXPECT_EQ(importJetCommand(settings, jetfixtures::path(u"loja.mdb"_s), out), 1);
    EXPECT_TRUE(output.trimmed().endsWith(u"Nada foi gravado."_s)) << output.toStdString();
    EXPECT_FALSE(QFile::exists(settings.databasePath()));
}

// Each refusal names the file and the reason, ends with "Nada foi
// gravado.", exits 1 and leaves no database, nor any file, behind.
TEST(JetImport, RefusalsWriteNothing)
{
    TempDir dir;
    const QByteArray whole = bytesOf(jetfixtures::path(u"loja.mdb"_s));
    const QString inPage = dir.file(u"cortado no meio.mdb"_s);
    writeBytes(inPage, whole.left(whole.size() - 100));
    const QString atPage = dir.file(u"cortado.mdb"_s);
    writeBytes(atPage, whole.left(whole.size() / 4096 / 2 * 4096));
    const struct {
        QString file;
        QStringList said;
    } cases[] = {
        {dir.file(u"não existe.mdb"_s), {u"não foi encontrado"_s}},
        {inPage, {u"cortado"_s}},
        {atPage, {}},
        {jetfixtures::path(u"antiga-sem-tarefas.mdb"_s), {u"faltam as tabelas Tarefas."_s}},
        {jetfixtures::path(u"unidade-larga.mdb"_s), {u"coluna Unid da tabela Produtos (Reg 1)"_s, u"10 caracteres"_s}},
        {jetfixtures::path(u"access/test2V2000.mdb"_s), {u"não é um banco de dados do programa anterior"_s, u"Produtos"_s}},
        {jetfixtures::path(u"access/fixedNumericTestV2000.mdb"_s), {u"não é um banco de dados do programa anterior"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        TempDir target;
        os::DatabaseSettings settings = settingsIn(target);
        const QByteArray before = bytesOf(c.file);
        QString output;
        QTextStream out(&output);
        EXPECT_EQ(importJetCommand(settings, c.file, out), 1);
        EXPECT_TRUE(output.trimmed().endsWith(u"Nada foi gravado."_s)) << output.toStdString();
        EXPECT_TRUE(output.contains(QDir::toNativeSeparators(c.file))) << output.toStdString();
        for (const QString& s : c.said)
            EXPECT_TRUE(output.contains(s)) << output.toStdString();
        EXPECT_TRUE(filesIn(settings.folder).isEmpty()) << filesIn(settings.folder).join(u' ').toStdString();
        EXPECT_EQ(bytesOf(c.file), before);
    }
}

// The old file at the new database's own path is not taken for it.
TEST(JetImport, RefusesTheOldFileAtTheNewDatabasesPath)
{
    TempDir dir;
    os::DatabaseSettings settings = settingsIn(dir);
    QDir().mkpath(settings.folder);
    const QByteArray old = bytesOf(jetfixtures::path(u"loja.mdb"_s));
    writeBytes(settings.databasePath(), old);
    QString output;
    QTextStream out(&output);
    EXPECT_EQ(importJetCommand(settings, settings.databasePath(), out), 1);
    EXPECT_TRUE(output.contains(u"está no lugar do banco de dados novo"_s)) << output.toStdString();
    EXPECT_EQ(bytesOf(settings.databasePath()), old);
}

// A second import over the database it made is refused; the database stays
// as it was.
TEST(JetImport, NeverOverAnExistingDatabase)
{
    TempDir dir;
    os::DatabaseSettings settings = settingsIn(dir);
    QString output;
    QTextStream out(&output);
    ASSERT_EQ(importJetCommand(settings, jetfixtures::path(u"loja.mdb"_s), out), 0) << output.toStdString();
    const QByteArray made = bytesOf(settings.databasePath());
    output.clear();
    EXPECT_EQ(importJetCommand(settings, jetfixtures::path(u"loja.mdb"_s), out), 1);
    EXPECT_TRUE(output.contains(u"já existe"_s)) << output.toStdString();
    EXPECT_TRUE(output.trimmed().endsWith(u"Nada foi gravado."_s));
    EXPECT_EQ(bytesOf(settings.databasePath()), made);
    EXPECT_EQ(filesIn(settings.folder), QStringList{u"bd_Ostrel.mdb"_s});
}

// The command itself, as a shop runs it: the exit codes, and the contact
// list printed from the new database.
TEST(JetImport, TheCommandImportsAndThenPrintsTheShopsContacts)
{
    TempDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"OSTREL_DB_HOST", "OSTREL_DB_PORT", "OSTREL_DB_NAME", "OSTREL_DB_USER", "OSTREL_DB_SSLMODE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(u"OSTREL_DATA_DIR"_s, dir.file(u"dados"_s));
    environment.insert(u"OSTREL_DB_PASSWORD"_s, u"senha da loja"_s);
    const auto run = [&](const QStringList& arguments, QString* said = nullptr) {
        QProcess ostrel;
        ostrel.setProcessEnvironment(environment);
        ostrel.start(QString::fromUtf8(OSTREL_PROGRAM), arguments);
        EXPECT_TRUE(ostrel.waitForFinished(120000));
        if (said)
            *said = QString::fromUtf8(ostrel.readAllStandardOutput() + ostrel.readAllStandardError());
        return ostrel.exitCode();
    };
    QString said;
    EXPECT_EQ(run({u"--import-jet"_s, jetfixtures::path(u"access/test2V2000.mdb"_s)}, &said), 1);
    EXPECT_TRUE(said.contains(u"Nada foi gravado."_s)) << said.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file(u"dados/bd_Ostrel.mdb"_s)));
    ASSERT_EQ(run({u"--import-jet"_s, jetfixtures::path(u"loja.mdb"_s)}, &said), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(u"Importação concluída"_s)) << said.toStdString();
    EXPECT_EQ(run({u"--import-jet"_s, jetfixtures::path(u"loja.mdb"_s)}), 1);
    const QString pdf = dir.file(u"contatos.pdf"_s);
    ASSERT_EQ(run({u"--print-contacts"_s, u"--pdf"_s, pdf}, &said), 0) << said.toStdString();
    const QString list = pdfText(pdf);
    EXPECT_TRUE(list.contains(u"Gráfica Três Irmãos"_s)) << list.toStdString();
    EXPECT_TRUE(list.contains(u"Mercearia Boa Esperança Ltda."_s)) << list.toStdString();
}

// With a server set, the import fills its empty database, and refuses one
// that holds tables.
TEST(JetImport, IntoAnEmptyServerDatabase)
{
    if (!testserver::enabled())
        GTEST_SKIP() << "no test server (OSTREL_TEST_SERVER=1, OSTREL_DB_HOST...)";
    TempDir dir;
    testserver::Database server;
    os::DatabaseSettings settings = settingsIn(dir);
    settings.server = server.settings();
    QString output;
    QTextStream out(&output);
    ASSERT_EQ(importJetCommand(settings, jetfixtures::path(u"loja.mdb"_s), out), 0) << output.toStdString();
    EXPECT_FALSE(QFile::exists(settings.databasePath()));
    {
        db::Connection c;
        c.openServer(settings.server);
        expectEveryValue(c);
        expectNumberingGoesOn(c);
    }
    output.clear();
    EXPECT_EQ(importJetCommand(settings, jetfixtures::path(u"loja.mdb"_s), out), 1);
    EXPECT_TRUE(output.contains(u"não está vazio"_s)) << output.toStdString();
    EXPECT_TRUE(output.trimmed().endsWith(u"Nada foi gravado."_s));
}

} // namespace
