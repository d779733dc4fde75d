/*
 * Checks fixed-point money arithmetic against results worked out by hand, comparing raw integers
 * that count ten-thousandths, so 1 is 10000. Two tables hold small functions that the tests call
 * one at a time: one pairs each with the exact raw result, the other lists operations that must
 * throw instead of wrapping. The remaining tests cover text that must be refused and the
 * conversion to and from double. Most inputs are written as decimal text, so a fault in reading
 * decimals would also show up in the arithmetic cases.
 */
#include "platform/db/values/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using db::Money;
using db::MoneyOverflow;

namespace {

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

// Takes a decimal point, never a comma, although the case labels write amounts with a comma.
Money m(const char* text)
{
    return Money::fromDecimal(text);
}

struct Case
{
    const char* what;
    // A function rather than a ready value: the table is built before the tests run, and an
    // exception thrown there would end the program instead of failing one case.
    Money (*compute)();
    qint64 raw;
};

const Case cases[] = {
    {"3 x 1,3333", [] { return m("1.3333").times(3.0); }, 39999},
    {"2,5 x 3,3333 = 8,33325, tie to even", [] { return m("3.3333").times(2.5); }, 83332},
    {"2,5 x 3,3335 = 8,33375, tie to even", [] { return m("3.3335").times(2.5); }, 83338},
    {"-2,5 x 3,3333", [] { return m("3.3333").times(-2.5); }, -83332},
    {"0,1 x 1,0000", [] { return m("1").times(0.1); }, 1000},
    {"0,33333333 x 3 = 0,99999999", [] { return m("3").times(0.33333333); }, 10000},
    {"0,5 x 0,0001 = 0,00005, tie to even", [] { return m("0.0001").times(0.5); }, 0},
    {"100,00 - 10,00 + 5,50", [] { return m("100") - m("10") + m("5.50"); }, 955000},
    {"-(7,50)", [] { return -m("7.5"); }, -75000},
    {"max + min", [] { return Money::fromRaw(Max) + Money::fromRaw(Min); }, -1},
    {"12 units", [] { return Money::fromUnits(-12); }, -120000},
    {"10,00 x factor 12,5", [] { return m("10").times(m("12.5")); }, 1250000},
    {"1,0001 x factor 0,5 = 0,50005, tie to even", [] { return m("1.0001").times(m("0.5")); }, 5000},
    {"10,00 percent 12,5", [] { return m("10").percent(m("12.5")); }, 12500},
    {"0,0003 percent 50 = 0,00015, tie to even", [] { return m("0.0003").percent(m("50")); }, 2},
    {"0,0001 percent 50 = 0,00005, tie to even", [] { return m("0.0001").percent(m("50")); }, 0},
    {"-0,0003 percent 50", [] { return m("-0.0003").percent(m("50")); }, -2},
    {"double 0.15", [] { return Money::fromDouble(0.15); }, 1500},
    {"double 0.1 + 0.2", [] { return Money::fromDouble(0.1 + 0.2); }, 3000},
    {"double 1.00005, tie to even", [] { return Money::fromDouble(1.00005); }, 10000},
    {"double 1.00015, tie to even", [] { return Money::fromDouble(1.00015); }, 10002},
    {"double -1.00015", [] { return Money::fromDouble(-1.00015); }, -10002},
    {"double 1e-300", [] { return Money::fromDouble(1e-300); }, 0},
    {"double near the limit", [] { return Money::fromDouble(922337203685477.5); }, 9223372036854775000},
    {"decimal .25", [] { return m(".25"); }, 2500},
    {"decimal 1.5e3", [] { return m("+1.5e3"); }, 15000000},
    {"decimal with 30 places", [] { return m("0.000050000000000000000000000001"); }, 1},
    {"decimal at the limit", [] { return m("-922337203685477.5808"); }, Min},
};

TEST(MoneyArithmetic, ExactResults)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.compute().raw(), c.raw);
    }
}

struct Overflow
{
    const char* what;
    void (*run)();
};

// Several cases miss the range by the smallest step. Max / 2 + 1 is 2^62, and doubling it gives
// 2^63, one more than Max. The text 922337203685477.58075 is Max plus half a unit, and since Max
// is odd the tie rounds up, out of range.
const Overflow overflows[] = {
    {"max + 0,0001", [] { Money::fromRaw(Max) + Money::fromRaw(1); }},
    {"min - 0,0001", [] { Money::fromRaw(Min) - Money::fromRaw(1); }},
    {"-min", [] { -Money::fromRaw(Min); }},
    {"units", [] { Money::fromUnits(Max / Money::Scale + 1); }},
    {"double 1e15", [] { Money::fromDouble(1e15); }},
    {"double -1e15", [] { Money::fromDouble(-1e15); }},
    {"double NaN", [] { Money::fromDouble(std::nan("")); }},
    {"double infinity", [] { Money::fromDouble(HUGE_VAL); }},
    {"times 2", [] { Money::fromRaw(Max / 2 + 1).times(2.0); }},
    {"times 1e300", [] { m("0.0001").times(1e300); }},
    {"times NaN", [] { m("1").times(std::nan("")); }},
    {"times factor", [] { Money::fromRaw(Max).times(m("1.0001")); }},
    {"percent", [] { Money::fromRaw(Min).percent(m("100.0001")); }},
    {"decimal 1e30", [] { m("1e30"); }},
    {"decimal rounding up past the limit", [] { m("922337203685477.58075"); }},
};

TEST(MoneyArithmetic, OverflowThrowsInsteadOfWrapping)
{
    for (const Overflow& o : overflows) {
        SCOPED_TRACE(o.what);
        EXPECT_THROW(o.run(), MoneyOverflow);
    }

    // A failed += must leave its left operand as it was, so the sum is read again after the throw.
    Money sum = Money::fromRaw(Max);
    EXPECT_THROW(sum += Money::fromRaw(1), MoneyOverflow);
    EXPECT_EQ(sum.raw(), Max);

    // Negating Min gives 2^63, one past Max. Catching by the standard base type checks that
    // callers who know only std::overflow_error still get the exception, with this exact message.
    try {
        Money::fromRaw(Min).times(-1.0);
        FAIL() << "no overflow";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), "Valor monetário fora do limite");
    }
}

TEST(MoneyArithmetic, DecimalTextMustBePlain)
{
    // A missing whole part is fine, as .25 shows in the table above, but a lone point is not, and
    // an exponent needs digits on both sides of the e.
    for (const char* text : {"", "1,5", "e3", "1e", "1.2.3", "R$1", " 1", "--1", "."}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Money::fromDecimal(text), std::invalid_argument);
    }
}

TEST(MoneyArithmetic, DoubleRoundTrip)
{
    const struct
    {
        qint64 raw;
        double value;
    } values[] = {
        {83332, 8.3332},
        {-5, -0.0005},
        {1, 0.0001},
        {123456789012345, 12345678901.2345},
        {Max, 922337203685477.5807},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(v.raw);
        EXPECT_EQ(Money::fromRaw(v.raw).toDouble(), v.value);
        if (v.raw != Max) { // the double nearest to the maximum is past it
            EXPECT_EQ(Money::fromDouble(v.value).raw(), v.raw);
        }
    }
}

} // namespace
