// Patterns that search for the typed text as it stands, run by the
// database's LIKE: wildcards and the escape character in the text match only
// themselves; case does not count, accents do.
#include "platform/db/values/LikePattern.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Each search has a near miss that an unescaped wildcard would also return: "0%" must find "100%
// Natural" but not "Loja 1000 Coisas", and "a_M" must leave out "Ana Maria".
TEST(LikePattern, FindsTheTextAsTyped)
{
    TestDatabase database({u"CREATE TABLE Cliente (Cod INTEGER PRIMARY KEY, Nome VARCHAR(50) COLLATE PTBR)"_s,
                           u"INSERT INTO Cliente (Nome) VALUES ('100% Natural'), ('Loja 1000 Coisas'), ('Ana_Maria'), "
                           "('Ana Maria'), ('C:\\Loja'), ('C:Loja'), ('Bar d''Ajuda'), ('SÃO JOÃO'), ('Sao Joao')"_s});
    db::Connection& c = database.connection;
    // Runs a pattern through the condition that likeCondition writes, so the pattern builders and
    // the condition are tested together and must agree on the escape character. Ordering by Cod
    // keeps the results in insertion order, which the list comparison relies on.
    const auto names = [&](const QString& pattern) {
        db::Statement st = c.prepare(u"SELECT Nome FROM Cliente WHERE "_s + db::likeCondition(u"Nome"_s, u"p"_s)
                                         + u" ORDER BY Cod"_s,
                                     false);
        // The pattern is bound rather than pasted into the SQL, so the apostrophe in "d'a" needs
        // no quoting.
        st.bind(1, db::Value(pattern));
        QStringList found;
        while (st.step())
            found << st.textAt(0);
        return found;
    };
    const struct
    {
        std::function<QString(QStringView)> pattern;
        QString text;
        QStringList found;
    } cases[] = {
        {db::likeContaining, u"0%"_s, {u"100% Natural"_s}},
        {db::likeContaining, u"%"_s, {u"100% Natural"_s}},
        {db::likeContaining, u"a_M"_s, {u"Ana_Maria"_s}},
        {db::likeContaining, u"\\"_s, {u"C:\\Loja"_s}},
        {db::likeContaining, u"d'a"_s, {u"Bar d'Ajuda"_s}},
        {db::likeContaining, u"joão"_s, {u"SÃO JOÃO"_s}},
        {db::likeStartingWith, u"100%"_s, {u"100% Natural"_s}},
        {db::likeStartingWith, u"ana_"_s, {u"Ana_Maria"_s}},
        {db::likeEndingWith, u"_maria"_s, {u"Ana_Maria"_s}},
        {db::likeEndingWith, u":\\loja"_s, {u"C:\\Loja"_s}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        EXPECT_EQ(names(k.pattern(k.text)), k.found);
    }
    // The backslash itself is doubled as well; otherwise it would escape the character after it.
    EXPECT_EQ(db::likeLiteral(u"50%_a\\b"), u"50\\%\\_a\\\\b"_s);
}

} // namespace
