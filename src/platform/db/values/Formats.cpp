/*
 * Turns numbers, dates and edit masks into screen text and typed text back into values. Each
 * number shown is first reduced to a Decimal, a string of digits with a power of ten;
 * formatDecimal then picks the pattern section, rounds, and lets render lay the digits out, while
 * generalText serves values without a pattern. In the other direction readTyped breaks typed text
 * into sign, digits and exponent, and each numeric parser builds its own type from those,
 * answering nullopt for what it cannot hold. The mask functions share maskTokens, and
 * parseMaskedDateTime cleans up its text before handing it to parseDateTime. No state is kept
 * between calls apart from constant tables.
 */
#include "platform/db/values/Formats.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace db {

namespace {

// ---------------------------------------------------------------- numbers

// digits × 10^exponent, digits without leading or trailing zeros; zero has
// no digits and no sign.
struct Decimal
{
    bool negative = false;
    std::string digits;
    // 1234,5 is held as the digits "12345" with exponent -1.
    int exponent = 0;
};

// Trailing zeros move into the exponent, so "75000" with exponent -4 becomes "75" with -1 and the
// value stays the same. When there are only zeros the whole Decimal is reset, sign included, so
// that zero can later be recognised by its empty digits and never shows a minus.
void normalise(Decimal& d)
{
    const auto first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d = Decimal{};
        return;
    }
    d.digits.erase(0, first);
    const auto last = d.digits.find_last_not_of('0');
    d.exponent += static_cast<int>(d.digits.size() - 1 - last);
    d.digits.erase(last + 1);
}

// The exact way in for integers and money: no double is involved, and the exponent alone says
// where the decimal point stands.
Decimal decimalOfMagnitude(bool negative, quint64 magnitude, int exponent)
{
    Decimal d{negative, std::to_string(magnitude), exponent};
    normalise(d);
    return d;
}

// The subtraction is done unsigned because the lowest qint64 has no positive counterpart: negating
// it as signed would overflow, while here it gives 2^63.
quint64 magnitudeOf(qint64 value)
{
    return value < 0 ? quint64(0) - quint64(value) : quint64(value);
}

// A double to 15 significant digits, as the shop's programs always showed
// them: 0.1 + 0.2 is 0,3 and 1.005 is 1,005.
Decimal decimalOf(double value)
{
    char buffer[64];
    // Precision 14 counts the digits after the first, which makes 15 in all. The longest result
    // for a finite value is 22 characters, well inside the buffer. Infinity and NaN have no digits
    // to read, so callers must deal with them first.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    // "-d.dddddddddddddde+XX"
    Decimal d;
    const char* p = buffer;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits += *p;
    }
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to
    // read.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);
    // The 15 digits are now read as one whole number, which moves the point 14 places right: 1.005
    // is "100500000000000" with exponent -14, then "1005" with -3.
    d.exponent = exponent - 14;
    normalise(d);
    return d;
}

// Rounded half away from zero to the given number of decimals.
Decimal roundedTo(Decimal d, int decimals)
{
    // How many digits lie past the last decimal kept: 9,95 is "995" with exponent -2, so one
    // decimal drops one digit. With none to drop the value is returned as it is; missing zeros are
    // added later by splitDigits.
    const int dropped = -decimals - d.exponent;
    if (dropped <= 0)
        return d;
    const int length = static_cast<int>(d.digits.size());
    // Here the value is below a tenth of the last place kept, so it rounds to zero and loses its
    // sign. When dropped equals length the first digit still decides: 0,005 to two decimals leaves
    // no digits, and the carry below puts in the '1' of 0,01.
    if (dropped > length)
        return Decimal{};
    const bool up = d.digits[length - dropped] >= '5';
    d.digits.erase(length - dropped);
    d.exponent = -decimals;
    if (up) {
        int i = static_cast<int>(d.digits.size()) - 1;
        // The carry turns nines into zeros until it meets another digit. If it runs off the front,
        // a '1' is put there: 9,95 to one decimal goes from "99" to "100" with exponent -1, which
        // normalise shortens to "1" with exponent 1.
        for (; i >= 0 && d.digits[i] == '9'; --i)
            d.digits[i] = '0';
        if (i >= 0)
            ++d.digits[i];
        else
            d.digits.insert(d.digits.begin(), '1');
    }
    normalise(d);
    return d;
}

// The integer digits (none for zero) and exactly `decimals` fraction digits
// of a value already rounded to that many decimals.
void splitDigits(const Decimal& d, int decimals, std::string& whole, std::string& fraction)
{
    const int length = static_cast<int>(d.digits.size());
    // Negative when zeros stand between the comma and the first digit: 0,05 is "5" with exponent
    // -2, so point is -1 and the fraction comes out as "05". Positions outside the stored digits
    // read as '0' on both sides.
    const int point = d.digits.empty() ? 0 : length + d.exponent; // digits before the point
    whole.clear();
    for (int i = 0; i < point; ++i)
        whole += i < length ? d.digits[i] : '0';
    fraction.clear();
    for (int i = 0; i < decimals; ++i) {
        const int at = point + i;
        fraction += at >= 0 && at < length ? d.digits[at] : '0';
    }
}

// Writes the digits as they are, with no rounding or grouping. Only doubles allow the exponent
// form; money and integers are written out in full whatever their size.
QString generalText(const Decimal& d, bool allowExponent)
{
    if (d.digits.empty())
        return QStringLiteral("0");
    const int length = static_cast<int>(d.digits.size());
    const int leading = length - 1 + d.exponent; // power of ten of the first digit
    std::string out = d.negative ? "-" : "";
    // 1E15 has leading 15 and takes the exponent, while 0,00001 has leading -5 and is still
    // written out.
    if (allowExponent && (leading >= 15 || leading < -5)) {
        out += d.digits[0];
        if (length > 1)
            out += ',' + d.digits.substr(1);
        out += 'E' + std::to_string(leading);
    } else {
        // The three cases are a point before the digits ("5" with exponent -2 gives 0,05), after
        // them ("12" with exponent 2 gives 1200) and among them ("12345" with exponent -1 gives
        // 1234,5).
        const int point = length + d.exponent;
        if (point <= 0)
            out += "0," + std::string(-point, '0') + d.digits;
        else if (point >= length)
            out += d.digits + std::string(point - length, '0');
        else
            out += d.digits.substr(0, point) + ',' + d.digits.substr(point);
    }
    return QString::fromLatin1(out);
}

// ---------------------------------------------------------------- patterns

struct Pattern
{
    // One element of a section, kept in the order it was written so that literals may stand
    // between digits. inFraction matters only for Digit and text only for Literal.
    struct Item
    {
        enum Kind { Digit, Point, Literal } kind;
        bool inFraction = false;
        QString text;
    };
    std::vector<Item> items;
    int wholePlaces = 0;
    // Counted from the leftmost '0' to the point, so a '#' to the right of a '0' is shown as well:
    // "#,##0" has four whole places and a minimum of one.
    int minWhole = 0;
    int fractionPlaces = 0;
    // The position of the last '0' after the point: "0.0##" has three fraction places and a
    // minimum of one.
    int minFraction = 0;
    bool grouping = false;
};

// The pattern's sections, split at ';' outside quotes.
std::vector<QStringView> sectionsOf(QStringView pattern)
{
    // The sections are views into the pattern, so the caller's string must outlive them.
    std::vector<QStringView> sections;
    // Null while outside quotes. Only the character that opened a quote closes it, so an
    // apostrophe inside double quotes is plain text.
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.push_back(pattern.sliced(start, i - start));
            start = i + 1;
        }
    }
    // Added even when nothing is left, so there is at least one section and formatDecimal can read
    // the first without a check.
    sections.push_back(pattern.sliced(start));
    return sections;
}

// Reads one section into items and counts. A comma only switches grouping on and leaves no item,
// so its position does not matter.
Pattern readPattern(QStringView section)
{
    Pattern p;
    bool afterPoint = false;
    int firstWholeZero = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'0' || c == u'#') {
            p.items.push_back({Pattern::Item::Digit, afterPoint, {}});
            if (afterPoint) {
                ++p.fractionPlaces;
                if (c == u'0')
                    p.minFraction = p.fractionPlaces;
            } else {
                if (c == u'0' && firstWholeZero < 0)
                    firstWholeZero = p.wholePlaces;
                ++p.wholePlaces;
            }
        } else if (c == u'.') {
            // Only the first point counts.
            if (!afterPoint)
                p.items.push_back({Pattern::Item::Point, false, {}});
            afterPoint = true;
        } else if (c == u',') {
            p.grouping = true;
        } else if (c == u'"' || c == u'\'') {
            // A quote that is never closed runs to the end of the section. Setting i to the
            // closing quote lets the loop's own increment step past it.
            const qsizetype close = section.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? section.size() : close;
            p.items.push_back({Pattern::Item::Literal, false, section.sliced(i + 1, end - i - 1).toString()});
            i = end;
        } else {
            p.items.push_back({Pattern::Item::Literal, false, QString(c)});
        }
    }
    if (firstWholeZero >= 0)
        p.minWhole = p.wholePlaces - firstWholeZero;
    return p;
}

// Lays a value, already rounded to the pattern's decimals, into the pattern.
// Integer digits fill the integer places from the right; the first place
// takes whatever digits are left over.
QString render(const Pattern& p, const Decimal& value, bool minus)
{
    std::string whole;
    std::string fraction;
    splitDigits(value, p.fractionPlaces, whole, fraction);
    // Zero arrives with no integer digits, so it is this padding that gives "0.00" its "0,00";
    // "#.00" shows just ",00".
    if (static_cast<int>(whole.size()) < p.minWhole)
        whole.insert(0, p.minWhole - whole.size(), '0');
    // Zeros go only from the end and only down to the minimum: with "0.0##", 2,500 becomes 2,5 and
    // 2,000 becomes 2,0.
    while (static_cast<int>(fraction.size()) > p.minFraction && fraction.back() == '0')
        fraction.pop_back();

    QString out;
    if (minus)
        out += u'-';
    const int n = static_cast<int>(whole.size());
    // Writes the digits from `from` up to but not including `to`. The dot depends on how many
    // digits are still to come, not on the pattern's places, so grouping stays right for numbers
    // longer than the pattern.
    const auto putWhole = [&](int from, int to) {
        for (int i = std::max(from, 0); i < to; ++i) {
            out += QLatin1Char(whole[i]);
            const int place = n - 1 - i;
            if (p.grouping && place > 0 && place % 3 == 0)
                out += u'.';
        }
    };
    int wholeIndex = 0;
    int fractionIndex = 0;
    for (const Pattern::Item& item : p.items) {
        switch (item.kind) {
        case Pattern::Item::Digit:
            if (item.inFraction) {
                if (fractionIndex < static_cast<int>(fraction.size()))
                    out += QLatin1Char(fraction[fractionIndex]);
                ++fractionIndex;
            } else {
                // The end of this place's share of the digits. For 1234567 in "#,##0" n is 7 with
                // four places: the first place ends at 4 and writes "1.234.", and the others write
                // one digit each, giving "1.234.567". For a one-digit number the first three ends
                // are zero or below, so those places write nothing.
                const int to = n - p.wholePlaces + wholeIndex + 1;
                putWhole(wholeIndex == 0 ? 0 : to - 1, to);
                ++wholeIndex;
            }
            break;
        case Pattern::Item::Point:
            // With no whole places in the pattern no Digit item would write the integer part, so
            // it goes before the comma: 12,5 in ".00" is "12,50".
            if (p.wholePlaces == 0)
                putWhole(0, n);
            // The comma depends on the digits left after trimming, so "#.##" shows 3 as "3" and
            // not "3,".
            if (!fraction.empty())
                out += u',';
            break;
        case Pattern::Item::Literal:
            out += item.text;
            break;
        }
    }
    return out;
}

QString formatDecimal(const QString& pattern, const Decimal& value, bool allowExponent)
{
    const std::vector<QStringView> sections = sectionsOf(pattern);
    // An empty first section means general text even if other sections follow it.
    if (sections[0].isEmpty())
        return generalText(value, allowExponent);
    const Pattern positive = readPattern(sections[0]);
    const Decimal rounded = roundedTo(value, positive.fractionPlaces);
    // Whether a value counts as zero is decided by the first section's decimals: with "0.00",
    // -0,004 ends here and shows no minus.
    if (rounded.digits.empty()) {
        if (sections.size() >= 3 && !sections[2].isEmpty())
            return render(readPattern(sections[2]), Decimal{}, false);
        return render(positive, rounded, false);
    }
    if (value.negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        const Pattern negative = readPattern(sections[1]);
        // The negative section may have a different number of decimals, so the unrounded value is
        // rounded afresh. Starting from the rounded one would round twice: 1,45 to one decimal and
        // then to none gives 2 instead of 1.
        Decimal magnitude = value;
        magnitude.negative = false;
        return render(negative, roundedTo(magnitude, negative.fractionPlaces), false);
    }
    return render(positive, rounded, rounded.negative);
}

// ---------------------------------------------------------------- typed text

struct Typed
{
    bool negative = false;
    std::string whole;
    std::string fraction;
    bool hasFraction = false; // a comma or a decimal point was typed
    std::string exponent;     // "-7", only when allowed
};

// Empty text succeeds and adds nothing, which is what lets ",5" and "5," through. After a refusal
// out may hold the digits read before the bad character.
bool appendDigits(QStringView text, std::string& out)
{
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        out += static_cast<char>(c.unicode());
    }
    return true;
}

// Thousands groups: "1.234.567", the first group one to three digits not
// starting with 0, every other group exactly three.
bool appendGrouped(QStringView text, std::string& out)
{
    // Collected apart so that out is untouched when a later group turns out wrong.
    std::string digits;
    qsizetype start = 0;
    for (bool first = true;; first = false) {
        const qsizetype dot = text.indexOf(u'.', start);
        const QStringView group = text.sliced(start, (dot < 0 ? text.size() : dot) - start);
        const bool sized = first ? group.size() >= 1 && group.size() <= 3 && group[0] != u'0' : group.size() == 3;
        if (!sized || !appendDigits(group, digits))
            return false;
        if (dot < 0)
            break;
        start = dot + 1;
    }
    out += digits;
    return true;
}

// Splits typed text without computing a value, so that each parser applies its own range and
// rounding. On success at least one digit is present in whole or fraction.
std::optional<Typed> readTyped(QStringView text, bool allowExponent)
{
    const QStringView s = text.trimmed();
    Typed t;
    qsizetype i = 0;
    bool signed_ = false;
    const auto skipBlanks = [&] {
        while (i < s.size() && s[i].isSpace())
            ++i;
    };
    // Called before and after the currency sign, so both "-R$ 7,50" and "R$ -7,50" are read. A
    // second sign is not consumed and is then refused as a digit.
    const auto readSign = [&] {
        if (!signed_ && i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
            t.negative = s[i] == u'-';
            signed_ = true;
            ++i;
            skipBlanks();
        }
    };
    readSign();
    if (s.sliced(i).startsWith(u"R$", Qt::CaseInsensitive)) {
        i += 2;
        skipBlanks();
    }
    readSign();
    QStringView body = s.sliced(i);

    if (allowExponent) {
        qsizetype e = body.indexOf(u'e', 0, Qt::CaseInsensitive);
        if (e >= 0) {
            QStringView power = body.sliced(e + 1);
            body = body.first(e);
            if (power.startsWith(u'+') || power.startsWith(u'-')) {
                if (power[0] == u'-')
                    t.exponent = "-";
                power = power.sliced(1);
            }
            // The digits are checked apart from the sign, so "1e" and "1e-" are refused.
            if (power.isEmpty() || !appendDigits(power, t.exponent))
                return std::nullopt;
        }
    }

    const qsizetype comma = body.indexOf(u',');
    if (comma >= 0 && body.indexOf(u',', comma + 1) >= 0)
        return std::nullopt;
    const QStringView whole = comma < 0 ? body : body.first(comma);
    if (comma >= 0) {
        t.hasFraction = true;
        if (!appendDigits(body.sliced(comma + 1), t.fraction))
            return std::nullopt;
    }
    // Grouping is tried first, which settles the ambiguous case: "1.234" is 1234, while "0.500"
    // fails on its leading 0 and "3.5" on its short second group, and both are read as decimals. A
    // dot that does not group is refused when there is also a comma or a second dot.
    const qsizetype dot = whole.indexOf(u'.');
    if (dot < 0) {
        if (!appendDigits(whole, t.whole))
            return std::nullopt;
    } else if (!appendGrouped(whole, t.whole)) {
        // Not thousands: a single dot typed as the decimal point.
        t.whole.clear();
        if (comma >= 0 || whole.indexOf(u'.', dot + 1) >= 0 || !appendDigits(whole.first(dot), t.whole)
            || !appendDigits(whole.sliced(dot + 1), t.fraction))
            return std::nullopt;
        t.hasFraction = true;
    }
    // Catches what passed the steps above without a digit, such as empty text, "R$", "," or ".".
    if (t.whole.empty() && t.fraction.empty())
        return std::nullopt;
    return t;
}

// ---------------------------------------------------------------- dates

bool readNumber(QStringView s, qsizetype& i, int minDigits, int maxDigits, int& value, int* count = nullptr)
{
    // Takes at most maxDigits and leaves further digits unread for the caller to trip over. The
    // position moves even when too few were found, so a caller has to give up on false.
    int read = 0;
    value = 0;
    while (read < maxDigits && i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
        value = value * 10 + (s[i].unicode() - u'0');
        ++i;
        ++read;
    }
    if (count)
        *count = read;
    return read >= minDigits;
}

// The position stays put on a mismatch, which allows an optional character to be tried, as
// parseDateTime does for the seconds.
bool readChar(QStringView s, qsizetype& i, QChar c)
{
    if (i < s.size() && s[i] == c) {
        ++i;
        return true;
    }
    return false;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// ---------------------------------------------------------------- masks

struct MaskToken
{
    // Input and Literal each take one position in the text; Case takes none and only affects what
    // is typed after it.
    enum Kind { Input, Literal, Case } kind;
    QChar c; // the mask character, the literal, or '>' '<' '!' for case
};

// Resolves escapes once for every user of a mask, so a token's kind, not its character, tells
// whether it is literal: "\0" becomes the literal 0 and not a digit place.
std::vector<MaskToken> maskTokens(QStringView mask)
{
    std::vector<MaskToken> tokens;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case u'\\':
            // A backslash at the very end has nothing to escape and is dropped.
            if (i + 1 < mask.size())
                tokens.push_back({MaskToken::Literal, mask[++i]});
            break;
        case u'!':
            break;
        case u'>':
            tokens.push_back({MaskToken::Case, c});
            break;
        case u'<':
            // The pair "<>" has to be tested before a lone '<'. It becomes '!', which is Qt's sign
            // for ending case conversion.
            if (i + 1 < mask.size() && mask[i + 1] == u'>') {
                tokens.push_back({MaskToken::Case, u'!'});
                ++i;
            } else {
                tokens.push_back({MaskToken::Case, c});
            }
            break;
        case u'_':
            tokens.push_back({MaskToken::Literal, u' '});
            break;
        case u'L': case u'l': case u'A': case u'a': case u'C': case u'c': case u'0': case u'9': case u'#':
            tokens.push_back({MaskToken::Input, c});
            break;
        default:
            tokens.push_back({MaskToken::Literal, c});
        }
    }
    return tokens;
}

bool isBlankChar(const EditMask& mask, QChar c)
{
    return c == mask.blank || c == u'_' || c == u' ';
}

} // namespace

// ---------------------------------------------------------------- display

QString formatFloat(const QString& pattern, double value)
{
    // Handled ahead of the pattern because decimalOf can only take finite values apart.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return formatDecimal(pattern, decimalOf(value), true);
}

QString formatMoney(const QString& pattern, Money value)
{
    // Exponent -4 reads the raw integer as ten-thousandths: raw -75000 is "75" with exponent -1
    // and negative, and in "R$ 0.00" it shows as "-R$ 7,50".
    return formatDecimal(pattern, decimalOfMagnitude(value.raw() < 0, magnitudeOf(value.raw()), -4), false);
}

QString formatInteger(const QString& pattern, qint64 value)
{
    return formatDecimal(pattern, decimalOfMagnitude(value < 0, magnitudeOf(value), 0), false);
}

QString generalFloatText(double value)
{
    if (!std::isfinite(value))
        return formatFloat(QString(), value);
    return generalText(decimalOf(value), true);
}

QString generalMoneyText(Money value)
{
    return generalText(decimalOfMagnitude(value.raw() < 0, magnitudeOf(value.raw()), -4), false);
}

// ---------------------------------------------------------------- parsing

std::optional<Money> parseMoney(QStringView text)
{
    const std::optional<Typed> t = readTyped(text, false);
    if (!t)
        return std::nullopt;
    try {
        // The point is always written, so the text may be "5." or ".5" as well as "-1234.56". An
        // amount too large arrives as MoneyOverflow and gets the same answer as unreadable text.
        return Money::fromDecimal((t->negative ? "-" : "") + t->whole + '.' + t->fraction);
    } catch (const MoneyOverflow&) {
        return std::nullopt;
    }
}

std::optional<double> parseFloat(QStringView text)
{
    const std::optional<Typed> t = readTyped(text, true);
    if (!t)
        return std::nullopt;
    // Rebuilt with a decimal point for from_chars, which ignores the locale: ",5" becomes "0.5"
    // and "-1.234,5" becomes "-1234.5".
    std::string plain = (t->negative ? "-" : "") + (t->whole.empty() ? "0" : t->whole);
    if (!t->fraction.empty())
        plain += '.' + t->fraction;
    if (!t->exponent.empty())
        plain += 'e' + t->exponent;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A number too large or too small for a double comes back as an error code and is refused, not
    // turned into infinity or zero.
    if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

std::optional<qint64> parseInteger(QStringView text)
{
    const std::optional<Typed> t = readTyped(text, false);
    // A separator is enough to refuse, even with nothing after it: "3," is not an integer here.
    if (!t || t->hasFraction)
        return std::nullopt;
    // Negative numbers reach one further than positive ones, so the limit depends on the sign.
    const quint64 limit = t->negative ? quint64(1) << 63 : quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (char c : t->whole) {
        const quint64 digit = quint64(c - '0');
        // Tested before multiplying, so the magnitude cannot wrap around. At the last digit of
        // 9223372036854775808 the bound is 922337203685477580 with a minus, which just passes, and
        // one less without it, which refuses.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // The negation is done unsigned again so that 2^63 becomes the lowest qint64 without
    // overflowing.
    return t->negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
}

std::optional<bool> parseBoolean(QStringView text)
{
    const QStringView s = text.trimmed();
    for (QStringView yes : {u"T", u"True", u"1"}) {
        if (s.compare(yes, Qt::CaseInsensitive) == 0)
            return true;
    }
    for (QStringView no : {u"F", u"False", u"0"}) {
        if (s.compare(no, Qt::CaseInsensitive) == 0)
            return false;
    }
    return std::nullopt;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// ---------------------------------------------------------------- dates

QString dateText(QDate date)
{
    if (!date.isValid())
        return QString();
    return twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/'
        + QString::number(date.year()).rightJustified(4, u'0');
}

const QStringList& monthNames()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList names{QStringLiteral("Janeiro"),  QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                   QStringLiteral("Abril"),    QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                   QStringLiteral("Julho"),    QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                   QStringLiteral("Outubro"),  QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return names;
}

QString dateTimeText(const QDateTime& value)
{
    const QString date = dateText(value.date());
    const QTime time = value.time();
    // Only hours, minutes and seconds are looked at: half a second past midnight still shows as
    // the date alone. An invalid date gives "" whatever the time.
    if (date.isEmpty() || !time.isValid() || (time.hour() == 0 && time.minute() == 0 && time.second() == 0))
        return date;
    return date + u' ' + twoDigits(time.hour()) + u':' + twoDigits(time.minute()) + u':' + twoDigits(time.second());
}

std::optional<QDateTime> parseDateTime(QStringView text)
{
    const QStringView s = text.trimmed();
    qsizetype i = 0;
    int day, month, year, yearDigits;
    // The reads run left to right and stop at the first failure, so the numbers are used only
    // after all of them were set. Three year digits are refused because neither the short nor the
    // full form fits.
    if (!readNumber(s, i, 1, 2, day) || !readChar(s, i, u'/') || !readNumber(s, i, 1, 2, month)
        || !readChar(s, i, u'/') || !readNumber(s, i, 2, 4, year, &yearDigits) || yearDigits == 3)
        return std::nullopt;
    // Decided by the digits typed, not by the value: "49" is 2049 and "50" is 1950, but "0049"
    // stays year 49.
    if (yearDigits == 2)
        year += year < 50 ? 2000 : 1900;
    int hour = 0, minute = 0, second = 0;
    if (i < s.size()) {
        // Also stops a year of five digits, since the fifth is still unread at this point.
        if (!s[i].isSpace())
            return std::nullopt;
        while (i < s.size() && s[i].isSpace())
            ++i;
        if (!readNumber(s, i, 1, 2, hour) || !readChar(s, i, u':') || !readNumber(s, i, 2, 2, minute))
            return std::nullopt;
        // Seconds are optional, but once the colon is typed both digits must follow: "14:30:" is
        // refused.
        if (readChar(s, i, u':') && !readNumber(s, i, 2, 2, second))
            return std::nullopt;
        if (i < s.size())
            return std::nullopt;
    }
    // The readers check only digit counts; 31/02 and 25:00 are caught here.
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return std::nullopt;
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// ---------------------------------------------------------------- masks

EditMask parseEditMask(const QString& text)
{
    QStringList parts{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Splitting ends at three parts, so a further ';' just joins the last part, of which only
        // the first character is used.
        if (c == u';' && parts.size() < 3) {
            parts.append(QString());
            continue;
        }
        parts.last() += c;
        // In the mask part an escaped character is copied along with its backslash, so that "\;"
        // does not split and maskTokens still sees the escape. In the other two parts a backslash
        // is an ordinary character.
        if (c == u'\\' && i + 1 < text.size() && parts.size() == 1)
            parts.last() += text[++i];
    }
    EditMask mask;
    mask.mask = parts[0];
    // Only a leading '0' turns the literals off; any other text leaves them on.
    if (parts.size() > 1 && !parts[1].isEmpty())
        mask.saveLiterals = parts[1][0] != u'0';
    if (parts.size() > 2 && !parts[2].isEmpty())
        mask.blank = parts[2][0];
    return mask;
}

QString qtInputMask(const EditMask& mask)
{
    if (mask.mask.isEmpty())
        return QString();
    // The same character classes under Qt's letters; note that the digits
    // swap: a required digit is '9' in Qt, an optional one '0'.
    static const QString from = QStringLiteral("LlAaCc09#");
    // Matched to the string above by position, so the two must keep the same length and order.
    // "!99/99/0000 90:00" comes out as "00/00/9999 09:99;_".
    static const QString to = QStringLiteral("AaNnXx90#");
    // Literals that Qt would read as mask characters; without a backslash a literal 'D' or '#'
    // would turn into an input place.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb<>!\\[]{}");
    QString out;
    for (const MaskToken& token : maskTokens(mask.mask)) {
        switch (token.kind) {
        case MaskToken::Input:
            // indexOf always finds the character, because maskTokens makes Input tokens only from
            // these nine. A new input character has to be added in both places.
            out += to[from.indexOf(token.c)];
            break;
        case MaskToken::Case:
            out += token.c;
            break;
        case MaskToken::Literal:
            if (qtSpecial.contains(token.c))
                out += u'\\';
            out += token.c;
            break;
        }
    }
    return out + u';' + mask.blank;
}

QString maskedDisplayText(const EditMask& mask, const QDateTime& value)
{
    // Hours and minutes of midnight too: a mask that has places for them
    // shows "00:00", not blanks that read as a time never given.
    const QString date = dateText(value.date());
    // A missing time is shown as midnight, so a valid date always fills the time places.
    const QTime time = value.time().isValid() ? value.time() : QTime(0, 0);
    const QString source = date.isEmpty() ? date
                                          : date + u' ' + twoDigits(time.hour()) + u':' + twoDigits(time.minute()) + u':'
                                                + twoDigits(time.second());
    qsizetype next = 0;
    QString out;
    for (const MaskToken& token : maskTokens(mask.mask)) {
        if (token.kind == MaskToken::Literal) {
            out += token.c;
            // The text moves on only when it holds the same literal, so separators are not written
            // twice, and a literal the text lacks does not cost it a character. Whatever remains
            // after the last token, such as ":00" seconds under an hh:mm mask, is cut off.
            if (next < source.size() && source[next] == token.c)
                ++next;
        } else if (token.kind == MaskToken::Input) {
            out += next < source.size() ? source[next++] : mask.blank;
        }
    }
    return out;
}

bool isBlankMaskedText(const EditMask& mask, QStringView text)
{
    // Literals are matched by membership and not by position, because in text whose blanks were
    // dropped ("// :") they no longer stand where the mask has them.
    QString literals;
    for (const MaskToken& token : maskTokens(mask.mask)) {
        if (token.kind == MaskToken::Literal)
            literals += token.c;
    }
    for (QChar c : text) {
        if (!isBlankChar(mask, c) && !literals.contains(c))
            return false;
    }
    return true;
}

std::optional<QDateTime> parseMaskedDateTime(QStringView text)
{
    // Take the blanks out of each part of dd/mm/yyyy hh:mm:ss and read what
    // is left as typed text; the time may be left blank altogether.
    const QString s = text.toString().replace(u'_', u' ');
    const qsizetype firstSlash = s.indexOf(u'/');
    const qsizetype secondSlash = firstSlash < 0 ? -1 : s.indexOf(u'/', firstSlash + 1);
    if (secondSlash < 0)
        return std::nullopt;
    // The mask's year has four required places; two digits are a year left
    // half typed, not 20xx.
    qsizetype yearEnd = secondSlash + 1;
    while (yearEnd < s.size() && s[yearEnd] >= u'0' && s[yearEnd] <= u'9')
        ++yearEnd;
    // A blank inside the year ends the run of digits early, so "20__" stops here before
    // parseDateTime could take it for 2020.
    if (yearEnd - secondSlash - 1 != 4)
        return std::nullopt;
    QString time = s.sliced(yearEnd);
    time.remove(u' ');
    // Nothing but colons, or nothing at all, is a time left blank: " __:__" shrinks to ":" and is
    // dropped. A half-typed "14:__" leaves "14:", which parseDateTime refuses.
    if (time.count(u':') == time.size())
        time.clear();
    // Blanks are removed from day and month only, so "1_/2_/2026" reads as 1/2/2026. The one space
    // parseDateTime needs before the time is put back below.
    QString typed = s.first(secondSlash).remove(u' ') + s.sliced(secondSlash, yearEnd - secondSlash);
    if (!time.isEmpty())
        typed += u' ' + time;
    return parseDateTime(typed);
}

} // namespace db
