/*
 * Checks the Portuguese text rules twice: first by calling the comparison, prefix and LIKE
 * functions directly, then through SQL on a table whose name column uses the PTBR collation.
 * Ordering ignores case and looks at accents only to break a tie, whereas equality, prefixes and
 * LIKE ignore case but tell accented letters apart. The direct tests run tables of cases. The SQL
 * tests share a fixture that fills the table out of order, so a query returns the expected list
 * only if the database applies the same rules.
 */
#include "platform/db/values/TextCompare.h"
#include "support/TestDatabase.h"
#include "support/Printers.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>

using db::compareText;
using db::compareTextUtf8;
using db::likeUtf8;
using db::startsWithText;

namespace {

// Reduces a comparison result to -1, 0 or 1, so that the tests rely on its sign and not on its
// size.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

struct Order
{
    const char* a;
    const char* b;
    int expected; // sign of compareText(a, b)
};

// Letters are compared first and accents only if those are all equal. For cz and ça the c's match,
// then z comes after a, so the cedilla is never consulted; Jose and José have the same letters, so
// the accent decides. Digits are compared one by one and not as numbers, which puts 2 after 10.
// U+1F600 starts with the surrogate D83D in UTF-16, below FF21, so comparing 16-bit units would
// reverse that pair.
const Order orders[] = {
    {"abc", "ABC", 0},
    {"JOSÉ", "José", 0},
    {"AÇÃO", "ação", 0},
    {"Jose", "José", -1},     // accents break the tie...
    {"Agua", "água", -1},
    {"cz", "ça", 1},          // ...but only a tie: the letters come first
    {"água", "Banana", -1},
    {"Água", "Zebra", -1},
    {"caça", "casa", -1},     // ç sorts as c
    {"ç", "c", 1},
    {"ç", "d", -1},
    {"Ñu", "nz", -1},
    {"Ana", "Ana Maria", -1}, // a prefix comes first
    {"Ana", "ANAS", -1},
    {"", "a", -1},
    {"", "", 0},
    {"9", "A", -1},           // digits before letters
    {"2", "10", 1},
    {"Zebra", "ζήτα", -1},    // Latin before Greek and Cyrillic
    {"Ωμέγα", "ωΜΈΓΑ", 0},
    {"Жук", "жук", 0},
    {"Бета", "альфа", 1},
    {"\U0001F600", "\uFF21", 1}, // beyond the basic plane: by code point, as in UTF-8
    {"a\U0001F600", "a\U0001F600b", -1},
};

TEST(TextCompare, PortugueseOrder)
{
    for (const Order& o : orders) {
        SCOPED_TRACE(std::string(o.a) + " | " + o.b);
        const QString a = QString::fromUtf8(o.a);
        const QString b = QString::fromUtf8(o.b);
        EXPECT_EQ(sign(compareText(a, b)), o.expected);
        // Swapping the arguments must flip the sign; a comparison that breaks this cannot be used
        // for sorting or for an index.
        EXPECT_EQ(sign(compareText(b, a)), -o.expected);
        // The database's collation sees UTF-8 and must give the same answer.
        const QByteArray ua = a.toUtf8();
        const QByteArray ub = b.toUtf8();
        EXPECT_EQ(sign(compareTextUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()))), o.expected);
        EXPECT_EQ(sign(compareTextUtf8(ub.constData(), int(ub.size()), ua.constData(), int(ua.size()))), -o.expected);
        // Same text means a comparison of exactly zero: JOSÉ and José are the same, Jose and José
        // are not.
        EXPECT_EQ(db::sameText(a, b), o.expected == 0);
    }
}

TEST(TextCompare, StartsWith)
{
    // An empty prefix fits every text, even an empty one, and a prefix longer than the text never
    // fits.
    const struct
    {
        const char* text;
        const char* prefix;
        bool expected;
    } cases[] = {
        {"Maçã", "MAÇ", true},
        {"Maçã", "mac", false}, // accents count
        {"José da Silva", "josé ", true},
        {"Jo", "José", false},
        {"SÃO", "sã", true},
        {"abc", "", true},
        {"", "", true},
        {"", "a", false},
        {"Ωμέγα", "ωΜ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " | " + c.prefix);
        EXPECT_EQ(startsWithText(QString::fromUtf8(c.text), QString::fromUtf8(c.prefix)), c.expected);
    }
}

TEST(TextCompare, Like)
{
    // An escape of 0 means there is none. Some patterns need a second try after a false start: in
    // aaa, %aa first finds aa at the beginning with one letter left over, so the % has to take one
    // more character before the pattern reaches the end.
    const struct
    {
        const char* pattern;
        const char* text;
        char32_t escape;
        bool expected;
    } cases[] = {
        {"ma%", "Maçã", 0, true},
        {"ma%", "MARIA", 0, true},
        {"ma%", "Amar", 0, false},
        {"%ã%", "SÃO", 0, true},
        {"%a%", "SÃO", 0, false}, // accents count
        {"%ÇÃO", "ação", 0, true},
        {"M_ç_", "Maçã", 0, true}, // '_' is one character, not one byte
        {"_", "ç", 0, true},
        {"__", "ç", 0, false},
        {"", "", 0, true},
        {"", "a", 0, false},
        {"%", "", 0, true},
        {"a%b%c", "aXbYc", 0, true},
        {"a%b%c", "aXcYb", 0, false},
        {"%aa", "aaa", 0, true},
        {"%a_", "abab", 0, true},
        {"a_b", "axb", 0, true},
        {"a\\_b", "axb", U'\\', false},
        {"a\\_b", "a_b", U'\\', true},
        {"100\\%", "100%", U'\\', true},
        {"100\\%", "1000", U'\\', false},
        {"%\\%%", "50% off", U'\\', true},
        {"\\\\", "\\", U'\\', true},
        {"aç%b", "a%b", U'ç', true},   // a multi-byte escape character
        {"aç%b", "aXb", U'ç', false},
        {"abc\\", "abc\\", U'\\', false}, // an escape with nothing after it matches nothing, as in SQLite
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " | " + c.text);
        EXPECT_EQ(likeUtf8(c.pattern, int(strlen(c.pattern)), c.text, int(strlen(c.text)), c.escape), c.expected);
    }
}

// ------------------------------------------------------------- in the SQL

class TextCompareSql : public ::testing::Test
{
protected:
    // The collation is declared on the column, so the index, ORDER BY and comparisons on Nome take
    // it up without naming it in each query.
    TestDatabase t{{QStringLiteral("CREATE TABLE Cliente (Cod INTEGER PRIMARY KEY, Nome VARCHAR(50) COLLATE PTBR)"),
                    QStringLiteral("CREATE INDEX Cliente_Nome ON Cliente (Nome)")}};
    // Must stay declared after the database, because members are initialized in order of
    // declaration and this refers into it.
    db::Connection& c = t.connection;

    // In Portuguese order, inserted shuffled.
    const QStringList sorted{"100% Natural", "a_b",   "Agua",   "água",  "axb",  "Banana", "Éder",  "Edson",
                             "Jose",         "José",  "Maçã",   "mamão", "MARIA", "Mario", "SÃO",   "Zebra"};

    void SetUp() override
    {
        // Holds each index of the sorted list once; a name added there needs its index here too.
        // Cod follows the order of insertion, so rows read in key order do not come out sorted.
        for (int i : {15, 3, 7, 0, 12, 9, 1, 14, 4, 11, 6, 2, 13, 8, 5, 10})
            c.exec(QStringLiteral("INSERT INTO Cliente (Nome) VALUES (?1)"), {sorted[i]});
    }

    // Returns the first column of each row in the order the database delivers it. Parameters are
    // numbered from 1 in SQL and from 0 in the list.
    QStringList names(const QString& sql, const QList<db::Value>& params = {})
    {
        QStringList found;
        auto stmt = c.prepare(sql);
        for (int i = 0; i < params.size(); ++i)
            stmt.bind(i + 1, params[i]);
        while (stmt.step())
            found << stmt.textAt(0);
        return found;
    }
};

TEST_F(TextCompareSql, OrderByNameComesInPortugueseOrderFromTheIndex)
{
    EXPECT_EQ(names(QStringLiteral("SELECT Nome FROM Cliente ORDER BY Nome")), sorted);
    QStringList reversed(sorted.rbegin(), sorted.rend());
    EXPECT_EQ(names(QStringLiteral("SELECT Nome FROM Cliente ORDER BY Nome DESC")), reversed);

    // Column 3 of EXPLAIN QUERY PLAN holds the readable description of a step. SQLite mentions a
    // temporary B-tree there when it has to sort the rows itself, so its absence shows that the
    // order comes straight from the index.
    QString plan;
    auto stmt = c.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM Cliente ORDER BY Nome"));
    while (stmt.step())
        plan += stmt.textAt(3) + QLatin1Char(' ');
    EXPECT_TRUE(plan.contains(QStringLiteral("Cliente_Nome"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();

    // "First name at or after the typed text" through the index.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Nome FROM Cliente WHERE Nome >= ?1 ORDER BY Nome LIMIT 1"), {QStringLiteral("MAC")})
                  .toText(),
              QStringLiteral("Maçã"));
}

TEST_F(TextCompareSql, EqualsAndLike)
{
    // Equality uses the column's collation, also for the literal in the IN list. LIKE does not go
    // through a collation, and SQLite's built-in version folds only ASCII case, so finding SÃO
    // with %ã% depends on the connection's own matching.
    const struct
    {
        const char* condition;
        const char* value;
        QStringList expected;
    } cases[] = {
        {"Nome = ?1", "JOSÉ", {"José"}},
        {"Nome = ?1", "jose", {"Jose"}},
        {"Nome = ?1", "ÁGUA", {"água"}},
        {"Nome = ?1", "são", {"SÃO"}},
        {"Nome IN (?1, 'EDSON')", "éder", {"Éder", "Edson"}},
        {"Nome LIKE ?1", "ma%", {"Maçã", "mamão", "MARIA", "Mario"}},
        {"Nome LIKE ?1", "%ã%", {"Maçã", "mamão", "SÃO"}},
        {"Nome LIKE ?1", "%a", {"Agua", "água", "Banana", "MARIA", "Zebra"}},
        {"Nome LIKE ?1", "a_b", {"a_b", "axb"}},
        {"Nome LIKE ?1 ESCAPE '\\'", "a\\_b", {"a_b"}},
        {"Nome LIKE ?1 ESCAPE '!'", "100!%%", {"100% Natural"}},
        {"Nome NOT LIKE ?1", "%a%", {"Éder", "Edson", "Jose", "José", "SÃO"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.condition) + " " + k.value);
        // Only the condition is pasted into the SQL; the value is bound, so its % signs never meet
        // arg(). Sorting by Nome gives each expected list a fixed order.
        EXPECT_EQ(names(QStringLiteral("SELECT Nome FROM Cliente WHERE %1 ORDER BY Nome").arg(QString::fromUtf8(k.condition)),
                        {QString::fromUtf8(k.value)}),
                  k.expected);
    }
}

} // namespace
