/*
 * Pins down how numbers, money, booleans and dates become Brazilian-style text and how typed text
 * becomes values again. Most tests walk a table of inputs and expected results, with a trace
 * naming the failing row. Parsers return an empty optional for text they refuse, so refusal is
 * compared like any other result. Edit masks are first split by parseEditMask, and the result then
 * drives the Qt mask, the display text and the blank test. Two tests change process-wide state,
 * the time zone and the default locale, and put the earlier setting back at their end.
 */
#include "platform/db/values/Formats.h"
#include "support/Printers.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

using namespace db;

namespace {

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

// Takes a decimal point, not a comma. Money counts ten-thousandths, so "8.3325" is raw 83325 and
// the smallest step is 0.0001.
Money m(const char* text)
{
    return Money::fromDecimal(text);
}

// Leaving out the time gives midnight, which is also what the parser yields for a date typed
// alone.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// ---------------------------------------------------------------- display

TEST(FormatsDisplay, FloatPatterns)
{
    // Rounding follows the decimal digits, halves away from zero: 2.675 is stored slightly below
    // that value yet shows "2,68", and -0.125 shows "-0,13". A result that rounds to zero loses
    // its sign, as -0.004 does. Semicolons separate the positive, negative and zero sections; the
    // section follows the rounded value, so 0.001 under ",0.00;;Zero" gives "Zero", and an empty
    // negative section falls back to the first with a minus sign. NaN and infinity ignore the
    // pattern.
    const struct
    {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        {",0.00", 1234.5, "1.234,50"},
        {",0.00", -7.5, "-7,50"},
        {",0.00", 0, "0,00"},
        {",0.00", 1234567.891, "1.234.567,89"},
        {",0.00", 999.995, "1.000,00"},
        {",0.00", 2.675, "2,68"},
        {",0.00", 1.005, "1,01"},
        {",0.00", -0.125, "-0,13"},
        {",0.00", -0.004, "0,00"},
        {",0.00", 1e20, "100.000.000.000.000.000.000,00"},
        {"#,##0.00", 123.4, "123,40"},
        {"#0.00", 1234.5, "1234,50"},
        {"00000", 7, "00007"},
        {"00000", -7, "-00007"},
        {"0000", 12345, "12345"},
        {"0", 0.5, "1"},
        {"0", -0.4, "0"},
        {",0", 1234567, "1.234.567"},
        {"R$ ,0.00", 1234.56, "R$ 1.234,56"},
        {"R$ ,0.00", -7.5, "-R$ 7,50"},
        {"#.##", 0.5, ",5"},
        {"#.##", 0, ""},
        {"0.##", 1.5, "1,5"},
        {"0.0#", 1, "1,0"},
        {"0.0#", 1.25, "1,25"},
        {"00000-000", 1234567, "01234-567"},
        {"0 'un'", 3, "3 un"},
        {"\"Total: \"0.00", 3, "Total: 3,00"},
        {"'a;b' 0", 3, "a;b 3"},
        {",0.00;(,0.00)", -1234.5, "(1.234,50)"},
        {",0.00;(,0.00)", 1234.5, "1.234,50"},
        {",0.00;;Zero", 0.001, "Zero"},
        {",0.00;;Zero", -7, "-7,00"},
        {"", 8.3332, "8,3332"},
        {",0.00", std::nan(""), "NAN"},
        {",0.00", -HUGE_VAL, "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " " << c.value);
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text));
    }
}

TEST(FormatsDisplay, MoneyPatternsAreExact)
{
    // The extremes need 19 significant digits, more than a double holds, so going through floating
    // point would spoil them. Max is 922337203685477.5807 and rounds to ",58" at two places.
    // Halves go away from zero, so 0.005 becomes "0,01" while 1.0049 stays "1,00".
    const struct
    {
        const char* pattern;
        Money value;
        const char* text;
    } cases[] = {
        {",0.00", m("8.3325"), "8,33"},
        {",0.00", m("0.005"), "0,01"},
        {",0.00", m("-0.005"), "-0,01"},
        {",0.00", m("-0.0049"), "0,00"},
        {",0.00", m("1.0049"), "1,00"},
        {",0.00", m("1234.5"), "1.234,50"},
        {",0.0000", m("-1234.5678"), "-1.234,5678"},
        {"0.000000", m("1.5"), "1,500000"},
        {"R$ ,0.00", m("-7.5"), "-R$ 7,50"},
        {",0.00", Money::fromRaw(Max), "922.337.203.685.477,58"},
        {",0.00", Money::fromRaw(Min), "-922.337.203.685.477,58"},
        {"", m("8.3332"), "8,3332"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " " << c.value.raw());
        EXPECT_EQ(formatMoney(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text));
    }
}

TEST(FormatsDisplay, IntegerPatterns)
{
    // Min has no positive counterpart in qint64, so its digits cannot be had by simply negating
    // it. Zero padding counts digits only: -42 under "0000" is "-0042", with the sign in addition
    // to the four places.
    const struct
    {
        const char* pattern;
        qint64 value;
        const char* text;
    } cases[] = {
        {"00000", 7, "00007"},
        {"0000", -42, "-0042"},
        {",0", Min, "-9.223.372.036.854.775.808"},
        {",0", 999, "999"},
        {",0", 1000, "1.000"},
        {"0.00", 7, "7,00"},
        {"", -15, "-15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << " " << c.value);
        EXPECT_EQ(formatInteger(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text));
    }
}

TEST(FormatsDisplay, GeneralText)
{
    // General text keeps at most 15 significant digits, which turns 0.1 + 0.2 into "0,3". A whole
    // number of 15 digits is written out, while 1e15 needs 16 and switches to an exponent. Small
    // values switch too: 0.00001 is still plain, -1.5e-7 is not. Negative zero loses its sign.
    const struct
    {
        double value;
        const char* text;
    } floats[] = {
        {8.3332, "8,3332"},
        {1234.5, "1234,5"},
        {3, "3"},
        {-0.5, "-0,5"},
        {-0.0, "0"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {-1.5e-7, "-1,5E-7"},
        {0.00001, "0,00001"},
    };
    for (const auto& f : floats) {
        SCOPED_TRACE(f.value);
        EXPECT_EQ(generalFloatText(f.value), QString::fromUtf8(f.text));
    }

    // Amounts show up to four decimals without trailing zeros and never need an exponent, even at
    // the lowest raw value.
    const struct
    {
        Money value;
        const char* text;
    } amounts[] = {
        {m("8.3332"), "8,3332"},
        {m("1234.5"), "1234,5"},
        {m("3"), "3"},
        {m("-0.5"), "-0,5"},
        {m("0"), "0"},
        {Money::fromRaw(Min), "-922337203685477,5808"},
    };
    for (const auto& a : amounts) {
        SCOPED_TRACE(a.value.raw());
        EXPECT_EQ(generalMoneyText(a.value), QString::fromUtf8(a.text));
    }
}

// ---------------------------------------------------------------- parsing

TEST(FormatsParse, Money)
{
    // A lone dot is ambiguous. It separates thousands when the grouping fits, so "1.234" is 1234,
    // but it is the decimal point in "3.5", in "0.500" because of the leading zero, and in
    // "1234.567" because four digits precede it. Beyond four decimals a half goes to the even
    // neighbour, unlike in display: "1,00005" gives raw 10000 and "1,00015" gives 10002. One sign
    // is accepted, before or after "R$", and one unit past Max is refused rather than wrapped.
    const struct
    {
        const char* text;
        std::optional<qint64> raw;
    } cases[] = {
        {"1.234,56", 12345600},
        {"1234,56", 12345600},
        {"-7,50", -75000},
        {"+3", 30000},
        {"R$ 1.234,56", 12345600},
        {"-R$ 7,50", -75000},
        {"R$ -7,50", -75000},
        {"0,5", 5000},
        {",5", 5000},
        {"5,", 50000},
        {"  12,5  ", 125000},
        {"3.5", 35000},
        {"1.234", 12340000},
        {"1.234.567,8", 12345678000},
        {"0.500", 5000},
        {"1234.567", 12345670},
        {"1,00005", 10000},
        {"1,00015", 10002},
        {"922337203685477,5807", Max},
        {"922337203685477,5808", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.2,5", std::nullopt},
        {"1.23.4", std::nullopt},
        {"1.234.5", std::nullopt},
        {"1 234", std::nullopt},
        {"1e5", std::nullopt},
        {"--1", std::nullopt},
        {"-R$ -1", std::nullopt},
        {"R$", std::nullopt},
        {",", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Money> parsed = parseMoney(QString::fromUtf8(c.text));
        // Comparing raw counts inside optionals lets one assertion cover both an accepted amount
        // and a refusal, without dereferencing an empty result.
        EXPECT_EQ(parsed ? std::optional(parsed->raw()) : std::nullopt, c.raw);
    }
}

TEST(FormatsParse, FloatAndInteger)
{
    // Exponents are accepted here, though not for money. An exponent without digits, or a value
    // too large for a double such as "1e999", is refused instead of becoming infinity.
    const struct
    {
        const char* text;
        std::optional<double> value;
    } floats[] = {
        {"1.234,56", 1234.56},
        {"-0,1", -0.1},
        {"3.5", 3.5},
        {"7", 7},
        {"1E20", 1e20},
        {"-1,5E-7", -1.5e-7},
        {"2e+3", 2000},
        {"1e999", std::nullopt},
        {"1E", std::nullopt},
        {"abc", std::nullopt},
        {"1,2,3", std::nullopt},
    };
    for (const auto& f : floats) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(parseFloat(QString::fromUtf8(f.text)), f.value);
    }

    // Dots can only group thousands here, so "3.5" is refused, and so is any comma, even the
    // trailing one in "5," that money accepts. Min must parse although its magnitude is one more
    // than Max.
    const struct
    {
        const char* text;
        std::optional<qint64> value;
    } integers[] = {
        {"1.234", 1234},
        {"+7", 7},
        {" -42 ", -42},
        {"9223372036854775807", Max},
        {"-9.223.372.036.854.775.808", Min},
        {"9223372036854775808", std::nullopt},
        {"1,5", std::nullopt},
        {"5,", std::nullopt},
        {"3.5", std::nullopt},
        {"1e3", std::nullopt},
        {"x", std::nullopt},
    };
    for (const auto& i : integers) {
        SCOPED_TRACE(i.text);
        EXPECT_EQ(parseInteger(QString::fromUtf8(i.text)), i.value);
    }
}

TEST(FormatsParse, DisplayedTextReadsBack)
{
    // Both texts carry all four decimals that Money can hold, so the round trip is exact down to
    // 0.0001 and at the lowest raw value. A pattern with two decimals would lose digits here.
    for (const char* text : {"0", "8.3332", "-1234567.8901", "0.0001", "-922337203685477.5808"}) {
        const Money value = m(text);
        SCOPED_TRACE(text);
        EXPECT_EQ(parseMoney(generalMoneyText(value)), value);
        EXPECT_EQ(parseMoney(formatMoney(QStringLiteral("R$ ,0.0000"), value)), value);
    }
    // These values need no more than 15 significant digits, so the general text loses nothing and
    // exact comparison holds. A value such as 1.0 / 3 would not come back equal.
    for (double value : {8.3332, -1234.5, 0.1, 1e20, -1.5e-7, 123456789012345.0}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(parseFloat(generalFloatText(value)), value);
    }
    for (qint64 value : {qint64(0), qint64(-1000), Max, Min}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(parseInteger(formatInteger(QStringLiteral(",0"), value)), value);
    }
}

TEST(FormatsParse, Boolean)
{
    // Case and surrounding spaces do not count, but only T, F, True, False, 1 and 0 are words for
    // a boolean. Anything else, including empty text, is refused rather than read as false.
    const struct
    {
        const char* text;
        std::optional<bool> value;
    } cases[] = {
        {"T", true}, {"t", true}, {"True", true}, {"TRUE", true}, {"1", true},
        {"F", false}, {"f", false}, {"false", false}, {" False ", false}, {"0", false},
        {"Verdadeiro", std::nullopt}, {"yes", std::nullopt}, {"2", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseBoolean(QString::fromUtf8(c.text)), c.value);
    }
    EXPECT_EQ(parseBoolean(booleanText(true)), true);
    EXPECT_EQ(parseBoolean(booleanText(false)), false);
}

// ---------------------------------------------------------------- dates

TEST(FormatsDate, Text)
{
    // The time is left out only at exact midnight; one second later it appears in full. Years are
    // padded to four digits, and an invalid date gives empty text.
    EXPECT_EQ(dateText(QDate(2026, 12, 20)), "20/12/2026");
    EXPECT_EQ(dateText(QDate(987, 1, 2)), "02/01/0987");
    EXPECT_EQ(dateText(QDate()), "");
    EXPECT_EQ(dateTimeText(at(2026, 12, 20)), "20/12/2026");
    EXPECT_EQ(dateTimeText(at(2026, 12, 20, 14, 30, 5)), "20/12/2026 14:30:05");
    EXPECT_EQ(dateTimeText(at(2026, 12, 20, 0, 0, 1)), "20/12/2026 00:00:01");
    EXPECT_EQ(dateTimeText(QDateTime()), "");
}

TEST(FormatsDate, Parse)
{
    // Two-digit years split at 50: "49" is 2049 and "50" is 1950, while three digits are refused.
    // Day and month may have one digit. A time needs minutes of two digits, seconds are optional,
    // and a date that the calendar lacks is refused instead of rolling into the next month.
    const struct
    {
        const char* text;
        std::optional<QDateTime> value;
    } cases[] = {
        {"20/12/2026", at(2026, 12, 20)},
        {"1/2/2026", at(2026, 2, 1)},
        {"20/12/26", at(2026, 12, 20)},
        {"20/12/49", at(2049, 12, 20)},
        {"20/12/50", at(1950, 12, 20)},
        {" 20/12/2026 14:30 ", at(2026, 12, 20, 14, 30)},
        {"20/12/2026 9:05:07", at(2026, 12, 20, 9, 5, 7)},
        {"29/02/2024", at(2024, 2, 29)},
        {"29/02/2023", std::nullopt},
        {"31/02/2026", std::nullopt},
        {"32/01/2026", std::nullopt},
        {"20/13/2026", std::nullopt},
        {"20/12/2026 25:00", std::nullopt},
        {"20/12/2026 14:60", std::nullopt},
        {"20/12/2026 14", std::nullopt},
        {"20/12/2026 14:3", std::nullopt},
        {"20/12/202614:30", std::nullopt},
        {"20/12/026", std::nullopt},
        {"020/12/2026", std::nullopt},
        {"20-12-2026", std::nullopt},
        {"2026-12-20", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDateTime(QString::fromUtf8(c.text)), c.value);
    }
    for (const QDateTime& value : {at(2026, 12, 20), at(1999, 1, 31, 23, 59, 59)})
        EXPECT_EQ(parseDateTime(dateTimeText(value)), value);
}

// São Paulo's clock used to jump from 00:00 to 01:00 when summer time began,
// so a date alone is a local time that did not exist; it must still show as
// the date that was typed.
TEST(FormatsDate, MidnightThatDidNotExist)
{
    const QByteArray savedTz = qgetenv("TZ");
    // qgetenv gives an empty array both for an unset variable and for an empty one, so this flag
    // decides whether to restore or unset it.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // The C library keeps the zone it last read, so it must be told to read TZ again, here and
    // after the variable is restored.
    tzset();

    const std::optional<QDateTime> value = parseDateTime(u"04/11/2018");
    // The checks below dereference the optional, so an empty result has to stop the test here.
    ASSERT_TRUE(value);
    EXPECT_EQ(value->date(), QDate(2018, 11, 4));
    EXPECT_EQ(dateTimeText(*value), "04/11/2018");
    EXPECT_EQ(maskedDisplayText(parseEditMask(QStringLiteral("!99/99/0000;1;_")), *value), "04/11/2018");

    if (hadTz)
        qputenv("TZ", savedTz);
    else
        qunsetenv("TZ");
    tzset();
}

// ---------------------------------------------------------------- masks

const QString DateTimeMask = QStringLiteral("!99/99/0000 90:00;1;_");

TEST(FormatsMask, Parts)
{
    // The last two fields are the literal flag and the blank character. When left out they default
    // to true and an underscore, so "99;0" sets only the flag. An escaped semicolon belongs to the
    // mask: "\;99;1;*" keeps "\;99" and still yields both fields.
    const struct
    {
        const char* text;
        EditMask mask;
    } cases[] = {
        {"!99/99/0000 90:00;1;_", {"!99/99/0000 90:00", true, u'_'}},
        {"00000-999;0;_", {"00000-999", false, u'_'}},
        {"(99) 0000-0000;1; ", {"(99) 0000-0000", true, u' '}},
        {"99;0", {"99", false, u'_'}},
        {"99", {"99", true, u'_'}},
        {"\\;99;1;*", {"\\;99", true, u'*'}},
        {"", {"", true, u'_'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseEditMask(QString::fromUtf8(c.text)), c.mask);
    }
}

TEST(FormatsMask, QtInputMask)
{
    // In Qt a 9 requires a digit and a 0 permits one, the reverse of the masks here. "<>" ends
    // case conversion and becomes Qt's "!", and an underscore inside the mask becomes a space. The
    // blank character follows the last semicolon, but an empty mask stays empty with nothing
    // appended.
    const struct
    {
        const char* ours;
        const char* qt;
    } cases[] = {
        // Required and optional digits swap letters; '!' has no Qt meaning.
        {"!99/99/0000 90:00;1;_", "00/00/9999 09:99;_"},
        {"(99) 0000-0000;0;*", "(00) 9999-9999;*"},
        {">LL-aa;1;_", ">AA-nn;_"},
        {"<>Cc#;1;_", "!Xx#;_"},
        // Letters that are plain text here but mask characters in Qt.
        {"N0 h\\9_x;1;_", "\\N9 \\h\\9 \\x;_"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ours);
        EXPECT_EQ(qtInputMask(parseEditMask(QString::fromUtf8(c.ours))), QString::fromUtf8(c.qt));
    }
}

TEST(FormatsMask, DisplayText)
{
    // The mask decides what shows: seconds have no places in it and are dropped, and a mask
    // without hours omits the time. An invalid date fills the digit places with the mask's blank
    // character and keeps the separators.
    const EditMask dateTime = parseEditMask(DateTimeMask);
    EXPECT_EQ(maskedDisplayText(dateTime, at(2026, 12, 20, 14, 30, 5)), "20/12/2026 14:30");
    EXPECT_EQ(maskedDisplayText(dateTime, at(2026, 1, 2, 9, 5)), "02/01/2026 09:05");
    EXPECT_EQ(maskedDisplayText(dateTime, at(2026, 12, 20)), "20/12/2026 00:00"); // midnight is an hour too
    EXPECT_EQ(maskedDisplayText(dateTime, QDateTime()), "__/__/____ __:__");
    EXPECT_EQ(maskedDisplayText(parseEditMask(QStringLiteral("!99/99/0000;1;*")), QDateTime()), "**/**/****");
    EXPECT_EQ(maskedDisplayText(parseEditMask(QStringLiteral("!99/99/0000;1;_")), at(2026, 12, 20, 14, 30)),
              "20/12/2026");
}

TEST(FormatsMask, BlankAndParse)
{
    const EditMask dateTime = parseEditMask(DateTimeMask);
    // The two answers together tell nothing typed from something wrong: both rows yield no value,
    // but only the first is blank. A time left wholly blank means midnight, while "14:__" or
    // "__:30" is half typed and refused. Underscores and spaces both count as unfilled places, so
    // "_1/_2/2026 _9:05" is 1 February at 09:05.
    const struct
    {
        const char* text;
        bool blank;
        std::optional<QDateTime> value;
    } cases[] = {
        {"20/12/2026 14:30", false, at(2026, 12, 20, 14, 30)},
        {"20/12/2026 __:__", false, at(2026, 12, 20)},
        {"20/12/2026   :  ", false, at(2026, 12, 20)},
        {"20/12/2026 :", false, at(2026, 12, 20)},
        {"_1/_2/2026 _9:05", false, at(2026, 2, 1, 9, 5)},
        {" 1/ 2/2026  9:05", false, at(2026, 2, 1, 9, 5)},
        {"20/12/2026 14:__", false, std::nullopt},
        {"20/12/2026 __:30", false, std::nullopt},
        {"20/12/20__ __:__", false, std::nullopt},
        {"31/02/2026 __:__", false, std::nullopt},
        {"20/12/2026 25:00", false, std::nullopt},
        {"__/__/____ 14:30", false, std::nullopt},
        {"__/__/____ __:__", true, std::nullopt},
        {"  /  /       :  ", true, std::nullopt},
        {"// :", true, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isBlankMaskedText(dateTime, QString::fromUtf8(c.text)), c.blank);
        EXPECT_EQ(parseMaskedDateTime(QString::fromUtf8(c.text)), c.value);
    }
}

// ---------------------------------------------------------------- locale

TEST(FormatsLocale, MachineLocaleDoesNotMatter)
{
    // A default-constructed QLocale copies the current default, so it has to be taken before the
    // next line replaces it.
    const QLocale saved;
    // US English swaps the roles of comma and dot and puts the month first, so any conversion
    // relying on the default locale would show up: "12/01/2026" must remain 12 January.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    EXPECT_EQ(formatFloat(QStringLiteral(",0.00"), 1234.5), "1.234,50");
    EXPECT_EQ(formatMoney(QStringLiteral("R$ ,0.00"), m("-1234.5")), "-R$ 1.234,50");
    EXPECT_EQ(formatInteger(QStringLiteral(",0"), 1234567), "1.234.567");
    EXPECT_EQ(generalFloatText(1234.5), "1234,5");
    EXPECT_EQ(generalMoneyText(m("0.5")), "0,5");
    EXPECT_EQ(parseMoney(u"1.234,56"), m("1234.56"));
    EXPECT_EQ(parseFloat(u"1.234,5"), 1234.5);
    EXPECT_EQ(dateTimeText(at(2026, 12, 20, 14, 30, 5)), "20/12/2026 14:30:05");
    EXPECT_EQ(parseDateTime(u"12/01/2026"), at(2026, 1, 12));

    // The default locale belongs to the whole process, and later tests would otherwise inherit the
    // US one.
    QLocale::setDefault(saved);
}

} // namespace
