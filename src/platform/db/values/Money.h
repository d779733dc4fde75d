#pragma once

#include <QtGlobal>

#include <compare>
#include <stdexcept>
#include <string_view>

namespace db {

// Thrown by any Money operation whose result does not fit; a value is never
// wrapped around.
class MoneyOverflow : public std::overflow_error
{
public:
    MoneyOverflow();
};

// An exact amount of money with four decimals, held as ten-thousandths, the
// way a currency column keeps it in the database (CURRENCY INTEGER).
// Every rounding to four decimals is half to even.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;

    static constexpr Money fromRaw(qint64 tenThousandths)
    {
        Money m;
        m.raw_ = tenThousandths;
        return m;
    }
    static Money fromUnits(qint64 reais);
    // Takes the double by its shortest decimal text, so 0.15 is 0,1500.
    // NaN, infinities and values out of range throw MoneyOverflow.
    static Money fromDouble(double value);
    // Plain decimal text with a point, as C writes it: "-12.5", "3", ".25",
    // "1e3". Throws std::invalid_argument for anything else.
    static Money fromDecimal(std::string_view text);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const;
    constexpr bool isZero() const { return raw_ == 0; }

    Money operator-() const;
    Money& operator+=(Money other);
    Money& operator-=(Money other);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    constexpr auto operator<=>(const Money&) const = default;

    // This amount times a quantity, the quantity taken by its shortest
    // decimal text and the product computed exactly before rounding.
    Money times(double quantity) const;
    // This amount times a factor read as a plain decimal number
    // (a factor of 12,5 is raw 125000).
    Money times(Money factor) const;
    // rate percent of this amount: 10,00 percent 12,5 is 1,25.
    Money percent(Money rate) const;

private:
    qint64 raw_ = 0;
};

} // namespace db
