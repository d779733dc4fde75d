/*
 * Compares UTF-8 and UTF-16 text code point by code point under one case-insensitive rule, and
 * matches LIKE patterns by it. A reader decodes its encoding, a fold function maps each code
 * point, and comparePass() compares the results, so both encodings share one order. compareWith()
 * makes a primary pass and, on a tie, a secondary one; startsWithText() and likeUtf8() use the
 * secondary fold alone, so accents count in them.
 */
#include "platform/db/values/TextCompare.h"

#include <QChar>
#include <QString>

#include <array>
#include <vector>

namespace db {
namespace {

// Folding through tables: primary = lower case without accents, secondary =
// lower case with its accents. The tables cover Latin-1 and Latin Extended;
// other characters fold through Qt's case folding.
constexpr char32_t TableSize = 0x250;

struct FoldTables
{
    std::array<char32_t, TableSize> primary{};
    std::array<char32_t, TableSize> secondary{};

    FoldTables()
    {
        for (char32_t c = 0; c < TableSize; ++c) {
            const char32_t lower = QChar::toLower(c);
            secondary[c] = lower;
            primary[c] = stripAccent(lower);
        }
    }

    static char32_t stripAccent(char32_t c)
    {
        QChar ch(static_cast<char16_t>(c));
        // "ã" decomposes into 'a' and a tilde, and the base letter is kept. Compatibility forms
        // such as 'ª' are not canonical and stay as they are.
        while (ch.decompositionTag() == QChar::Canonical) {
            const QString parts = ch.decomposition();
            if (parts.isEmpty())
                break;
            ch = parts.at(0);
        }
        return ch.unicode();
    }
};

// Built once when the program loads: the comparison runs millions of times
// in a sort and must not pay for a guarded static on every character.
const FoldTables foldTables;

inline const FoldTables& tables()
{
    return foldTables;
}

inline char32_t primaryOf(char32_t c)
{
    // Past the table no accent is stripped, so an accented letter there differs from its base
    // letter already in the primary pass.
    return c < TableSize ? tables().primary[c] : QChar::toCaseFolded(c);
}

inline char32_t secondaryOf(char32_t c)
{
    return c < TableSize ? tables().secondary[c] : QChar::toCaseFolded(c);
}

// Code points from UTF-8 or UTF-16, one at a time.
struct Utf8Reader
{
    const unsigned char* p;
    const unsigned char* end;

    bool atEnd() const { return p >= end; }
    char32_t next()
    {
        const unsigned char b = *p++;
        if (b < 0x80)
            return b;
        // The lead byte gives the number of bytes that follow: "ã" is C3 A3, so extra is 1 and (3
        // << 6) | 0x23 makes 0xE3. A stray or cut sequence still consumes at least one byte, so
        // the callers' loops end.
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t c = b & (0x3F >> extra);
        while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80)
            c = (c << 6) | (*p++ & 0x3F);
        return c;
    }
};

struct Utf16Reader
{
    const char16_t* p;
    const char16_t* end;

    bool atEnd() const { return p >= end; }
    char32_t next()
    {
        const char16_t u = *p++;
        if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p))
            return QChar::surrogateToUcs4(u, *p++);
        return u;
    }
};

template <typename Reader, typename Fold>
int comparePass(Reader a, Reader b, Fold fold)
{
    while (!a.atEnd() && !b.atEnd()) {
        const char32_t ca = fold(a.next());
        const char32_t cb = fold(b.next());
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.atEnd() && b.atEnd())
        return 0;
    return a.atEnd() ? -1 : 1;
}

template <typename Reader>
int compareWith(Reader a, Reader b)
{
    // The readers are passed by value, so the second pass starts at the beginning again. "água"
    // comes before "banana" here because 'a' < 'b'; the secondary fold alone would put 'á' (0xE1)
    // after 'b' (0x62).
    if (const int first = comparePass(a, b, primaryOf))
        return first;
    return comparePass(a, b, secondaryOf);
}

Utf16Reader reader(QStringView s)
{
    const auto* data = reinterpret_cast<const char16_t*>(s.utf16());
    return {data, data + s.size()};
}

std::vector<char32_t> foldedUtf8(const char* s, int length)
{
    // The code points stay unfolded: likeUtf8() looks for the escape character as given and folds
    // at each comparison.
    std::vector<char32_t> out;
    out.reserve(static_cast<size_t>(length));
    Utf8Reader r{reinterpret_cast<const unsigned char*>(s), reinterpret_cast<const unsigned char*>(s) + length};
    while (!r.atEnd())
        out.push_back(r.next());
    return out;
}

} // namespace

int compareText(QStringView a, QStringView b)
{
    return compareWith(reader(a), reader(b));
}

int compareTextUtf8(const char* a, int lengthA, const char* b, int lengthB)
{
    const auto* ua = reinterpret_cast<const unsigned char*>(a);
    const auto* ub = reinterpret_cast<const unsigned char*>(b);
    return compareWith(Utf8Reader{ua, ua + lengthA}, Utf8Reader{ub, ub + lengthB});
}

bool startsWithText(QStringView text, QStringView prefix)
{
    Utf16Reader t = reader(text);
    Utf16Reader p = reader(prefix);
    while (!p.atEnd()) {
        if (t.atEnd() || secondaryOf(t.next()) != secondaryOf(p.next()))
            return false;
    }
    return true;
}

bool likeUtf8(const char* pattern, int patternLength, const char* text, int textLength, char32_t escape)
{
    const std::vector<char32_t> pat = foldedUtf8(pattern, patternLength);
    const std::vector<char32_t> str = foldedUtf8(text, textLength);
    // Iterative wildcard match with backtracking to the last '%'.
    size_t p = 0, s = 0, starP = std::string::npos, starS = 0;
    while (s < str.size()) {
        // Tested before the wildcards, so an escaped '%' or '_' is compared as a plain character.
        // An escape of 0 turns this branch off.
        if (p < pat.size() && escape && pat[p] == escape) {
            if (p + 1 == pat.size())
                return false; // an escape with nothing after it matches nothing, as in SQLite
            if (secondaryOf(pat[p + 1]) == secondaryOf(str[s])) {
                p += 2;
                ++s;
                continue;
            }
        } else if (p < pat.size() && pat[p] == U'%') {
            starP = p++;
            starS = s;
            continue;
        } else if (p < pat.size() && (pat[p] == U'_' || secondaryOf(pat[p]) == secondaryOf(str[s]))) {
            ++p;
            ++s;
            continue;
        }
        if (starP == std::string::npos)
            return false;
        // Let the last '%' take one more character and retry. "%ab" on "aab" fails at the second
        // 'a', restarts with s = 1 and then matches.
        p = starP + 1;
        s = ++starS;
    }
    // The text is used up; only '%' can match the nothing that is left.
    while (p < pat.size() && pat[p] == U'%')
        ++p;
    return p == pat.size();
}

} // namespace db
