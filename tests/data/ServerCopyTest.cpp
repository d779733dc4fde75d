// The copy of a shop's file into an empty database: every row and key, the
// numbering continued, the check of counts and money sums, the refusals;
// the file is only read. The copy goes to the test server when one is
// configured (scripts/test-server), and into a new file, which the copy
// speaks to through the same connection, always.
#include "data/NewDatabase.h"
#include "data/Schema.h"
#include "data/ServerCopy.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/values/Errors.h"
#include "support/Printers.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Password = u"senha da loja"_s;

// Comparing hashes taken before and after shows that not one byte of a file changed, which
// comparing rows could not. A file that does not open is recorded as a failure, and the hash is
// then that of empty content.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every row of every table, columns joined by '|', in key order.
QStringList dumpAll(db::Connection& c)
{
    // Tables are taken from the schema's list and not from the connection, so the dumps of two
    // databases come in the same order and can be compared line by line.
    QStringList rows;
    for (const data::schema::Table& table : data::schema::tables()) {
        // The key is the first column of each table, so ordering by column 1 makes the row order
        // independent of how the database stores the rows.
        db::Statement st = c.prepare(u"SELECT * FROM \"%1\" ORDER BY 1"_s.arg(table.name), false);
        while (st.step()) {
            QStringList values{table.name};
            for (int i = 0; i < st.columnCount(); ++i) {
                const db::Value v = st.valueAt(i);
                // 17 significant digits are enough to tell any two doubles apart, so a fraction
                // changed in its last bit shows. Null is written as a word to keep it distinct
                // from an empty text: products 5 and 7 differ in just this way in Fornecedor.
                values << (v.isNull() ? u"NULL"_s : v.isText() ? v.toText() : v.isReal() ? QString::number(v.toReal(), 'g', 17)
                                                                                         : QString::number(v.toInt()));
            }
            rows << values.join(u'|');
        }
    }
    return rows;
}

// Gives each test its own source file holding the starting rows and the awkward ones below,
// together with the hash it must still have at the end. Tests that alter the file first have to
// take the hash again.
class ServerCopyTest : public ::testing::Test
{
protected:
    ServerCopyTest()
    {
        data::createDatabase(filePath, Password);
        db::Connection c;
        c.open(filePath, Password);
        // Rows with every kind of column: keys with gaps, negative and large
        // money, fractions, dates, booleans, accents and quotes, nulls, a memo.
        c.exec(u"INSERT INTO Produtos (Reg, Cod, CdTipo, Nome, Unid, QtdEstoque, VrVenda, VrMinimo, VrTotal, DataUltCp, "
               "CdFornecedor, EstoqMin, Ativo, Fornecedor) VALUES "
               "(3, 1001, 2, 'Açúcar \"Cristal\" 1kg', 'KG', 12.375, 45900, 39900, 5680125, '2026-11-30 00:00:00', 4, 0, 1, 'D''Ávila'), "
               "(5, 1002, 65535, 'água sanitária', 'UN', -2.5, 9223372036854775, -10000, 0, NULL, -32768, 1, 0, NULL), "
               "(7, NULL, NULL, 'Zebra de pelúcia', NULL, NULL, NULL, NULL, NULL, '2026-02-28 23:59:59', NULL, 0, 1, '')"_s);
        // The highest product number the file gave is gone: the next is 8.
        c.exec(u"INSERT INTO Produtos (Reg, Nome, Ativo) VALUES (8, 'Removido', 1)"_s);
        // The key 8 stays counted after the row is gone, so the largest key present is 7 while the
        // file's counter stands at 8. The numbering tests rely on this gap.
        c.exec(u"DELETE FROM Produtos WHERE Reg = 8"_s);
        c.exec(u"INSERT INTO Contatos (Cod, Nome, Obs, DataCadastro) VALUES (2, 'Fornecedor Ômega', "
               "'Linha um\nLinha dois — ações', '2026-12-01 08:15:00')"_s);
        c.exec(u"INSERT INTO Caixa (Cod, Data, Historico, CdTipo, Credito, Debito, Saldo, Ok) VALUES "
               "(1, '2026-12-01 00:00:00', 'Venda', 2, 125050, 0, 125050, 1), "
               "(2, '2026-12-01 00:00:00', 'Pagamento', 3, 0, 33333, 91717, 0)"_s);
        // Closed before the hash is taken, so that the hash is of the finished file and no
        // connection still has it open.
        c.close();
        fileBytes = fileHash(filePath);
    }

    // A new file made by the copy (the way a server database is filled).
    void copyInto(const QString& target, QStringList* progress = nullptr)
    {
        db::Connection file;
        file.open(filePath, Password, data::schema::isShopDatabase);
        // The copy runs inside the callback that fills the new database, so an error thrown by
        // run() passes out through create(), and the caller gets no half-filled file.
        db::Connection::create(target, Password, [&](db::Connection& into) {
            data::ServerCopy copy(file, into, [&](const QString& line) {
                if (progress)
                    *progress << line;
            });
            copy.run();
        });
    }

    // Must stay declared before filePath, whose initializer uses it: members are initialized in
    // the order of their declaration.
    TempDir dir;
    const QString filePath = dir.file(u"bd_Ostrel.mdb"_s);
    QByteArray fileBytes;
};

TEST_F(ServerCopyTest, CopiesEveryRowWithItsKeysAndContinuesTheNumbering)
{
    const QString target = dir.file(u"copia.mdb"_s);
    QStringList progress;
    copyInto(target, &progress);
    // Checked before the file is opened again for the comparison, so a difference here can only
    // come from the copy itself.
    EXPECT_EQ(fileHash(filePath), fileBytes) << "the file was written";
    // Three rows, since the fourth product was removed before the copy.
    EXPECT_TRUE(progress.contains(u"Produtos: 3 linhas copiadas."_s)) << progress.join(u'\n').toStdString();

    db::Connection file, copy;
    file.open(filePath, Password);
    copy.open(target, Password);
    const QStringList rows = dumpAll(file);
    EXPECT_GT(rows.size(), 30); // the starting rows with those above
    EXPECT_EQ(dumpAll(copy), rows);
    // The same figures the copy uses for its own check, row counts and money sums for each table,
    // compared here from outside.
    EXPECT_EQ(data::tableFigures(copy), data::tableFigures(file));

    // New rows continue each table's numbering, past the products' removed 8.
    copy.exec(u"INSERT INTO Produtos (Nome, Ativo) VALUES ('Novo', 1)"_s);
    // 8 was given and removed, so the next is 9. A copy that went on from the largest key present,
    // 7, would give 8 a second time.
    EXPECT_EQ(copy.lastInsertId(), 9);
    copy.exec(u"INSERT INTO Caixa (Historico) VALUES ('Novo')"_s);
    // Caixa holds 1 and 2 with nothing removed, so here the largest key and the counter agree.
    EXPECT_EQ(copy.lastInsertId(), 3);
    file.close();
    EXPECT_EQ(fileHash(filePath), fileBytes);
}

// The same checks as for a file target, run against the test server, with the closing report, the
// row count and the refusal of a second copy added. Skipped when no server is configured.
TEST_F(ServerCopyTest, CopiesEveryRowToTheServerWithItsKeysAndContinuesTheNumbering)
{
    if (!testserver::enabled())
        GTEST_SKIP() << "no test server (scripts/test-server)";
    testserver::Database database;
    db::Connection file, server;
    file.open(filePath, Password, data::schema::isShopDatabase);
    server.openServer(database.settings());
    QStringList progress;
    data::ServerCopy copy(file, server, [&](const QString& line) { progress << line; });
    copy.run();
    // The report of the final check must be the last line, so nothing may be announced after it.
    EXPECT_EQ(progress.last(),
              u"Conferência: as %1 tabelas têm no servidor as mesmas linhas e as mesmas somas de valores que no arquivo."_s.arg(
                  data::schema::tables().size()));
    const QStringList rows = dumpAll(file);
    EXPECT_EQ(dumpAll(server), rows);
    EXPECT_EQ(data::tableFigures(server), data::tableFigures(file));
    // The dump has one line for each row, so its size is the number of rows the copy should have
    // counted.
    EXPECT_EQ(copy.rowsCopied(), rows.size());

    // The inserts come after the comparisons, because they make the server differ from the file.
    server.exec(u"INSERT INTO Produtos (Nome, Ativo) VALUES ('Novo', 1)"_s);
    EXPECT_EQ(server.lastInsertId(), 9);
    server.exec(u"INSERT INTO Caixa (Historico) VALUES ('Novo')"_s);
    EXPECT_EQ(server.lastInsertId(), 3);
    // A table the file had no rows in starts at 1.
    server.exec(u"INSERT INTO Tarefas (Data, Descricao) VALUES ('2026-12-02 00:00:00', 'Nova')"_s);
    EXPECT_EQ(server.lastInsertId(), 1);

    // Now that it holds the shop, a second copy is refused.
    const qint64 products = server.scalar(u"SELECT COUNT(*) FROM Produtos"_s).toInt();
    // Written as try and catch because the message is checked too. ADD_FAILURE does not throw, so
    // the checks after the block still run if the copy is wrongly accepted.
    try {
        data::ServerCopy(file, server).run();
        ADD_FAILURE() << "copied twice";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith(u"O banco de dados do servidor não está vazio"_s)) << e.message().toStdString();
    }
    // Still the three copied products and the new one: the refused copy neither added nor removed
    // rows.
    EXPECT_EQ(server.scalar(u"SELECT COUNT(*) FROM Produtos"_s).toInt(), products);
    file.close();
    EXPECT_EQ(fileHash(filePath), fileBytes);
}

// A money cell the file holds as a fraction of a ten-thousandth (written by
// hand, say) has no place in the server's whole numbers: the copy stops,
// says where, and nothing stays on the server.
TEST_F(ServerCopyTest, OnTheServerAValueItCannotTakeStopsTheCopyAndLeavesNothing)
{
    if (!testserver::enabled())
        GTEST_SKIP() << "no test server (scripts/test-server)";
    {
        db::Connection c;
        c.open(filePath, Password);
        // SQLite's integer affinity converts a number only when nothing is lost, so 45900.5 stays
        // in the money column as a real.
        c.exec(u"UPDATE Produtos SET VrVenda = 45900.5 WHERE Reg = 3"_s);
    }
    // The file was changed on purpose, so the hash from the constructor no longer applies.
    fileBytes = fileHash(filePath);
    testserver::Database database;
    db::Connection file, server;
    file.open(filePath, Password, data::schema::isShopDatabase);
    server.openServer(database.settings());
    data::ServerCopy copy(file, server);
    try {
        copy.run();
        FAIL() << "a value the server cannot take was copied";
    } catch (const db::Error& e) {
        // The message has to name the table, show the offending value and end by saying that
        // nothing was written, so that the user can find the cell and correct it.
        EXPECT_TRUE(e.message().startsWith(u"Não foi possível copiar a tabela Produtos para o servidor:\n"_s))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"45900.5"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(u"Nada foi gravado no servidor."_s));
    }
    // Counts tables, not rows: even an empty table left behind would make the next attempt fail
    // the check for an empty database.
    EXPECT_EQ(server.scalar(u"SELECT count(*) FROM pg_tables WHERE schemaname = current_schema()"_s).toInt(), 0);
    file.close();
    EXPECT_EQ(fileHash(filePath), fileBytes);
}

// A table missing from the file is accepted and reported, unlike a table or column the program
// does not know, which stops the copy.
TEST_F(ServerCopyTest, ATableAddedSinceTheFileWasMadeComesEmpty)
{
    {
        db::Connection c;
        c.open(filePath, Password);
        c.exec(u"DROP TABLE CaixaExclusao"_s);
    }
    // Taken again after the table was dropped, so the later comparison measures the copy alone.
    fileBytes = fileHash(filePath);
    const QString target = dir.file(u"copia.mdb"_s);
    QStringList progress;
    copyInto(target, &progress);
    EXPECT_TRUE(progress.contains(u"CaixaExclusao: não existe no arquivo; fica vazia no servidor."_s));
    EXPECT_EQ(fileHash(filePath), fileBytes);
    db::Connection copy;
    copy.open(target, Password);
    // The table is created from the schema even though the file has none, and the others are still
    // copied.
    EXPECT_TRUE(copy.hasTable(u"CaixaExclusao"_s));
    EXPECT_EQ(copy.scalar(u"SELECT COUNT(*) FROM Produtos"_s).toInt(), 3);
}

// The target is a newly created shop database, so it already has its tables and starting rows.
// That alone must be enough for a refusal, although it holds no products.
TEST_F(ServerCopyTest, RefusesADatabaseThatHoldsTablesAndWritesNothing)
{
    const QString target = dir.file(u"ocupado.mdb"_s);
    data::createDatabase(target, Password);
    const QByteArray targetBytes = fileHash(target);
    db::Connection file, into;
    file.open(filePath, Password);
    into.open(target, Password);
    const qint64 states = into.scalar(u"SELECT COUNT(*) FROM Estado"_s).toInt();
    data::ServerCopy copy(file, into);
    try {
        copy.run();
        FAIL() << "copied into a database with tables";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith(u"O banco de dados do servidor não está vazio"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(u"Nada foi gravado no servidor."_s));
    }
    // The states are neither doubled nor cleared, and none of the file's three products arrived.
    EXPECT_EQ(into.scalar(u"SELECT COUNT(*) FROM Estado"_s).toInt(), states);
    EXPECT_EQ(into.scalar(u"SELECT COUNT(*) FROM Produtos"_s).toInt(), 0);
    // Both connections are closed before the files are hashed, so the hashes are of files at rest.
    into.close();
    file.close();
    EXPECT_EQ(fileHash(target), targetBytes);
    EXPECT_EQ(fileHash(filePath), fileBytes);
}

TEST_F(ServerCopyTest, RefusesAFileWithATableOrColumnItDoesNotKnow)
{
    const struct {
        const char* statement;
        const char* message;
    } cases[] = {
        {"CREATE TABLE Extra (Cod INTEGER)", "O arquivo tem tabelas que este programa não conhece (Extra)"},
        {"ALTER TABLE Clientes ADD COLUMN Apelido VARCHAR(20)", "A coluna Apelido da tabela Clientes do arquivo"},
    };
    // Each case alters its own copy of the file in its own folder, so the first change is not
    // there when the second is tried and the fixture's file stays as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        TempDir other;
        const QString path = other.file(u"bd_Ostrel.mdb"_s);
        QFile::copy(filePath, path);
        {
            db::Connection file;
            file.open(path, Password);
            file.exec(QString::fromUtf8(c.statement));
        }
        const QString target = other.file(u"copia.mdb"_s);
        db::Connection file;
        file.open(path, Password);
        try {
            // Run inside create() so that the refusal happens while the new file is being made;
            // the check below then shows that no file is left.
            db::Connection::create(target, Password, [&](db::Connection& into) { data::ServerCopy(file, into).run(); });
            ADD_FAILURE() << "copied";
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

// Needs no database: the comparison works on plain figures of table name, row count and money
// sums.
TEST(ServerCopyCheck, TellsEveryTableWhoseRowsOrMoneyDiffer)
{
    const QList<data::TableFigures> file = {
        {u"Caixa"_s, 10, {{u"Credito"_s, 125050}, {u"Debito"_s, 33333}}},
        {u"Pedido"_s, 4, {{u"VrToral"_s, 10000}}},
        {u"Estado"_s, 27, {}},
    };
    EXPECT_TRUE(data::figureDifferences(file, file).isEmpty());
    QList<data::TableFigures> server = file;
    // Three separate differences, one for each table: a sum off by one ten-thousandth, a row count
    // off by one, and a table missing from the server's list.
    server[0].moneySums[1].second = 33334;
    server[1].rows = 3;
    server.removeLast();
    // The lines follow the order of the file's list. Sums are shown in whole units with four
    // decimals, so 33333 reads 3,3333. Pedido's sum is unchanged, so only its row count is told.
    EXPECT_EQ(data::figureDifferences(file, server),
              (QStringList{u"Caixa.Debito: soma 3,3333 no arquivo, 3,3334 no servidor."_s,
                           u"Pedido: 4 linhas no arquivo, 3 no servidor."_s,
                           u"Estado: a tabela não foi conferida no servidor."_s}));
}

} // namespace
