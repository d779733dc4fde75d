#pragma once

#include <QDateTime>
#include <QString>

#include <limits>
#include <variant>

namespace db {

// One cell as the data layer holds it: null, a 64-bit integer (integers,
// booleans, money in ten-thousandths, date-times packed as
// yyyymmddhhmmss), a double, or a text.
class Value
{
public:
    Value() = default;
    Value(qint64 i) : v_(i) {}
    Value(int i) : v_(qint64(i)) {}
    Value(double d) : v_(d) {}
    Value(const QString& s) : v_(s) {}
    Value(QString&& s) : v_(std::move(s)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInt() const { return std::holds_alternative<qint64>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }

    // A double is cut toward zero; past the 64-bit range it gives the
    // nearest limit and NaN gives 0 (a plain cast would be undefined).
    qint64 toInt() const
    {
        if (isInt())
            return std::get<qint64>(v_);
        if (isReal())
            return realToInt(std::get<double>(v_));
        return 0;
    }
    double toReal() const
    {
        if (isReal())
            return std::get<double>(v_);
        if (isInt())
            return double(std::get<qint64>(v_));
        return 0.0;
    }
    QString toText() const { return isText() ? std::get<QString>(v_) : QString(); }

    bool operator==(const Value& other) const = default;

private:
    static qint64 realToInt(double d)
    {
        constexpr double end = 9223372036854775808.0; // 2^63
        if (d >= end)
            return std::numeric_limits<qint64>::max();
        if (d < -end)
            return std::numeric_limits<qint64>::min();
        return d == d ? qint64(d) : 0;
    }

    std::variant<std::monostate, qint64, double, QString> v_;
};

// Date-times are packed into one integer that sorts like the text the
// database keeps ("2026-12-20 14:30:00" <-> 20261220143000).
namespace packed {
qint64 fromDateTime(const QDateTime& dt);
qint64 fromDate(const QDate& day); // the day at midnight
QDateTime toDateTime(qint64 packedValue);
// Parses the database text; false when it is not such a text.
bool fromSqlText(const char* text, int length, qint64& out);
QString toSqlText(qint64 packedValue);
} // namespace packed

// A day as the database keeps dates, at its midnight ("2026-12-21
// 00:00:00"), for binding and comparing; empty for an invalid date.
QString sqlDate(const QDate& day);

} // namespace db
