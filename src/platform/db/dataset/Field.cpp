/*
 * Gives one column of a dataset typed reading, writing, checking and text conversion. Reads start
 * in value(), which takes the cell from the dataset or works out a look-up, and the typed getters
 * and textOf() then interpret it by the field's kind. Writes end in setValue(), where convert()
 * checks the value and brings it to the stored form before the dataset gets it; clear() hands over
 * a null directly. An integer Value therefore means different things: ten-thousandths for
 * Currency, a packed date and time for DateTime, 0 or 1 for Boolean.
 */
#include "platform/db/dataset/Field.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Formats.h"
#include "platform/db/values/TextCompare.h"

#include <cmath>
#include <limits>

namespace db {
namespace {

// Only kinds narrower than 64 bits have limits here, and a double holds those limits exactly. No
// range means that the kind itself sets no double limit; LargeInt is checked by fitsInt64()
// instead.
std::optional<std::pair<double, double>> kindRange(FieldKind kind)
{
    switch (kind) {
    case FieldKind::AutoInc:
    case FieldKind::Integer: return std::pair<double, double>(-2147483648.0, 2147483647.0);
    case FieldKind::Word: return std::pair<double, double>(0, 65535);
    case FieldKind::SmallInt: return std::pair<double, double>(-32768, 32767);
    default: return std::nullopt;
    }
}

bool isIntegerKind(FieldKind kind)
{
    switch (kind) {
    case FieldKind::AutoInc:
    case FieldKind::Integer:
    case FieldKind::Word:
    case FieldKind::SmallInt:
    case FieldKind::LargeInt: return true;
    default: return false;
    }
}

QString rangeNumber(double v)
{
    return generalFloatText(v);
}

DataError rangeError(const QString& shown, const QString& field, const QString& low, const QString& high)
{
    // The arg() overload with several strings replaces all the markers in one pass, so a "%2"
    // inside the shown text is not taken for a marker.
    return DataError(QStringLiteral("%1 não é um valor válido para o campo '%2'. Os valores permitidos vão de %3 a %4")
                         .arg(shown, field, low, high));
}

// The 64-bit limits are not both doubles (2^63 - 1 rounds up to 2^63), so
// they are checked apart from the double ranges of the other kinds: a double
// becomes a qint64 only from -2^63 up to, not including, 2^63.
bool fitsInt64(double d)
{
    constexpr double end = 9223372036854775808.0; // 2^63
    // NaN fails both comparisons and so is refused too. The largest double accepted is 2^63 -
    // 1024.
    return d >= -end && d < end;
}

DataError int64RangeError(const QString& shown, const QString& field)
{
    // The limits are printed from the integers, since as doubles the upper one would read one too
    // high.
    return rangeError(shown, field, QString::number(std::numeric_limits<qint64>::min()),
                      QString::number(std::numeric_limits<qint64>::max()));
}

// Money holds ten-thousandths in a qint64: a value past it is refused with
// the range error, never the money type's own overflow.
DataError moneyRangeError(const QString& shown, const QString& field)
{
    // With four decimals the largest raw value, 9223372036854775807, stands for
    // 922337203685477.5807.
    return rangeError(shown, field, generalMoneyText(Money::fromRaw(std::numeric_limits<qint64>::min())),
                      generalMoneyText(Money::fromRaw(std::numeric_limits<qint64>::max())));
}

} // namespace

Field::Field(Dataset& dataset, const QString& name, FieldKind kind, FieldRole role)
    : dataset_(&dataset), name_(name), kind_(kind), role_(role)
{
}

// DateTime and Boolean are left out although their stored values are integers.
bool Field::isNumeric() const
{
    return isIntegerKind(kind_) || kind_ == FieldKind::Float || kind_ == FieldKind::Currency;
}

void Field::setRange(double minimum, double maximum)
{
    // This range is added to the kind's own and does not replace it: checkRange() tests both. For
    // Currency the limits are in whole units, not in ten-thousandths.
    range_ = std::pair<double, double>(minimum, maximum);
}

bool Field::isNull() const
{
    // On a lookup field this runs the whole look-up, because such a field has no cell of its own.
    return value().isNull();
}

void Field::setColumn(int index, bool primaryKey, bool writable, const QString& baseColumn)
{
    index_ = index;
    primaryKey_ = primaryKey;
    writable_ = writable;
    baseColumn_ = baseColumn;
}

void Field::setLookup(const QString& keyField, Dataset* lookupDataset, const QString& lookupKey,
                      const QString& lookupResult)
{
    // The lookup dataset is held by a QPointer, so it reads as null once that dataset is
    // destroyed.
    keyField_ = keyField;
    lookupDataset_ = lookupDataset;
    lookupKey_ = lookupKey;
    lookupResult_ = lookupResult;
}

Dataset* Field::lookupDataset() const
{
    return lookupDataset_.data();
}

void Field::setLookupFallback(Dataset* dataset)
{
    lookupFallback_ = dataset;
}

Value Field::value() const
{
    if (role_ == FieldRole::Lookup)
        return lookupValue();
    return dataset_->fieldValue(*this);
}

Value Field::lookupValue() const
{
    // Without an active dataset, or without a field of the key's name, the look-up gives null
    // instead of failing.
    const Field* key = dataset_->isActive() ? dataset_->findField(keyField_) : nullptr;
    if (!key)
        return {};
    const Value keyValue = key->value();
    const Dataset* list = lookupDataset_.data();
    // The fallback is asked only for a key that the first list does not have, so a row found in
    // the short list wins over the long one.
    if (lookupFallback_ && !lookupCache_.lists(keyValue, list, lookupKey_))
        list = lookupFallback_.data();
    return lookupCache_.resultFor(keyValue, list, lookupKey_, lookupResult_);
}

qint64 Field::asInteger() const
{
    const Value v = value();
    switch (kind_) {
    // Rounds half away from zero: raw 25000 is 2.5 and gives 3, raw -25000 gives -3.
    case FieldKind::Currency: return qint64(std::llround(double(v.toInt()) / Money::Scale));
    case FieldKind::Float: {
        const double rounded = std::round(v.toReal());
        // The check must come before the cast, since casting a double outside the qint64 range is
        // undefined in C++. It looks at the rounded number, while the message shows the value as
        // stored.
        if (!fitsInt64(rounded))
            throw int64RangeError(generalFloatText(v.toReal()), name_);
        return qint64(rounded);
    }
    case FieldKind::String:
    // Text that is not an integer reads as 0 without an error; the other typed getters treat
    // unparsable text in the same lenient way.
    case FieldKind::Memo: return v.isNull() ? 0 : parseInteger(v.toText()).value_or(0);
    default: return v.toInt();
    }
}

double Field::asFloat() const
{
    const Value v = value();
    switch (kind_) {
    case FieldKind::Currency: return Money::fromRaw(v.toInt()).toDouble();
    case FieldKind::String:
    case FieldKind::Memo: return v.isNull() ? 0.0 : parseFloat(v.toText()).value_or(0.0);
    default: return v.toReal();
    }
}

Money Field::asMoney() const
{
    const Value v = value();
    switch (kind_) {
    case FieldKind::Currency: return Money::fromRaw(v.toInt());
    case FieldKind::Float:
        // The money type's overflow is turned into a DataError that names the field and the
        // allowed limits.
        try {
            return Money::fromDouble(v.toReal());
        } catch (const MoneyOverflow&) {
            throw moneyRangeError(generalFloatText(v.toReal()), name_);
        }
    case FieldKind::String:
    case FieldKind::Memo: return v.isNull() ? Money() : parseMoney(v.toText()).value_or(Money());
    default:
        try {
            // Integers count as whole units here: 5 becomes 5.0000, which is raw 50000.
            return Money::fromUnits(v.toInt());
        } catch (const MoneyOverflow&) {
            throw moneyRangeError(QString::number(v.toInt()), name_);
        }
    }
}

// An invalid QDateTime is the answer for null, for text that does not parse and for numbers in a
// field of another kind.
QDateTime Field::asDateTime() const
{
    const Value v = value();
    if (v.isNull())
        return {};
    if (kind_ == FieldKind::DateTime)
        return packed::toDateTime(v.toInt());
    if (v.isText())
        return parseDateTime(v.toText()).value_or(QDateTime());
    return {};
}

bool Field::asBoolean() const
{
    // The form of the value decides here, not the field's kind: text is parsed, and a number is
    // true when it is not zero.
    const Value v = value();
    if (v.isText())
        return parseBoolean(v.toText()).value_or(false);
    return v.toInt() != 0;
}

QString Field::asString() const
{
    return textOf(value(), false);
}

QString Field::displayText() const
{
    // A date and time typed through a mask is shown in the mask's form, so
    // that a list reads the same on every row (midnight as "00:00").
    const Value v = value();
    if (kind_ == FieldKind::DateTime && !editMask_.isEmpty() && !v.isNull())
        return maskedDisplayText(parseEditMask(editMask_), packed::toDateTime(v.toInt()));
    return textOf(v, true);
}

// Follows displayText() except that the display format is left out, so a formatted number is
// edited in its general form.
QString Field::editText() const
{
    const Value v = value();
    if (kind_ == FieldKind::DateTime && !editMask_.isEmpty() && !v.isNull())
        return maskedDisplayText(parseEditMask(editMask_), packed::toDateTime(v.toInt()));
    return textOf(v, false);
}

// The value must be in this field's stored form, because the kind alone decides how an integer is
// read: 15000 is 1.5 in a Currency field and 15000 in an Integer field.
QString Field::textOf(const Value& v, bool display) const
{
    if (v.isNull())
        return {};
    // The display format takes effect only for Float, Currency and the integer kinds; the other
    // kinds ignore it.
    const bool formatted = display && !displayFormat_.isEmpty();
    switch (kind_) {
    case FieldKind::Float: return formatted ? formatFloat(displayFormat_, v.toReal()) : generalFloatText(v.toReal());
    case FieldKind::Currency: {
        const Money m = Money::fromRaw(v.toInt());
        return formatted ? formatMoney(displayFormat_, m) : generalMoneyText(m);
    }
    case FieldKind::DateTime: return dateTimeText(packed::toDateTime(v.toInt()));
    case FieldKind::Boolean: return booleanText(v.toInt() != 0);
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Unknown: return v.isText() ? v.toText() : v.isReal() ? generalFloatText(v.toReal()) : QString::number(v.toInt());
    default: return formatted ? formatInteger(displayFormat_, v.toInt()) : QString::number(v.toInt());
    }
}

void Field::checkRange(double value, const QString& shown) const
{
    // The kind's range is tested first, and the message shows the limits that failed. For a Word
    // field with its own range of 1 to 10, 70000 reports 0 to 65535 and 50 reports 1 to 10. NaN
    // would pass both tests, so callers must refuse it beforehand.
    for (const auto& range : {kindRange(kind_), range_}) {
        if (range && (value < range->first || value > range->second))
            throw rangeError(shown, name_, rangeNumber(range->first), rangeNumber(range->second));
    }
}

// Brings a value to the stored form of the field's kind or throws a DataError. Null passes
// unchecked whatever the kind, so whether the field is required is not decided here.
Value Field::convert(const Value& v) const
{
    if (v.isNull())
        return {};
    switch (kind_) {
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Unknown: {
        QString s = v.isText() ? v.toText() : v.isReal() ? generalFloatText(v.toReal()) : QString::number(v.toInt());
        // Empty text becomes null, so these kinds have a single form for "no value".
        if (s.isEmpty())
            return {};
        // A size of 0 means no limit, and a Memo is not limited at all. QString counts UTF-16
        // units, so a character outside the basic plane counts as two.
        if (kind_ == FieldKind::String && size_ > 0 && s.size() > size_)
            throw DataError(QStringLiteral("O campo '%1' aceita no máximo %2 caracteres.").arg(name_).arg(size_));
        return s;
    }
    case FieldKind::Float: {
        double d;
        if (v.isText()) {
            const auto parsed = parseFloat(v.toText());
            if (!parsed)
                throw DataError(QStringLiteral("'%1' não é um número válido").arg(v.toText()));
            d = *parsed;
        } else {
            d = v.toReal();
        }
        // This comes before the range check because NaN passes any range, and infinity passes when
        // no range is set.
        if (!std::isfinite(d))
            throw DataError(QStringLiteral("'%1' não é um número válido").arg(d));
        checkRange(d, generalFloatText(d));
        return d;
    }
    case FieldKind::Currency: {
        Money m;
        if (v.isText()) {
            const auto parsed = parseMoney(v.toText());
            if (!parsed)
                throw DataError(QStringLiteral("'%1' não é um número válido").arg(v.toText()));
            m = *parsed;
        } else if (v.isReal()) {
            const double d = v.toReal();
            try {
                m = Money::fromDouble(d);
            } catch (const MoneyOverflow&) {
                // A finite number too large for money gets the range error with the limits;
                // infinity and NaN are reported as not being numbers.
                if (std::isfinite(d))
                    throw moneyRangeError(generalFloatText(d), name_);
                throw DataError(QStringLiteral("'%1' não é um número válido").arg(generalFloatText(d)));
            }
        } else {
            // An integer is taken as ten-thousandths already: 5 means 0.0005. Whole units have to
            // go through setInteger().
            m = Money::fromRaw(v.toInt());
        }
        checkRange(m.toDouble(), generalMoneyText(m));
        return m.raw();
    }
    case FieldKind::DateTime: {
        if (v.isText()) {
            const QString s = v.toText();
            qint64 p;
            const QByteArray utf8 = s.toUtf8();
            // The SQL form is tried first and the typed formats after it, so both stored text and
            // typed text are accepted.
            if (packed::fromSqlText(utf8.constData(), int(utf8.size()), p))
                return p;
            const auto parsed = parseDateTime(s);
            if (!parsed || !parsed->date().isValid())
                throw DataError(QStringLiteral("'%1' não é uma data e hora válida").arg(s));
            return packed::fromDateTime(*parsed);
        }
        // A number is taken as already packed and is not checked further.
        return v.toInt();
    }
    case FieldKind::Boolean: {
        if (v.isText()) {
            const auto parsed = parseBoolean(v.toText());
            if (!parsed)
                throw DataError(QStringLiteral("'%1' não é um valor lógico válido").arg(v.toText()));
            return qint64(*parsed ? 1 : 0);
        }
        return qint64(v.toInt() != 0 ? 1 : 0);
    }
    default: { // integer kinds
        qint64 i;
        if (v.isText()) {
            const auto parsed = parseInteger(v.toText());
            if (!parsed)
                throw DataError(QStringLiteral("'%1' não é um número inteiro válido").arg(v.toText()));
            i = *parsed;
        } else if (v.isReal()) {
            const double d = v.toReal();
            // 3.0 is accepted and 3.5 refused, not rounded. The isfinite() test is needed for
            // infinity, which equals its own floor.
            if (d != std::floor(d) || !std::isfinite(d))
                throw DataError(QStringLiteral("'%1' não é um número inteiro válido").arg(generalFloatText(d)));
            // Both checks stand before the cast. A narrow kind fails here with its own limits, and
            // the 64-bit check then covers a LargeInt, which has no kind range.
            checkRange(d, generalFloatText(d));
            if (!fitsInt64(d))
                throw int64RangeError(generalFloatText(d), name_);
            i = qint64(d);
        } else {
            i = v.toInt();
        }
        // Integers and parsed text meet their range check here; a real value has already passed it
        // above.
        checkRange(double(i), QString::number(i));
        return i;
    }
    }
}

// Nulls come before all other values and equal each other. If either side is text, both are
// compared as text, the other one written as textOf() writes it.
int Field::compare(const Value& a, const Value& b) const
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : a.isNull() ? -1 : 1;
    if (a.isText() || b.isText())
        return compareText(a.isText() ? a.toText() : textOf(a, false), b.isText() ? b.toText() : textOf(b, false));
    if (a.isReal() || b.isReal()) {
        const double x = a.toReal(), y = b.toReal();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Two integers are not compared as doubles, which would make 9007199254740992 and
    // 9007199254740993 equal.
    const qint64 x = a.toInt(), y = b.toInt();
    return x < y ? -1 : x > y ? 1 : 0;
}

void Field::setValue(const Value& value)
{
    // convert() runs first, so a value it refuses throws before the dataset is called.
    dataset_->setFieldValue(*this, convert(value));
}

void Field::setInteger(qint64 value)
{
    switch (kind_) {
    case FieldKind::Currency: {
        Money m;
        try {
            // Whole units have to be scaled here, since convert() would read a plain 5 as 0.0005
            // in a Currency field.
            m = Money::fromUnits(value);
        } catch (const MoneyOverflow&) {
            throw moneyRangeError(QString::number(value), name_);
        }
        setMoney(m);
        break;
    }
    case FieldKind::Float: setFloat(double(value)); break;
    default: setValue(Value(value));
    }
}

void Field::setFloat(double value)
{
    // An integer field refuses a fraction given this way: 2.5 throws, whereas asInteger() rounds
    // when it reads.
    setValue(Value(value));
}

void Field::setMoney(Money value)
{
    switch (kind_) {
    // The raw value goes in as an integer, which convert() keeps as it stands, so no decimals are
    // lost through a double.
    case FieldKind::Currency: setValue(Value(value.raw())); break;
    case FieldKind::Float: setValue(Value(value.toDouble())); break;
    case FieldKind::String:
    case FieldKind::Memo: setValue(Value(generalMoneyText(value))); break;
    // As a double, an amount fits an integer field only when it is whole: 2.00 is stored as 2, and
    // 2.50 is refused.
    default: setValue(Value(value.toDouble()));
    }
}

void Field::setDateTime(const QDateTime& value)
{
    // date() and time() are what was given even for a local midnight that a
    // clock change skipped, which QDateTime::isValid() calls invalid.
    if (!value.date().isValid())
        return clear();
    if (kind_ == FieldKind::DateTime)
        setValue(Value(packed::fromDateTime(value)));
    else
        setValue(Value(dateTimeText(value)));
}

void Field::setDate(const QDate& value)
{
    // A date-time column takes the day at midnight packed as it stands,
    // without a QDateTime (and its time zone) in between: an action may
    // stamp every row it writes so.
    if (kind_ == FieldKind::DateTime && value.isValid())
        return setValue(Value(packed::fromDate(value)));
    // An invalid date also comes this way, and setDateTime() clears the field for it.
    setDateTime(QDateTime(value, QTime(0, 0)));
}

void Field::setBoolean(bool value)
{
    // Integer fields get 1 or 0; other kinds get the boolean text, which convert() then has to
    // accept.
    if (kind_ == FieldKind::Boolean || isIntegerKind(kind_))
        setValue(Value(qint64(value ? 1 : 0)));
    else
        setValue(Value(booleanText(value)));
}

void Field::setString(const QString& value)
{
    setText(value);
}

void Field::setText(const QString& text)
{
    // Text fields keep their spaces: a text of blanks is stored as typed here, while in the other
    // kinds it is trimmed to nothing and clears the field.
    if (isText()) {
        if (text.isEmpty())
            return clear();
        return setValue(Value(text));
    }
    if (kind_ == FieldKind::DateTime && !editMask_.isEmpty()) {
        const EditMask mask = parseEditMask(editMask_);
        if (isBlankMaskedText(mask, text))
            return clear();
        const auto parsed = parseMaskedDateTime(text);
        // Masked text that does not parse to a valid date is not refused yet: it falls through to
        // convert(), which tries its own formats and throws if none fits.
        if (parsed && parsed->date().isValid())
            return setDateTime(*parsed);
    }
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return clear();
    setValue(Value(trimmed));
}

void Field::clear()
{
    // Null needs no conversion, so this goes to the dataset without passing through setValue().
    dataset_->setFieldValue(*this, Value());
}

} // namespace db
