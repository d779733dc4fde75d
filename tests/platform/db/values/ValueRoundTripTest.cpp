// Randomized round trips of the value layer against independent references:
// money text and arithmetic against 128-bit integers, dates against Qt's
// own formatting, masks, and hostile text into every parser and every kind
// of field. Seeded (OSTREL_RANDOM_SEED picks another seed; a failure names
// the seed and the input) and bounded in cases and in time, so that it runs
// in seconds, also under the sanitizers.
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Formats.h"
#include "platform/db/values/Money.h"
#include "platform/db/values/Value.h"
#include "support/Printers.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

using namespace Qt::StringLiterals;
using namespace db;

namespace {

using Wide = __int128;
constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

quint64 seed()
{
    const QByteArray chosen = qgetenv("OSTREL_RANDOM_SEED");
    return chosen.isEmpty() ? 20261221 : chosen.toULongLong();
}

// Runs case_ with a fresh number source until it has run `cases` times or
// the time is up, whichever comes first.
void forRandomCases(int cases, std::chrono::milliseconds budget, const std::function<void(std::mt19937_64&)>& case_)
{
    std::mt19937_64 random(seed());
    SCOPED_TRACE(testing::Message() << "OSTREL_RANDOM_SEED=" << seed());
    const auto end = std::chrono::steady_clock::now() + budget;
    for (int i = 0; i < cases && !testing::Test::HasFailure(); ++i) {
        case_(random);
        if (i % 64 == 0 && std::chrono::steady_clock::now() > end)
            break;
    }
}

qint64 between(std::mt19937_64& random, qint64 low, qint64 high)
{
    return std::uniform_int_distribution<qint64>(low, high)(random);
}

// An integer of every size: small ones, ones near the limits and ones of
// any number of digits.
qint64 anyInteger(std::mt19937_64& random)
{
    switch (between(random, 0, 3)) {
    case 0: return between(random, -100000, 100000);
    case 1: return between(random, 0, 1) ? Max - between(random, 0, 1000) : Min + between(random, 0, 1000);
    case 2: {
        qint64 limit = 1;
        for (qint64 digits = between(random, 1, 18); digits > 0; --digits)
            limit *= 10;
        return between(random, -limit, limit);
    }
    default: return qint64(random());
    }
}

bool fits(Wide v)
{
    return v >= Min && v <= Max;
}

// v / 10^digits rounded half to even, as the money type rounds.
Wide halfEven(Wide v, int digits)
{
    Wide divisor = 1;
    for (int i = 0; i < digits; ++i)
        divisor *= 10;
    Wide q = v / divisor, r = v % divisor;
    if (r < 0)
        r = -r;
    if (2 * r > divisor || (2 * r == divisor && q % 2 != 0))
        q += v < 0 ? -1 : 1;
    return q;
}

std::string digitsOf(Wide magnitude)
{
    std::string out;
    do {
        out.insert(out.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude > 0);
    return out;
}

// The money amount of raw ten-thousandths as the operator reads it, without
// a pattern: "-1234,5", "0,0005", "3".
QString referenceMoneyText(qint64 raw)
{
    const Wide magnitude = raw < 0 ? -Wide(raw) : Wide(raw);
    std::string whole = digitsOf(magnitude / 10000);
    std::string fraction = digitsOf(magnitude % 10000 + 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string text = (raw < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "," + fraction);
    return QString::fromStdString(text);
}

// The amount shown with ",0.00": two decimals rounded half away from zero,
// thousands grouped with dots; no sign when it shows as zero.
QString referenceDisplay(qint64 raw, Wide& cents)
{
    const Wide magnitude = raw < 0 ? -Wide(raw) : Wide(raw);
    const Wide shown = (magnitude + 50) / 100;
    cents = raw < 0 ? -shown : shown;
    std::string whole = digitsOf(shown / 100);
    for (int at = int(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(std::size_t(at), ".");
    const std::string fraction = digitsOf(shown % 100 + 100).substr(1);
    return QString::fromStdString((raw < 0 && shown != 0 ? "-" : "") + whole + "," + fraction);
}

// Text built from what an operator, a paste or a damaged file may hold:
// digits and separators of every kind, letters, signs, blanks, digits of
// other scripts, lone surrogates, NULs, long runs and huge exponents.
QString hostileText(std::mt19937_64& random)
{
    static const QStringList pieces = {
        u"0"_s, u"1"_s, u"5"_s, u"9"_s, u"00"_s, u","_s, u"."_s, u"-"_s, u"+"_s, u"e"_s, u"E"_s, u" "_s,
        u"R$"_s, u"R$ "_s, u"/"_s, u":"_s, u"_"_s, u"\t"_s, u"\u00a0"_s, u"\uff11"_s, u"\u0663"_s, u"\u00b2"_s,
        QString(QChar(0xd800)), QString(QChar(0xdfff)), QString(QChar(0)), u"T"_s, u"F"_s, u"True"_s, u"x"_s,
        u"\u00e7"_s, u"\U0001F4B0"_s, u"99999999999999999999"_s, u"e99999999999"_s, u"e-99999"_s, u"12/"_s,
        u"2026"_s, u"29/02/"_s, u"23:59"_s, u"24:00"_s, u"1.234"_s, u"922337203685477"_s, u"9223372036854775807"_s,
        u"!"_s, u";"_s, u"\\"_s, u"'"_s, u"\""_s, u"#"_s, u"L"_s, u"a"_s, u"C"_s, u">"_s, u"<"_s,
    };
    QString text;
    for (qint64 n = between(random, 0, 12); n > 0; --n)
        text += pieces[int(between(random, 0, pieces.size() - 1))];
    if (between(random, 0, 40) == 0)
        text += QString(int(between(random, 1, 400)), u'9');
    return text;
}

QDateTime anyDateTime(std::mt19937_64& random)
{
    const QDate date = QDate(1, 1, 1).addDays(between(random, 0, QDate(1, 1, 1).daysTo(QDate(9999, 12, 31))));
    const int seconds = between(random, 0, 3) == 0 ? 0 : int(between(random, 0, 86399));
    return QDateTime(date, QTime(0, 0).addSecs(seconds));
}

// A good text of some kind (a date, a masked date, an amount) with a few
// characters replaced, inserted or removed: close to what parses.
QString damagedText(std::mt19937_64& random)
{
    QString text;
    switch (between(random, 0, 3)) {
    case 0: text = dateTimeText(anyDateTime(random)); break;
    case 1: text = maskedDisplayText(parseEditMask(u"!99/99/0000 90:00;1;_"_s), anyDateTime(random)); break;
    case 2: text = formatMoney(u"R$ ,0.00"_s, Money::fromRaw(anyInteger(random))); break;
    default: text = generalMoneyText(Money::fromRaw(anyInteger(random))); break;
    }
    for (qint64 edits = between(random, 0, 3); edits > 0 && !text.isEmpty(); --edits) {
        const qsizetype at = qsizetype(between(random, 0, text.size() - 1));
        const QString piece = hostileText(random).left(2);
        switch (between(random, 0, 2)) {
        case 0: text.replace(at, 1, piece); break;
        case 1: text.insert(at, piece); break;
        default: text.remove(at, 1); break;
        }
    }
    return text;
}

// ------------------------------------------------------------------ money

TEST(ValueRoundTrip, MoneyTextAndDisplayReadBackAsTheirAmount)
{
    forRandomCases(200000, std::chrono::milliseconds(1000), [](std::mt19937_64& random) {
        const qint64 raw = anyInteger(random);
        const Money m = Money::fromRaw(raw);
        SCOPED_TRACE(raw);
        const QString general = generalMoneyText(m);
        ASSERT_EQ(general, referenceMoneyText(raw));
        ASSERT_EQ(parseMoney(general), m);

        Wide cents = 0;
        const QString shown = formatMoney(u",0.00"_s, m);
        ASSERT_EQ(shown, referenceDisplay(raw, cents));
        const std::optional<Money> back = parseMoney(u"R$ "_s + shown);
        if (fits(cents * 100)) {
            ASSERT_EQ(back, Money::fromRaw(qint64(cents * 100)));
        } else {
            ASSERT_EQ(back, std::nullopt); // shown rounded up past the largest amount
        }

        // A double with four decimals or fewer is the amount it reads as.
        const qint64 small = raw % 1000000000000000; // fifteen digits
        const std::string decimal = (small < 0 ? "-" : "") + digitsOf(small < 0 ? -Wide(small) : Wide(small)) + "e-4";
        ASSERT_EQ(Money::fromDouble(std::strtod(decimal.c_str(), nullptr)), Money::fromRaw(small));
        ASSERT_EQ(Money::fromRaw(small).toDouble(), std::strtod(decimal.c_str(), nullptr));
    });
}

TEST(ValueRoundTrip, MoneyArithmeticAgreesWithWideIntegers)
{
    // The expected value of one operation, or nothing when it overflows.
    const auto check = [](const char* what, Wide expected, const std::function<Money()>& operation) {
        SCOPED_TRACE(what);
        if (fits(expected)) {
            ASSERT_EQ(operation().raw(), qint64(expected));
        } else {
            ASSERT_THROW(operation(), MoneyOverflow);
        }
    };
    forRandomCases(200000, std::chrono::milliseconds(1000), [&](std::mt19937_64& random) {
        const qint64 a = anyInteger(random), b = anyInteger(random);
        const Money x = Money::fromRaw(a), y = Money::fromRaw(b);
        SCOPED_TRACE(testing::Message() << a << " and " << b);
        check("sum", Wide(a) + b, [&] { return x + y; });
        check("difference", Wide(a) - b, [&] { return x - y; });
        check("negation", -Wide(a), [&] { return -x; });
        check("times an amount", halfEven(Wide(a) * b, 4), [&] { return x.times(y); });
        check("percent", halfEven(Wide(a) * b, 6), [&] { return x.percent(y); });

        // A quantity with up to six decimals and fifteen digits, as typed.
        const int decimals = int(between(random, 0, 6));
        const qint64 quantity = between(random, -999999999999999, 999999999999999);
        const std::string text = std::to_string(quantity) + "e-" + std::to_string(decimals);
        check("times a quantity", halfEven(Wide(a) * quantity, decimals),
              [&] { return x.times(std::strtod(text.c_str(), nullptr)); });
    });
}

// ---------------------------------------------------- integers and doubles

TEST(ValueRoundTrip, IntegersAndDoublesReadBackAsWritten)
{
    forRandomCases(200000, std::chrono::milliseconds(1000), [](std::mt19937_64& random) {
        const qint64 i = anyInteger(random);
        SCOPED_TRACE(i);
        ASSERT_EQ(parseInteger(QString::number(i)), i);
        ASSERT_EQ(parseInteger(formatInteger(u",0"_s, i)), i);

        // Any run of digits: read exactly, or refused past the 64 bits.
        std::string digits(std::size_t(between(random, 1, 25)), '0');
        for (char& c : digits)
            c = char('0' + between(random, 0, 9));
        digits[0] = char('1' + between(random, 0, 8));
        Wide expected = 0;
        bool tooLong = false;
        for (char c : digits) {
            expected = expected * 10 + (c - '0');
            tooLong = tooLong || expected > Wide(Max) + 1;
        }
        const bool negative = between(random, 0, 1) == 1;
        if (negative)
            expected = -expected;
        const std::optional<qint64> parsed = parseInteger(QString::fromStdString((negative ? "-" : "") + digits));
        ASSERT_EQ(parsed, !tooLong && fits(expected) ? std::optional<qint64>(qint64(expected)) : std::nullopt)
            << digits;

        // A double of fifteen significant digits or fewer reads back exactly.
        const std::string decimal = std::to_string(between(random, -999999999999999, 999999999999999)) + "e"
            + std::to_string(between(random, -30, 30));
        const double d = std::strtod(decimal.c_str(), nullptr);
        ASSERT_EQ(parseFloat(generalFloatText(d)), d) << decimal;

        // Any finite double reads back to fifteen significant digits.
        double bits;
        const quint64 word = random();
        std::memcpy(&bits, &word, sizeof bits);
        if (std::isfinite(bits)) {
            const std::optional<double> back = parseFloat(generalFloatText(bits));
            ASSERT_TRUE(back.has_value()) << generalFloatText(bits).toStdString();
            ASSERT_LE(std::abs(*back - bits), std::abs(bits) * 1e-14) << generalFloatText(bits).toStdString();
        }
        // Value::toInt is defined for every double: cut toward zero, limits past them.
        const qint64 cut = std::isnan(bits)                  ? 0
            : bits >= 9223372036854775808.0                   ? Max
            : bits < -9223372036854775808.0                   ? Min
                                                              : qint64(std::trunc(bits));
        ASSERT_EQ(Value(bits).toInt(), cut);
    });
}

// ------------------------------------------------------------------ dates

TEST(ValueRoundTrip, DatesReadBackInEveryForm)
{
    const EditMask mask = parseEditMask(u"!99/99/0000 90:00;1;_"_s);
    forRandomCases(100000, std::chrono::milliseconds(1000), [&](std::mt19937_64& random) {
        const QDateTime value = anyDateTime(random);
        SCOPED_TRACE(value.toString(Qt::ISODate).toStdString());
        const bool midnight = value.time() == QTime(0, 0);

        const QString text = dateTimeText(value);
        ASSERT_EQ(text, value.toString(midnight ? u"dd/MM/yyyy"_s : u"dd/MM/yyyy HH:mm:ss"_s));
        ASSERT_EQ(parseDateTime(text), value);

        const qint64 p = packed::fromDateTime(value);
        ASSERT_EQ(packed::toDateTime(p), value);
        ASSERT_EQ(packed::toDateTime(packed::fromDate(value.date())), QDateTime(value.date(), QTime(0, 0)));
        const QString sql = packed::toSqlText(p);
        ASSERT_EQ(sql, value.toString(u"yyyy-MM-dd HH:mm:ss"_s));
        qint64 read = 0;
        const QByteArray utf8 = sql.toUtf8();
        ASSERT_TRUE(packed::fromSqlText(utf8.constData(), int(utf8.size()), read));
        ASSERT_EQ(read, p);

        // Through the date-time mask the seconds are not shown; midnight's
        // hour is, as "00:00".
        const QString masked = maskedDisplayText(mask, value);
        ASSERT_EQ(masked, value.toString(u"dd/MM/yyyy HH:mm"_s));
        ASSERT_FALSE(isBlankMaskedText(mask, masked));
        const QTime minutes(value.time().hour(), value.time().minute());
        ASSERT_EQ(parseMaskedDateTime(masked), QDateTime(value.date(), minutes));
    });
}

// ------------------------------------------------------------ hostile text

TEST(ValueRoundTrip, HostileTextIsReadOrRefusedAndWhatIsReadIsStable)
{
    forRandomCases(100000, std::chrono::milliseconds(1000), [](std::mt19937_64& random) {
        const QString text = between(random, 0, 1) ? hostileText(random) : damagedText(random);
        SCOPED_TRACE(text.toStdString());

        const std::optional<Money> money = parseMoney(text);
        if (money) {
            ASSERT_EQ(parseMoney(generalMoneyText(*money)), money);
        }
        const std::optional<qint64> integer = parseInteger(text);
        if (integer) {
            ASSERT_EQ(parseInteger(QString::number(*integer)), integer);
            if (*integer >= -922337203685477 && *integer <= 922337203685477) {
                ASSERT_EQ(money, Money::fromUnits(*integer)); // an integer is also an amount
            }
        }
        const std::optional<double> real = parseFloat(text);
        if (real) {
            ASSERT_TRUE(std::isfinite(*real));
        }
        parseBoolean(text);

        const std::optional<QDateTime> date = parseDateTime(text);
        if (date) {
            ASSERT_TRUE(date->date().isValid());
            ASSERT_EQ(parseDateTime(dateTimeText(*date)), date);
        }
        const std::optional<QDateTime> masked = parseMaskedDateTime(text);
        if (masked) {
            ASSERT_TRUE(masked->date().isValid());
        }

        // The text as a mask and as a display pattern.
        const EditMask mask = parseEditMask(text);
        qtInputMask(mask);
        maskedDisplayText(mask, anyDateTime(random));
        isBlankMaskedText(mask, hostileText(random));
        formatMoney(text, Money::fromRaw(anyInteger(random)));
        formatInteger(text, anyInteger(random));
        formatFloat(text, std::ldexp(double(anyInteger(random)), int(between(random, -1100, 1100))));

        try {
            Money::fromDecimal(text.toStdString());
        } catch (const std::invalid_argument&) {
        } catch (const MoneyOverflow&) {
        }
    });
}

// Every kind of field takes hostile text or refuses it with the data
// layer's error, keeping its value; what it took, it shows as a text that
// gives the same value again.
TEST(ValueRoundTrip, FieldsOfEveryKindTakeTheirOwnTextBack)
{
    TestDatabase database{{
        u"CREATE TABLE Tudo (Cod INTEGER PRIMARY KEY AUTOINCREMENT, Nome VARCHAR(12), Qtd INTEGER, Caixa WORD INTEGER, "
        "Nivel SMALLINT, Total INTEGER, Peso FLOAT, Preco CURRENCY INTEGER, Data DATETIME TEXT, Quando DATETIME TEXT, "
        "Ativo BOOLEAN INTEGER NOT NULL DEFAULT 0, Obs MEMO TEXT)"_s,
        u"INSERT INTO Tudo (Nome) VALUES ('um')"_s,
    }};
    Dataset table(&database.connection);
    table.setTableName(u"Tudo"_s);
    table.declareField(u"Total"_s, FieldKind::LargeInt);
    table.field(u"Quando"_s).setEditMask(u"!99/99/0000 90:00;1;_"_s);
    table.open();
    table.edit();
    std::vector<Field*> fields;
    for (Field* f : table.fields()) {
        if (!f->readOnly() && f->kind() != FieldKind::AutoInc)
            fields.push_back(f);
    }

    forRandomCases(100000, std::chrono::milliseconds(1000), [&](std::mt19937_64& random) {
        Field& f = *fields[std::size_t(between(random, 0, qint64(fields.size()) - 1))];
        const qint64 kind = between(random, 0, 3);
        const QString text = kind == 0 ? QString::number(anyInteger(random)) : kind == 1 ? hostileText(random) : damagedText(random);
        SCOPED_TRACE(testing::Message() << f.name().toStdString() << " <- " << text.toStdString());
        const Value before = f.value();
        try {
            f.setText(text);
        } catch (const DataError&) {
            ASSERT_EQ(f.value(), before);
            return;
        }
        const Value taken = f.value();
        const QString shown = f.editMask().isEmpty() ? f.text() : f.editText();
        f.setText(shown);
        if (f.kind() == FieldKind::Float) // shown to fifteen significant digits
            ASSERT_LE(std::abs(f.value().toReal() - taken.toReal()), std::abs(taken.toReal()) * 1e-14);
        else if (f.kind() == FieldKind::DateTime && !f.editMask().isEmpty()) // the mask drops the seconds
            ASSERT_EQ(f.value().toInt() / 100, taken.toInt() / 100);
        else
            ASSERT_EQ(f.value(), taken) << shown.toStdString();
    });
    table.cancel();
}

} // namespace
