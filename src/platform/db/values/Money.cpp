#include "platform/db/values/Money.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace db {

MoneyOverflow::MoneyOverflow()
    : std::overflow_error("Valor monetário fora do limite")
{
}

namespace {

using Wide = __int128;

constexpr qint64 Max = std::numeric_limits<qint64>::max();
constexpr qint64 Min = std::numeric_limits<qint64>::min();

qint64 narrow(Wide value)
{
    if (value > Max || value < Min)
        throw MoneyOverflow();
    return static_cast<qint64>(value);
}

Wide absolute(Wide value)
{
    return value < 0 ? -value : value;
}

// numerator / denominator (denominator > 0), rounded half to even.
Wide divideHalfEven(Wide numerator, Wide denominator)
{
    Wide quotient = numerator / denominator;
    const Wide twiceRemainder = 2 * absolute(numerator % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

// value × 10^exponent rounded half to even to a whole number that fits a
// qint64. |value| stays below 2^121 for every caller.
qint64 scaleHalfEven(Wide value, int exponent)
{
    if (value == 0)
        return 0;
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i) {
            if (absolute(value) > Wide(Max) + 1)
                throw MoneyOverflow();
            value *= 10;
        }
        return narrow(value);
    }
    // 10^38 is the largest power of ten an __int128 holds; any smaller
    // fraction of what the callers pass rounds to zero.
    if (-exponent > 38)
        return 0;
    Wide divisor = 1;
    for (int i = 0; i < -exponent; ++i)
        divisor *= 10;
    return narrow(divideHalfEven(value, divisor));
}

// A decimal number read from plain text: digits × 10^exponent.
struct Decimal
{
    bool negative = false;
    std::string digits; // without leading zeros; empty for zero
    long exponent = 0;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "[+-]digits[.digits][e[+-]digits]", at least one digit before the exponent.
bool readDecimal(std::string_view text, Decimal& out)
{
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    if (at(i) == '+' || at(i) == '-')
        out.negative = at(i++) == '-';
    std::size_t mantissaDigits = 0;
    long fractionDigits = 0;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            ++mantissaDigits;
            if (inFraction)
                ++fractionDigits;
            if (c != '0' || !out.digits.empty())
                out.digits += c;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;
    long exponent = 0;
    if (at(i) == 'e' || at(i) == 'E') {
        ++i;
        bool negativeExponent = false;
        if (at(i) == '+' || at(i) == '-')
            negativeExponent = at(i++) == '-';
        if (!isDigit(at(i)))
            return false;
        for (; isDigit(at(i)); ++i) {
            // Far past any exponent that can matter; keeps the sum in range.
            if (exponent < 100000)
                exponent = exponent * 10 + (at(i) - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != text.size())
        return false;
    out.exponent = exponent - fractionDigits;
    return true;
}

// The decimal number in ten-thousandths, rounded half to even.
qint64 rawOf(const Decimal& number)
{
    const std::string& digits = number.digits;
    if (digits.empty())
        return 0;
    const long length = static_cast<long>(digits.size());
    const long shift = number.exponent + 4; // digits × 10^shift ten-thousandths
    const auto parse = [&](long count) {
        Wide value = 0;
        for (long k = 0; k < count; ++k)
            value = value * 10 + (digits[k] - '0');
        return value;
    };
    Wide magnitude;
    if (shift >= 0) {
        if (length + shift > 19)
            throw MoneyOverflow();
        magnitude = parse(length);
        for (long k = 0; k < shift; ++k)
            magnitude *= 10;
    } else {
        const long kept = length + shift;
        if (kept > 19)
            throw MoneyOverflow();
        if (kept < 0)
            return 0;
        magnitude = parse(kept);
        const char first = digits[kept];
        const bool beyondHalf = digits.find_first_not_of('0', kept + 1) != std::string::npos;
        if (first > '5' || (first == '5' && (beyondHalf || magnitude % 2 != 0)))
            ++magnitude;
    }
    return narrow(number.negative ? -magnitude : magnitude);
}

// The shortest decimal text that reads back as the same double.
Decimal shortestDecimal(double value)
{
    if (!std::isfinite(value))
        throw MoneyOverflow();
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    Decimal number;
    readDecimal(std::string_view(buffer, result.ptr - buffer), number);
    return number;
}

} // namespace

Money Money::fromUnits(qint64 reais)
{
    qint64 raw;
    if (__builtin_mul_overflow(reais, Scale, &raw))
        throw MoneyOverflow();
    return fromRaw(raw);
}

Money Money::fromDouble(double value)
{
    return fromRaw(rawOf(shortestDecimal(value)));
}

Money Money::fromDecimal(std::string_view text)
{
    Decimal number;
    if (!readDecimal(text, number))
        throw std::invalid_argument("not a decimal number: " + std::string(text));
    return fromRaw(rawOf(number));
}

double Money::toDouble() const
{
    // Exact below 2^53, so the one division rounds correctly.
    constexpr qint64 exactLimit = qint64(1) << 53;
    if (raw_ > -exactLimit && raw_ < exactLimit)
        return static_cast<double>(raw_) / Scale;
    const std::string text = std::to_string(raw_) + "e-4";
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

Money Money::operator-() const
{
    if (raw_ == Min)
        throw MoneyOverflow();
    return fromRaw(-raw_);
}

Money& Money::operator+=(Money other)
{
    qint64 result;
    if (__builtin_add_overflow(raw_, other.raw_, &result))
        throw MoneyOverflow();
    raw_ = result;
    return *this;
}

Money& Money::operator-=(Money other)
{
    qint64 result;
    if (__builtin_sub_overflow(raw_, other.raw_, &result))
        throw MoneyOverflow();
    raw_ = result;
    return *this;
}

Money Money::times(double quantity) const
{
    // The shortest text of a double has at most 17 digits, so the product
    // with a qint64 stays below 2^121.
    const Decimal q = shortestDecimal(quantity);
    Wide factor = 0;
    for (char c : q.digits)
        factor = factor * 10 + (c - '0');
    if (q.negative)
        factor = -factor;
    return fromRaw(scaleHalfEven(Wide(raw_) * factor, static_cast<int>(q.exponent)));
}

Money Money::times(Money factor) const
{
    return fromRaw(scaleHalfEven(Wide(raw_) * factor.raw_, -4));
}

Money Money::percent(Money rate) const
{
    return fromRaw(scaleHalfEven(Wide(raw_) * rate.raw_, -6));
}

} // namespace db
