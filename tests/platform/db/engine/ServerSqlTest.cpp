#include "platform/db/engine/ServerSql.h"

#include <gtest/gtest.h>

using db::server::translate;

namespace {

struct Case
{
    const char* sql;
    const char* server;
    QStringList parameters;
};

// The program's SQL and what the server is given: parameters numbered as
// the file's engine numbers them, names folded, LIKE under a collation the
// server's ILIKE takes; literals, quoted names' contents, comments and
// casts keep their characters.
TEST(ServerSql, TranslatesParametersNamesAndLikeAndLeavesTheRestAsWritten)
{
    const Case cases[] = {
        {"SELECT * FROM Produtos WHERE Reg = ?1", "SELECT * FROM Produtos WHERE Reg = $1", {"1"}},
        {"UPDATE \"Produtos\" SET \"Nome\" = ?1 WHERE \"Reg\" = ?2", "UPDATE \"produtos\" SET \"nome\" = $1 WHERE \"reg\" = $2",
         {"1", "2"}},
        {"SELECT Nome FROM Produtos WHERE Reg = ?", "SELECT Nome FROM Produtos WHERE Reg = $1", {""}},
        {"SELECT ?, ?", "SELECT $1, $2", {"", ""}},
        {"SELECT ?2, ?1", "SELECT $2, $1", {"1", "2"}},
        // The same name is the same parameter, numbered where it first stands.
        {"SELECT * FROM PedidoItens WHERE CdPedido = :Cod AND CdItem = :CdItem OR Cod = :Cod",
         "SELECT * FROM PedidoItens WHERE CdPedido = $1 AND CdItem = $2 OR Cod = $1", {"Cod", "CdItem"}},
        {"SELECT 1 FROM t WHERE a = :__key AND b = :__master0", "SELECT 1 FROM t WHERE a = $1 AND b = $2",
         {"__key", "__master0"}},
        // Inside literals, quoted names and comments nothing is a parameter.
        {"SELECT ':Nome', '?1', 'it''s :x' FROM t WHERE a = ?1", "SELECT ':Nome', '?1', 'it''s :x' FROM t WHERE a = $1", {"1"}},
        {"SELECT \"a:b?\" FROM t -- :x ?1\nWHERE c = :y", "SELECT \"a:b?\" FROM t -- :x ?1\nWHERE c = $1", {"y"}},
        {"SELECT /* :x ?2 */ a FROM t WHERE b = :y", "SELECT /* :x ?2 */ a FROM t WHERE b = $1", {"y"}},
        {"SELECT \"Say \"\"Hi\"\"\" FROM t", "SELECT \"say \"\"hi\"\"\" FROM t", {}},
        // The server's casts stay casts.
        {"SELECT a::text FROM t WHERE b = :b", "SELECT a::text FROM t WHERE b = $1", {"b"}},
        // LIKE, with and without NOT.
        {"SELECT * FROM Produtos WHERE Nome LIKE :Pesquisa ESCAPE '\\'",
         "SELECT * FROM Produtos WHERE Nome COLLATE \"und-x-icu\" ILIKE $1 ESCAPE '\\'", {"Pesquisa"}},
        {"SELECT * FROM t WHERE (Nome NOT like ?1)", "SELECT * FROM t WHERE (Nome COLLATE \"und-x-icu\" NOT ILIKE $1)", {"1"}},
        {"SELECT 'LIKE' FROM t", "SELECT 'LIKE' FROM t", {}},
        // NULL sorts first, as on the file: every ORDER BY term says so.
        {"SELECT * FROM Caixa ORDER BY Data, Cod DESC LIMIT 1",
         "SELECT * FROM Caixa ORDER BY Data NULLS FIRST, Cod DESC NULLS LAST LIMIT 1", {}},
        {"SELECT * FROM t ORDER BY \"Nome\" ASC", "SELECT * FROM t ORDER BY \"nome\" ASC NULLS FIRST", {}},
        {"SELECT * FROM (SELECT a FROM t ORDER BY substr(a, 1, 2), b) x ORDER BY a NULLS LAST",
         "SELECT * FROM (SELECT a FROM t ORDER BY substr(a, 1, 2) NULLS FIRST, b NULLS FIRST) x ORDER BY a NULLS LAST", {}},
        {"SELECT a FROM t ORDER BY a;", "SELECT a FROM t ORDER BY a NULLS FIRST;", {}},
        // Dollar-quoted bodies are the server's own.
        {"SELECT $$ :x ? 'a' LIKE $$, $tag$ ; $tag$", "SELECT $$ :x ? 'a' LIKE $$, $tag$ ; $tag$", {}},
        // Accented names are words, not parameters' ends.
        {"SELECT :Razão FROM t", "SELECT $1 FROM t", {"Razão"}},
    };
    for (const Case& c : cases) {
        const auto t = translate(QString::fromUtf8(c.sql));
        EXPECT_EQ(t.text.toStdString(), c.server) << c.sql;
        EXPECT_EQ(t.parameterNames, c.parameters) << c.sql;
        EXPECT_FALSE(t.several) << c.sql;
    }
}

TEST(ServerSql, KeepsTheSpellingOfAliasesAndReadsInsertsAndRowid)
{
    const auto sums = translate(QStringLiteral("SELECT SUM(VrTotal) AS Total, pr.Nome AS \"Nome_Item\", CAST(x AS INTEGER) FROM t"));
    EXPECT_EQ(sums.aliases.value(QStringLiteral("total")), QStringLiteral("Total"));
    EXPECT_EQ(sums.aliases.value(QStringLiteral("nome_item")), QStringLiteral("Nome_Item"));

    const auto insert = translate(QStringLiteral("INSERT INTO \"Produtos\" (\"Nome\", Reg) VALUES (?1, ?2)"));
    EXPECT_EQ(insert.insertTable, QStringLiteral("produtos"));
    EXPECT_EQ(insert.insertColumns, (QStringList{QStringLiteral("nome"), QStringLiteral("reg")}));
    EXPECT_FALSE(insert.insertHasReturning);
    const auto all = translate(QStringLiteral("INSERT INTO Estado VALUES (1, 'Acre', 'AC')"));
    EXPECT_EQ(all.insertTable, QStringLiteral("estado"));
    EXPECT_TRUE(all.insertColumns.isEmpty());
    EXPECT_TRUE(translate(QStringLiteral("SELECT 1 FROM t")).insertTable.isEmpty());

    const auto stored = translate(QStringLiteral("SELECT * FROM \"Caixa\" WHERE Ok = 0 ORDER BY rowid"));
    EXPECT_EQ(stored.fromTable, QStringLiteral("caixa"));
    ASSERT_EQ(stored.rowidAt.size(), 1);
    EXPECT_EQ(stored.text.mid(stored.rowidAt[0], 5), QStringLiteral("rowid"));

    const auto two = translate(QStringLiteral("CREATE TABLE a (x); CREATE TABLE b (y);"));
    EXPECT_TRUE(two.several);
    EXPECT_EQ(two.statements, (QStringList{QStringLiteral("CREATE TABLE a (x)"), QStringLiteral("CREATE TABLE b (y)")}));
    EXPECT_FALSE(translate(QStringLiteral("DELETE FROM a;")).several);
    EXPECT_FALSE(translate(QStringLiteral("SELECT ';'")).several);
}

} // namespace
