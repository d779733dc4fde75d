/*
 * Runs the same SQL and dataset work on a SQLite file and on a PostgreSQL server and expects the
 * same answers from both, so that code above the connection need not know which one it has.
 * EngineTest takes the engine as its parameter: SetUp() puts a new shop database behind the
 * connection c, and the tests use c directly or through column(). The ServerDatabase tests stand
 * apart from that fixture, with connections of their own. They cover what only a server has:
 * filling an empty database, keeping out of one in use, and the texts of connection errors.
 */
#include "data/NewDatabase.h"
#include "data/Schema.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/LikePattern.h"
#include "support/ShopDatabase.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

using db::CellType;
using db::Connection;
using db::Value;

namespace {

enum class Engine { File, Server };

// The result becomes the last part of the test's name. GoogleTest needs it unique within the suite
// and made of letters, digits or underscores only.
std::string engineName(const ::testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::File ? "File" : "Server";
}

// The shop's schema on either engine, with the same statements run against
// both and the same answers expected. The server half skips when no test
// server is configured (support/TestServer.h).
class EngineTest : public ::testing::TestWithParam<Engine>
{
protected:
    // A skip here keeps the test body from running, but GoogleTest still calls TearDown(), so
    // close() also has to work on a connection that was never opened.
    void SetUp() override
    {
        if (GetParam() == Engine::Server && !testserver::enabled())
            GTEST_SKIP() << "no test server (OSTREL_TEST_SERVER=1, OSTREL_DB_HOST...)";
        shop.emplace(c, GetParam() == Engine::Server);
    }
    // Closing here matters because shop is declared after c and so destroyed before it; the
    // connection must not still be open when its database goes.
    void TearDown() override { c.close(); }

    // Returns the first column of every row as text, in the order of the query. A NULL becomes the
    // word NULL, so a stored text of that spelling would look the same.
    QStringList column(const QString& sql, const QList<Value>& params = {})
    {
        db::Statement st = c.prepare(sql, false);
        // Parameters count from 1 in SQL and from 0 in the list, so params[0] goes to ?1.
        for (int i = 0; i < params.size(); ++i)
            st.bind(i + 1, params[i]);
        QStringList values;
        while (st.step())
            values << (st.isNull(0) ? QStringLiteral("NULL") : st.textAt(0));
        return values;
    }
    // Inserts one by one, so the keys rise in the order of the list; tests that sort by Cod get
    // the names back in that order.
    void addTypes(const QStringList& names)
    {
        for (const QString& name : names)
            c.exec(QStringLiteral("INSERT INTO ProdutosTipo (Nome) VALUES (?1)"), {name});
    }

    Connection c;
    std::optional<ShopDatabase> shop;
};

TEST_P(EngineTest, ValuesComeBackInTheKindsTheFieldsExpect)
{
    c.exec(QStringLiteral("INSERT INTO Produtos (Nome, QtdEstoque, VrVenda, Ativo, DataUltCp) VALUES (?1, ?2, ?3, ?4, ?5)"),
           {QStringLiteral("Café"), 2.5, qint64(123456), 1, QStringLiteral("2026-12-20 00:00:00")});
    c.exec(QStringLiteral("INSERT INTO Produtos (Nome, QtdEstoque, VrVenda, Ativo) VALUES (?1, ?2, ?3, ?4)"),
           {QStringLiteral("Pão"), 1.0, qint64(4), 0});
    db::Statement st = c.prepare(
        QStringLiteral("SELECT Nome, QtdEstoque, VrVenda, Ativo, DataUltCp, Reg FROM Produtos WHERE Nome = ?1"), false);
    // Asked for in capitals and stored as Café: equality must ignore case, for the accented letter
    // too.
    st.bind(1, QStringLiteral("CAFÉ"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.cellType(0), CellType::Text);
    EXPECT_EQ(st.textAt(0), QStringLiteral("Café"));
    EXPECT_EQ(st.cellType(1), CellType::Real);
    EXPECT_EQ(st.realAt(1), 2.5);
    EXPECT_EQ(st.cellType(2), CellType::Int);
    EXPECT_EQ(st.intAt(2), 123456);
    // Booleans and dates must arrive as the file keeps them, as the integer 1 and as text, and not
    // in types of the server's own.
    EXPECT_EQ(st.valueAt(3), Value(1));
    EXPECT_EQ(st.valueAt(4), Value(QStringLiteral("2026-12-20 00:00:00")));
    EXPECT_EQ(st.cellType(5), CellType::Int);
    EXPECT_FALSE(st.step());

    // Sums of money are exact integers; of quantities, reals; counts, integers.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SUM(VrVenda) FROM Produtos")), Value(qint64(123460)));
    // 2.5 and 1.0 make 3.5. The comparison is with a real Value, so a sum returned as text or in a
    // decimal type would not do.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SUM(QtdEstoque) FROM Produtos")), Value(3.5));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Produtos")), Value(2));
    // A sum over no rows is NULL and not zero, so callers have to allow for it.
    EXPECT_TRUE(c.scalar(QStringLiteral("SELECT SUM(VrVenda) FROM Produtos WHERE Reg < 0")).isNull());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nome FROM Produtos WHERE Ativo = ?1"), {0}), Value(QStringLiteral("Pão")));
}

TEST_P(EngineTest, LastInsertIdAndChangesAreThoseOfTheLastWrite)
{
    c.exec(QStringLiteral("INSERT INTO Bairro (Nome) VALUES (?1)"), {QStringLiteral("Centro")});
    const qint64 first = c.lastInsertId();
    EXPECT_EQ(c.changes(), 1);
    c.exec(QStringLiteral("INSERT INTO Bairro (Nome) VALUES (?1)"), {QStringLiteral("Bela Vista")});
    // Follows from the key read above and not from a fixed number, so it does not matter where the
    // numbering starts.
    EXPECT_EQ(c.lastInsertId(), first + 1);
    // A key given by the statement is the one reported, and the next key
    // the engine gives comes after it.
    c.exec(QStringLiteral("INSERT INTO Bairro (Cod, Nome) VALUES (?1, ?2)"), {qint64(50), QStringLiteral("Vila Nova")});
    // The server numbers rows from a sequence, which a key given by hand does not move by itself.
    // Without a correction the next insert would continue from the old position and not from 51.
    EXPECT_EQ(c.lastInsertId(), 50);
    c.exec(QStringLiteral("INSERT INTO Bairro (Nome) VALUES (?1)"), {QStringLiteral("Jardim")});
    EXPECT_EQ(c.lastInsertId(), 51);
    // A statement written with its closing semicolon hands its key back too.
    c.exec(QStringLiteral("INSERT INTO Bairro (Nome) VALUES (?1);  "), {QStringLiteral("Aurora")});
    EXPECT_EQ(c.lastInsertId(), 52);
    // Leaves four rows: the first two, 50 and 51. The counts below depend on it.
    c.exec(QStringLiteral("DELETE FROM Bairro WHERE Cod = ?1"), {qint64(52)});

    c.exec(QStringLiteral("UPDATE Bairro SET Nome = Nome || ?1 WHERE Cod <= ?2"), {QStringLiteral("!"), qint64(50)});
    // The first two rows and number 50 are changed; 51 lies outside the condition.
    EXPECT_EQ(c.changes(), 3);
    // A read leaves the count of the last write.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Bairro")), Value(4));
    EXPECT_EQ(c.changes(), 3);
    c.exec(QStringLiteral("DELETE FROM Bairro WHERE Cod = ?1"), {qint64(999)});
    // A write that touches no row still counts as the last write and sets the count to zero.
    EXPECT_EQ(c.changes(), 0);
}

TEST_P(EngineTest, AFailedStatementUndoesItselfOnlyAndTheTransactionGoesOn)
{
    {
        db::Transaction outer(c);
        c.exec(QStringLiteral("INSERT INTO Bairro (Nome) VALUES (?1)"), {QStringLiteral("Fora")});
        try {
            // The inner scope is left by the exception before its commit, and its destructor takes
            // back only its own part: Dentro goes although its insert had succeeded, while Fora
            // stays.
            db::Transaction inner(c);
            c.exec(QStringLiteral("INSERT INTO Bairro (Nome) VALUES (?1)"), {QStringLiteral("Dentro")});
            // Nome is required in ProdutosTipo.
            c.exec(QStringLiteral("INSERT INTO ProdutosTipo (Nome) VALUES (?1)"), {Value()});
            inner.commit();
            ADD_FAILURE() << "the insert without a name was taken";
        } catch (const db::DatabaseError&) {
        }
        // The outer scope reads and writes on and commits.
        c.exec(QStringLiteral("INSERT INTO Bairro (Nome) VALUES (?1)"), {QStringLiteral("Depois")});
        // This query is a check in itself: PostgreSQL refuses further statements in a transaction
        // after an error unless it is rolled back to a savepoint.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Bairro")), Value(2));
        outer.commit();
    }
    EXPECT_EQ(column(QStringLiteral("SELECT Nome FROM Bairro ORDER BY Cod")),
              (QStringList{QStringLiteral("Fora"), QStringLiteral("Depois")}));

    // A failed statement undoes itself only: the action that goes on past
    // it keeps the rest, as on the file.
    {
        db::Transaction action(c);
        c.exec(QStringLiteral("INSERT INTO Bairro (Nome) VALUES (?1)"), {QStringLiteral("Antes")});
        // This time no inner scope surrounds the failure, so the connection itself must confine it
        // to the one statement. Antes, written before it in the same transaction, has to survive.
        EXPECT_THROW(c.exec(QStringLiteral("INSERT INTO ProdutosTipo (Nome) VALUES (?1)"), {Value()}), db::DatabaseError);
        c.exec(QStringLiteral("INSERT INTO Bairro (Nome) VALUES (?1)"), {QStringLiteral("Depois do erro")});
        action.commit();
    }
    // Fora, Depois, Antes and Depois do erro. The last two are deleted next, so the final check
    // starts from two rows again.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Bairro")), Value(4));
    c.exec(QStringLiteral("DELETE FROM Bairro WHERE Nome IN ('Antes', 'Depois do erro')"));

    // An action that fails as a whole leaves nothing.
    try {
        db::Transaction action(c);
        c.exec(QStringLiteral("INSERT INTO Bairro (Nome) VALUES (?1)"), {QStringLiteral("Perdido")});
        // The exception leaves the block before commit(), so the destructor rolls the whole action
        // back and Perdido disappears with it.
        c.exec(QStringLiteral("INSERT INTO ProdutosTipo (Nome) VALUES (?1)"), {Value()});
        action.commit();
    } catch (const db::DatabaseError&) {
    }
    // A transaction left open here would swallow all later writes on this connection.
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Bairro")), Value(2));
}

TEST_P(EngineTest, NamesComeInTheProgramsSpelling)
{
    // PostgreSQL folds unquoted names to small letters, so the spelling of the schema has to be
    // put back. The table is written in small letters here to show that the result does not copy
    // the query.
    db::Statement all = c.prepare(QStringLiteral("SELECT * FROM produtos"), false);
    ASSERT_GT(all.columnCount(), 5);
    EXPECT_EQ(all.columnName(0), QStringLiteral("Reg"));
    EXPECT_EQ(all.columnName(5), QStringLiteral("QtdEstoque"));
    EXPECT_EQ(all.originTable(5), QStringLiteral("Produtos"));
    EXPECT_EQ(all.originColumn(5), QStringLiteral("QtdEstoque"));
    // The declared type has to be the one in the shop's schema on both engines, not the name of
    // the server's own type.
    EXPECT_EQ(all.declaredType(6), QStringLiteral("CURRENCY INTEGER"));

    db::Statement aliased = c.prepare(
        QStringLiteral("SELECT SUM(i.VrTotal) AS Total, p.Nome AS Nome_Item, p.qtdestoque FROM PedidoItens i "
                       "JOIN Produtos p ON p.Reg = i.CdItem GROUP BY p.Nome, p.QtdEstoque"),
        false);
    EXPECT_EQ(aliased.columnName(0), QStringLiteral("Total"));
    // A computed column comes from no table, so its origin and declared type are empty, whereas
    // its alias is still reported.
    EXPECT_TRUE(aliased.originTable(0).isEmpty());
    EXPECT_TRUE(aliased.declaredType(0).isEmpty());
    EXPECT_EQ(aliased.columnName(1), QStringLiteral("Nome_Item"));
    // An alias changes the name of the column only; the origin still leads to the real column.
    EXPECT_EQ(aliased.originColumn(1), QStringLiteral("Nome"));
    EXPECT_EQ(aliased.declaredType(1), QStringLiteral("VARCHAR(50)"));
    // Written as qtdestoque in the query, yet reported in the schema's spelling.
    EXPECT_EQ(aliased.originColumn(2), QStringLiteral("QtdEstoque"));

    // The columns as the file's schema declares them.
    const QList<db::ColumnInfo>& columns = c.columns(QStringLiteral("PRODUTOS"));
    ASSERT_EQ(columns.size(), 20);
    // Compares one column with its declaration; the name is added to the failure text because the
    // calls share these lines.
    auto same = [](const db::ColumnInfo& info, const char* name, const char* type, bool notNull, bool key) {
        EXPECT_EQ(info.name, QString::fromLatin1(name));
        EXPECT_EQ(info.declaredType, QString::fromLatin1(type)) << name;
        EXPECT_EQ(info.notNull, notNull) << name;
        EXPECT_EQ(info.primaryKey, key) << name;
    };
    // The key column reports notNull as false, so code looking for required columns must not
    // expect the key among them.
    same(columns[0], "Reg", "INTEGER", false, true);
    same(columns[2], "CdTipo", "WORD INTEGER", false, false);
    same(columns[3], "Nome", "VARCHAR(50)", true, false);
    same(columns[11], "DataUltCp", "DATETIME TEXT", false, false);
    same(columns[14], "EstoqMin", "BOOLEAN INTEGER", true, false);
    // Table names are found whatever their case, as columns() has just shown with PRODUTOS.
    EXPECT_TRUE(c.hasTable(QStringLiteral("caixaexclusao")));
    EXPECT_FALSE(c.hasTable(QStringLiteral("Nada")));
}

// The Portuguese order: case ignored, accents after the plain letter, the
// same list on both engines; and the name index serves it.
TEST_P(EngineTest, TextsSortAndCompareInThePortugueseOrder)
{
    // Given out of order, with pairs that differ only in case and accent, so the result cannot
    // come from the order of insertion.
    addTypes({QStringLiteral("Zebra"), QStringLiteral("água"), QStringLiteral("Banana"), QStringLiteral("AGUA"),
              QStringLiteral("abacate"), QStringLiteral("Ábaco"), QStringLiteral("José"), QStringLiteral("jose")});
    // The letters decide first and the accent only between equals: abacate comes before Ábaco
    // because a precedes o in the fifth letter, while AGUA comes before água because the letters
    // are the same. Sorting by character codes would put água and Ábaco after Zebra.
    EXPECT_EQ(column(QStringLiteral("SELECT Nome FROM ProdutosTipo ORDER BY Nome, Cod")),
              (QStringList{QStringLiteral("abacate"), QStringLiteral("Ábaco"), QStringLiteral("AGUA"), QStringLiteral("água"),
                           QStringLiteral("Banana"), QStringLiteral("jose"), QStringLiteral("José"), QStringLiteral("Zebra")}));
    // Case is ignored but the accent counts, so jose is not found.
    EXPECT_EQ(column(QStringLiteral("SELECT Nome FROM ProdutosTipo WHERE Nome = ?1"), {QStringLiteral("JOSÉ")}),
              QStringList{QStringLiteral("José")});
    // Comparisons follow the same order as sorting: a small b already reaches Banana, the first
    // name from there on.
    EXPECT_EQ(column(QStringLiteral("SELECT Nome FROM ProdutosTipo WHERE Nome >= ?1 ORDER BY Nome LIMIT 1"),
                     {QStringLiteral("b")}),
              QStringList{QStringLiteral("Banana")});

    if (GetParam() == Engine::Server) {
        // Enough rows for the planner to prefer the index to a sort.
        c.exec(QStringLiteral("INSERT INTO ProdutosTipo (Nome) SELECT 'Tipo ' || g FROM generate_series(1, 5000) g"));
        // Refreshes the statistics the planner works from; without it the plan might still be made
        // for a handful of rows.
        c.exec(QStringLiteral("ANALYZE ProdutosTipo"));
        // The plan shows whether the index has the same collation as the ORDER BY: if they
        // differed, the server could not take the order from it and would have to sort.
        const QStringList plan = column(QStringLiteral("EXPLAIN SELECT * FROM ProdutosTipo ORDER BY Nome"));
        EXPECT_TRUE(plan.join(u'\n').contains(QStringLiteral("Index Scan using ix_produtostipo_nome"))) << plan.join(u'\n').toStdString();
    }
}

// NULL sorts before every value, as on the file, in either direction's
// sense: first going up, last going down.
TEST_P(EngineTest, NullSortsFirstAsOnTheFile)
{
    c.exec(QStringLiteral("INSERT INTO Caixa (Cod, Data, Historico) VALUES (1, '2026-12-02 00:00:00', 'b'), (2, NULL, 'a'), "
                          "(3, '2026-12-01 00:00:00', NULL)"));
    // Row 2 has no date and leads the list; 3 is a day older than 1. By default PostgreSQL puts
    // NULL last going up, so the order must be asked for.
    EXPECT_EQ(column(QStringLiteral("SELECT Cod FROM Caixa ORDER BY Data, Cod")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(column(QStringLiteral("SELECT Cod FROM Caixa ORDER BY Data DESC, Cod")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")}));
    // The ORDER BY inside the subquery decides which rows the LIMIT keeps: NULL and 'a', rows 3
    // and 2. With NULL last it would keep 'a' and 'b', rows 2 and 1, so the rule has to reach
    // nested queries as well.
    EXPECT_EQ(column(QStringLiteral("SELECT Cod FROM (SELECT Cod, Historico FROM Caixa ORDER BY Historico LIMIT 2) t ORDER BY Cod")),
              (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
}

TEST_P(EngineTest, LikeIgnoresCaseAndCountsAccentsAsTheOperatorTypesIt)
{
    addTypes({QStringLiteral("Maçã"), QStringLiteral("MARIA"), QStringLiteral("Mamão"), QStringLiteral("SÃO JOSÉ"),
              QStringLiteral("sao paulo"), QStringLiteral("100% algodão"), QStringLiteral("100 gramas"), QStringLiteral("a_b")});
    // The condition uses a named parameter P; as the only one in the statement it is number 1,
    // which is where column() binds the pattern.
    auto like = [&](const QString& pattern) {
        return column(QStringLiteral("SELECT Nome FROM ProdutosTipo WHERE %1 ORDER BY Cod").arg(db::likeCondition(QStringLiteral("Nome"), QStringLiteral("P"))),
                      {pattern});
    };
    EXPECT_EQ(like(db::likeStartingWith(u"ma")),
              (QStringList{QStringLiteral("Maçã"), QStringLiteral("MARIA"), QStringLiteral("Mamão")}));
    // The small ã also finds SÃO, so case is ignored beyond plain ASCII letters, but names with
    // only a plain a stay out.
    EXPECT_EQ(like(db::likeContaining(u"ã")),
              (QStringList{QStringLiteral("Maçã"), QStringLiteral("Mamão"), QStringLiteral("SÃO JOSÉ"), QStringLiteral("100% algodão")}));
    // SÃO JOSÉ is not found, as an accent left out by the operator is not filled in.
    EXPECT_EQ(like(db::likeContaining(u"sao")), QStringList{QStringLiteral("sao paulo")});
    // Percent and underscore are wildcards in LIKE, so the helpers must escape them when typed.
    // Otherwise 100% would also find 100 gramas, and the underscore below would match any
    // character.
    EXPECT_EQ(like(db::likeContaining(u"100%")), QStringList{QStringLiteral("100% algodão")});
    EXPECT_EQ(like(db::likeContaining(u"_")), QStringList{QStringLiteral("a_b")});
    EXPECT_EQ(like(db::likeEndingWith(u"josé")), QStringList{QStringLiteral("SÃO JOSÉ")});

    // Through a dataset's filter, as the screens search.
    db::Dataset types(&c, nullptr, QStringLiteral("TbTipos"));
    types.setTableName(QStringLiteral("ProdutosTipo"));
    types.setIndexFieldNames(QStringLiteral("Nome"));
    // The filter holds only the parameter's name and the value is given separately, so the
    // operator's text never becomes part of the SQL.
    types.setFilter(db::likeCondition(QStringLiteral("Nome"), QStringLiteral("Pesquisa")));
    types.setParam(QStringLiteral("Pesquisa"), db::likeStartingWith(u"MA"));
    types.open();
    QStringList names;
    for (types.first(); !types.eof(); types.next())
        names << types.field(QStringLiteral("Nome")).asString();
    // The same three names as above, now sorted by Nome: ç counts as c and comes before m, and m
    // before r, whatever the case.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Maçã"), QStringLiteral("Mamão"), QStringLiteral("MARIA")}));
}

// Tests written with TEST_P run only through this line, once for each engine listed.
INSTANTIATE_TEST_SUITE_P(BothEngines, EngineTest, ::testing::Values(Engine::File, Engine::Server), engineName);

// The server half of the schema: an empty database gets the shop; one that
// holds anything is left alone.
TEST(ServerDatabase, InitFillsAnEmptyDatabaseAndRefusesOneWithTables)
{
    if (!testserver::enabled())
        GTEST_SKIP() << "no test server (OSTREL_TEST_SERVER=1, OSTREL_DB_HOST...)";
    // A database of its own, since this test needs it empty at first and then alters its tables.
    testserver::Database server;
    {
        // The block closes this connection again, so the database is left with one foreign table
        // and no session of ours.
        Connection c;
        c.openServer(server.settings());
        c.exec(QStringLiteral("CREATE TABLE anotacoes (texto text)"));
        c.exec(QStringLiteral("INSERT INTO anotacoes VALUES ('de outro programa')"));
    }
    try {
        data::initServerDatabase(server.settings());
        ADD_FAILURE() << "a database with tables was taken";
    } catch (const db::DatabaseError& e) {
        // The kind is checked besides the text, so a failure for some other reason does not pass
        // as the expected refusal.
        EXPECT_EQ(e.kind(), db::DatabaseError::Kind::AlreadyExists);
        EXPECT_TRUE(e.message().contains(QStringLiteral("já contém tabelas"))) << e.message().toStdString();
    }
    Connection c;
    c.openServer(server.settings());
    // Still one ordinary table, the foreign one: the refusal must come before anything is created.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM pg_class WHERE relkind = 'r' AND relnamespace = "
                                      "'public'::regnamespace")),
              Value(1));
    // With its only table gone the database counts as empty again, and the same call that was
    // refused must now succeed.
    c.exec(QStringLiteral("DROP TABLE anotacoes"));
    c.close();

    data::initServerDatabase(server.settings());
    c.openServer(server.settings());
    EXPECT_TRUE(data::schema::isShopDatabase(c));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Estado")), Value(27));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nome FROM Clientes WHERE Cod = 1")), Value(QStringLiteral("CONSUMIDOR")));
    // The keys given by the starting rows are behind the next ones.
    c.exec(QStringLiteral("INSERT INTO Clientes (Nome) VALUES ('Segundo')"));
    // The first customer was inserted with the key 1 given. Had the server's numbering not been
    // moved past it, this insert would collide with that key.
    EXPECT_EQ(c.lastInsertId(), 2);

    // A table added since the database was made comes, empty, as on a file.
    c.exec(QStringLiteral("DROP TABLE CaixaExclusao"));
    c.close();
    c.openServer(server.settings());
    data::addMissingTables(c);
    ASSERT_TRUE(c.hasTable(QStringLiteral("CaixaExclusao")));
    // The added table must carry the schema's declared types as well, here those of its third
    // column.
    EXPECT_EQ(c.columns(QStringLiteral("CaixaExclusao"))[2].declaredType, QStringLiteral("DATETIME TEXT"));
}

// What the operator reads when the server is not there or refuses the login.
// A connection the server drops is told without an empty "(código )": a
// lost connection has no error code to give.
TEST(ServerDatabase, ALostConnectionSaysSoWithoutAnEmptyCode)
{
    if (!testserver::enabled())
        GTEST_SKIP() << "no test server (OSTREL_TEST_SERVER=1, OSTREL_DB_HOST...)";
    testserver::Database server;
    Connection lost;
    lost.openServer(server.settings());
    // Identifies the server process behind this connection, so the other one can end exactly that
    // session.
    const qint64 pid = lost.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    {
        // The session is ended from a second connection, so the first learns of it only when it
        // sends its next statement, as with a real loss.
        Connection other;
        other.openServer(server.settings());
        other.exec(QStringLiteral("SELECT pg_terminate_backend(?1)"), {Value(pid)});
    }
    try {
        lost.scalar(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "a dropped connection answered";
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("A conexão com o servidor do banco de dados foi perdida")))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("(código )"))) << e.message().toStdString();
    }
}

TEST(ServerDatabase, ConnectionFailuresSayWhatWentWrong)
{
    if (!testserver::enabled())
        GTEST_SKIP() << "no test server (OSTREL_TEST_SERVER=1, OSTREL_DB_HOST...)";
    // Returns the error text, or an empty string if the connection succeeds. An unexpected success
    // therefore fails the check, since no expected words are found in it.
    auto failure = [](const db::ServerSettings& s) {
        try {
            Connection c;
            c.openServer(s);
        } catch (const db::DatabaseError& e) {
            return e.message();
        }
        return QString();
    };
    // Each case starts from the working settings and changes one field, so the message can have
    // only that cause.
    db::ServerSettings wrongPassword = testserver::server();
    wrongPassword.password = QStringLiteral("não é esta");
    const QString refused = failure(wrongPassword);
    EXPECT_TRUE(refused.contains(QStringLiteral("recusou o usuário"))) << refused.toStdString();
    // The message is shown on screen, so it must not repeat the password that was tried.
    EXPECT_FALSE(refused.contains(wrongPassword.password));

    db::ServerSettings missing = testserver::server();
    missing.name = QStringLiteral("ostrel_nao_existe");
    EXPECT_TRUE(failure(missing).contains(QStringLiteral("não existe no servidor"))) << failure(missing).toStdString();

    db::ServerSettings closed = testserver::server();
    closed.port = 1; // nothing listens there
    EXPECT_TRUE(failure(closed).contains(QStringLiteral("Não foi possível conectar"))) << failure(closed).toStdString();

    db::ServerSettings tls = testserver::server();
    tls.sslMode = QStringLiteral("require"); // the test cluster speaks no TLS
    EXPECT_TRUE(failure(tls).contains(QStringLiteral("TLS"))) << failure(tls).toStdString();
}

} // namespace
