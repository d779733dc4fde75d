/*
 * Rewrites the program's SQL for the server in one pass from left to right, copying most text as
 * it stands and changing parameters, quoted names, LIKE and ORDER BY terms on the way. Significant
 * pieces are also kept as tokens with their place in the output, so that a later piece can still
 * insert text before or after an earlier one. Spaces and comments leave no token, which lets the
 * rules that look back see past them. Once the text is read, the tokens serve again to find an
 * INSERT's table and columns, and the table behind a rowid.
 */
#include "platform/db/engine/ServerSql.h"

#include <vector>

namespace db::server {
namespace {

// The collation the server's ILIKE runs under: ICU's root order is
// deterministic, and its lower case folds accented capitals too ("Ã" to "ã").
const QString LikeCollation = QStringLiteral("COLLATE \"und-x-icu\" ");

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// A '$' may stand inside a name but not begin one, so a '$' met at the start of a piece is left to
// the dollar-quote branch of translate().
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The significant pieces already read, for the few rules that look back.
struct Token
{
    // Only a Word can match a keyword in is(), so a quoted "from" is not taken for FROM. For
    // literals, numbers and parameters, Other holds a short marker instead of their text.
    enum class Kind { Word, Quoted, Other };
    Kind kind;
    QString value;  // a word as written, a quoted name without its quotes
    qsizetype at;   // where it starts in the translated text
    qsizetype end = 0; // where it ends there
    bool is(const char* word) const { return kind == Kind::Word && value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
    bool isName() const { return kind == Kind::Word || kind == Kind::Quoted; }
};

// The first three pieces must be INSERT INTO name; with anything else there, as in INSERT OR
// REPLACE, the insert fields stay empty. In "INSERT INTO Produtos (Cod, Nome) VALUES (1, 'a')" the
// names up to the first ')' give cod and nome. Without a column list the fourth piece is VALUES,
// and the list stays empty.
void readInsert(const std::vector<Token>& tokens, Translation& t)
{
    if (tokens.size() < 3 || !tokens[0].is("INSERT") || !tokens[1].is("INTO") || !tokens[2].isName())
        return;
    t.insertTable = tokens[2].value.toLower();
    if (tokens.size() > 3 && tokens[3].kind == Token::Kind::Other && tokens[3].value == u"(") {
        for (size_t i = 4; i < tokens.size(); ++i) {
            if (tokens[i].kind == Token::Kind::Other && tokens[i].value == u")")
                break;
            if (tokens[i].isName())
                t.insertColumns << tokens[i].value.toLower();
        }
    }
    // The whole text is searched, but a string holding the word does not count, being an Other
    // token.
    for (const Token& token : tokens)
        if (token.is("RETURNING"))
            t.insertHasReturning = true;
}

// A FROM followed by a parenthesis is passed over, so "FROM (SELECT rowid FROM Itens)" gives
// itens. Without a match fromTable stays empty.
void readFrom(const std::vector<Token>& tokens, Translation& t)
{
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].is("FROM") && tokens[i + 1].isName()) {
            t.fromTable = tokens[i + 1].value.toLower();
            return;
        }
}

} // namespace

Translation translate(const QString& sql)
{
    Translation t;
    QString& out = t.text;
    out.reserve(sql.size() + 16);
    std::vector<Token> tokens;
    QHash<QString, int> named; // ":Name" -> its number
    // The greatest parameter number so far, not a count: ":A, ?5, :B" gives $1, $5 and $6, and
    // parameterNames gets empty entries for 2 to 4.
    int highest = 0;
    bool afterSemicolon = false;
    qsizetype statementStart = 0; // in sql
    int depth = 0;                // of parentheses
    // The ORDER BY being read: the depth it stands at; whether its current
    // term has pieces, and whether it names its NULLS itself.
    int orderDepth = -1;
    bool termOpen = false;
    bool nullsNamed = false;

    // Ends an ORDER BY term: NULL sorts first, as on the file.
    auto endTerm = [&] {
        // The words go in at the end of the last token, not of the output: a comment may follow
        // the term, and text added after "-- note" would become part of it. "ORDER BY Nome, Data
        // DESC" becomes "ORDER BY Nome NULLS FIRST, Data DESC NULLS LAST".
        if (orderDepth >= 0 && termOpen && !tokens.empty()) {
            const Token& last = tokens.back();
            out.insert(last.end, last.is("DESC") ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST"));
        }
        termOpen = false;
        nullsNamed = false;
    };
    // Callers pass the output's present length as the start, so this runs before the piece is
    // appended, and written() after it to set the end.
    auto significant = [&](Token::Kind kind, const QString& value, qsizetype at) {
        // Set by a piece that follows the ';', not by the ';' itself, so "SELECT 1;" still counts
        // as one statement.
        if (afterSemicolon)
            t.several = true;
        afterSemicolon = false;
        tokens.push_back({kind, value, at});
        // Pieces in deeper parentheses belong to the term too. After NULLS the term is no longer
        // open, so endTerm() adds nothing to "Nome NULLS LAST".
        if (orderDepth >= 0 && depth >= orderDepth) {
            if (tokens.back().is("NULLS")) {
                nullsNamed = true;
                termOpen = false;
            } else if (!nullsNamed) {
                termOpen = true;
            }
        }
    };
    // Called once a significant piece is written.
    auto written = [&] {
        if (!tokens.empty())
            tokens.back().end = out.size();
    };
    auto parameter = [&](int number, const QString& name) {
        highest = std::max(highest, number);
        while (t.parameterNames.size() < highest)
            t.parameterNames << QString();
        t.parameterNames[number - 1] = name;
        significant(Token::Kind::Other, QStringLiteral("$"), out.size());
        out += u'$' + QString::number(number);
        written();
    };

    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            out += c;
            ++i;
        } else if (c == u'\'') {
            // A string literal, its quotes doubled inside.
            const qsizetype start = i++;
            // A doubled quote is stepped over as a pair, so 'd''agua' is one literal; an unclosed
            // literal runs to the end of the text.
            while (i < n) {
                if (sql[i] == u'\'') {
                    if (i + 1 < n && sql[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            significant(Token::Kind::Other, QStringLiteral("'"), out.size());
            out += QStringView(sql).mid(start, i - start);
            written();
        } else if (c == u'$' && (i + 1 < n) && (sql[i + 1] == u'$' || isNameStart(sql[i + 1]))) {
            // A dollar-quoted body: $tag$ ... $tag$.
            qsizetype close = i + 1;
            // The tag is read up to its closing '$': "$$" has an empty one, and "$corpo$" ends
            // only at the next "$corpo$". A body without its end runs to the end of the text.
            while (close < n && isNamePart(sql[close]) && sql[close] != u'$')
                ++close;
            if (close < n && sql[close] == u'$') {
                const QString tag = sql.mid(i, close - i + 1);
                const qsizetype end = sql.indexOf(tag, close + 1);
                const qsizetype stop = end < 0 ? n : end + tag.size();
                significant(Token::Kind::Other, QStringLiteral("$$"), out.size());
                out += QStringView(sql).mid(i, stop - i);
                written();
                i = stop;
            } else {
                out += c;
                ++i;
            }
        } else if (c == u'"') {
            QString name;
            ++i;
            while (i < n) {
                if (sql[i] == u'"') {
                    if (i + 1 < n && sql[i + 1] == u'"') {
                        name += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += sql[i++];
            }
            // The alias is stored before the name is folded: AS "Total Geral" goes under total
            // geral with its own spelling.
            if (!tokens.empty() && tokens.back().is("AS"))
                t.aliases.insert(name.toLower(), name);
            significant(Token::Kind::Quoted, name, out.size());
            out += u'"' + name.toLower().replace(u'"', QStringLiteral("\"\"")) + u'"';
            written();
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            // Taken whole, ahead of the parameter branch: in "x::text" the second ':' would
            // otherwise start a parameter named text.
            significant(Token::Kind::Other, QStringLiteral("::"), out.size());
            out += QStringLiteral("::");
            written();
            i += 2;
        } else if (c == u':' && i + 1 < n && isNamePart(sql[i + 1])) {
            const qsizetype start = ++i;
            while (i < n && isNamePart(sql[i]))
                ++i;
            const QString name = sql.mid(start, i - start);
            // Numbers start at 1, so 0 means a name not met yet. The hash minds case: :Nome and
            // :nome are two parameters.
            int number = named.value(name);
            if (number == 0) {
                number = highest + 1;
                named.insert(name, number);
            }
            parameter(number, name);
        } else if (c == u'?') {
            const qsizetype start = ++i;
            while (i < n && sql[i].isDigit())
                ++i;
            if (i > start) {
                const QString digits = sql.mid(start, i - start);
                parameter(digits.toInt(), digits);
            } else {
                parameter(highest + 1, QString());
            }
        } else if (isNameStart(c)) {
            const qsizetype start = i;
            while (i < n && isNamePart(sql[i]))
                ++i;
            const QString word = sql.mid(start, i - start);
            // "Nome NOT LIKE :p" ends as: Nome COLLATE "und-x-icu" NOT ILIKE $1. The insertion
            // moves only the text from NOT on, where no rowid has been recorded, so rowidAt stays
            // right.
            if (word.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0) {
                // "a NOT LIKE p": the collation goes before NOT.
                if (!tokens.empty() && tokens.back().is("NOT"))
                    out.insert(tokens.back().at, LikeCollation);
                else
                    out += LikeCollation;
                significant(Token::Kind::Word, word, out.size());
                out += QStringLiteral("ILIKE");
                written();
                continue;
            }
            // Words that end an ORDER BY at its depth.
            static const char* const clauseEnds[] = {"LIMIT", "OFFSET", "UNION", "EXCEPT", "INTERSECT", "FOR", "FETCH"};
            // Checked before the word becomes a token, since endTerm() must still find the term's
            // last piece at the back. A LIMIT inside deeper parentheses ends nothing here, as its
            // depth differs.
            if (orderDepth == depth)
                for (const char* end : clauseEnds)
                    if (word.compare(QLatin1String(end), Qt::CaseInsensitive) == 0) {
                        endTerm();
                        orderDepth = -1;
                    }
            // Decided while ORDER is still the last token. The depth is set only after BY is
            // recorded, so that BY itself does not open a term.
            const bool orderBy = word.compare(QLatin1String("BY"), Qt::CaseInsensitive) == 0 && !tokens.empty()
                && tokens.back().is("ORDER");
            if (!tokens.empty() && tokens.back().is("AS"))
                t.aliases.insert(word.toLower(), word);
            // The position holds in the finished text, because later insertions go in at the end
            // of this word or beyond. A quoted "rowid" is not listed.
            if (word.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
                t.rowidAt << out.size();
            significant(Token::Kind::Word, word, out.size());
            out += word;
            written();
            if (orderBy) {
                orderDepth = depth;
                termOpen = false;
                nullsNamed = false;
            }
        } else if (c.isDigit()) {
            const qsizetype start = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.'))
                ++i;
            significant(Token::Kind::Other, QStringLiteral("0"), out.size());
            out += QStringView(sql).mid(start, i - start);
            written();
        } else {
            // In "ORDER BY f(a, b), c" the inner comma stands deeper than the ORDER BY and ends
            // nothing, while the outer one ends the first term. In "OVER (ORDER BY Data)" the ')'
            // ends the term and the ORDER BY with it.
            const bool endsTerm = c == u';' || ((c == u')' || c == u',') && orderDepth == depth);
            if (endsTerm)
                endTerm();
            if (c == u';') {
                orderDepth = -1;
                if (const QString piece = sql.mid(statementStart, i - statementStart).trimmed(); !piece.isEmpty())
                    t.statements << piece;
                statementStart = i + 1;
                afterSemicolon = true;
            } else {
                // Compared before the depth drops, as the ORDER BY was recorded at the inner
                // depth.
                if (c == u')' && orderDepth == depth)
                    orderDepth = -1;
                if (c == u'(')
                    ++depth;
                else if (c == u')')
                    --depth;
                // The comma between terms is stored directly, because significant() would count it
                // as a piece of the next term.
                if (c == u',' && orderDepth == depth)
                    tokens.push_back({Token::Kind::Other, QString(c), out.size()});
                else
                    significant(Token::Kind::Other, QString(c), out.size());
            }
            out += c;
            ++i;
            // A ';' gets no token, so written() would wrongly stretch the piece before it.
            if (c != u';')
                written();
        }
    }
    // The text may end inside an ORDER BY, whose last term still needs its NULLS.
    endTerm();
    if (const QString piece = sql.mid(statementStart).trimmed(); !piece.isEmpty())
        t.statements << piece;
    readInsert(tokens, t);
    if (!t.rowidAt.isEmpty())
        readFrom(tokens, t);
    return t;
}

} // namespace db::server
