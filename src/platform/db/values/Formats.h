#pragma once

#include "platform/db/values/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Numbers, dates and edit masks as a Brazilian shop writes and reads them:
// decimal comma, thousands dot, dd/mm/yyyy. Nothing here looks at the
// machine's locale.
namespace db {

// Display patterns in the notation of the shop's screens and reports:
//   0  a digit that is always shown      #  a digit shown only when needed
//   .  where the decimal comma goes      ,  anywhere: group thousands with dots
//   "text" or 'text'  literal text; any other character is literal as well.
// Up to three sections "positive;negative;zero": the negative section shows
// the absolute value with no minus sign, the zero section is used for values
// that round to zero; an empty or missing section falls back to the first.
// Without a negative section a minus goes in front of everything
// ("-R$ 7,50"); a value that rounds to zero never shows one. Values are
// rounded half away from zero to the pattern's decimals. An empty pattern
// gives the general text below.
QString formatFloat(const QString& pattern, double value);
QString formatMoney(const QString& pattern, Money value);
QString formatInteger(const QString& pattern, qint64 value);

// The text a data field shows when it has no pattern: shortest form, decimal
// comma, no thousands separator ("8,3332", "1234,5", "3"). Doubles are taken
// to 15 significant digits, and from 1E15 up or below 0,00001 are written
// with an exponent ("1E20", "1,5E-7").
QString generalFloatText(double value);
QString generalMoneyText(Money value);

// What an operator types, blanks trimmed. Accepted: "1.234,56", "1234,56",
// "-7,50", "+3", "R$ 1.234,56", "-R$ 7,50", "0,5", ",5". The comma is the
// decimal separator. Dots group thousands when the first group has one to
// three digits, not starting with 0, and every later group exactly three
// ("1.234" is 1234); otherwise a single dot is a decimal point ("3.5",
// "0.500" is 0,5). Anything else, and empty text, gives nullopt.
// parseMoney rounds past four decimals half to even; parseFloat also takes an
// exponent ("1,5E-7"); parseInteger takes no decimals at all. A value out of
// range gives nullopt.
std::optional<Money> parseMoney(QStringView text);
std::optional<double> parseFloat(QStringView text);
std::optional<qint64> parseInteger(QStringView text);

// "T", "F", "True", "False" in any case, "1", "0".
std::optional<bool> parseBoolean(QStringView text);
QString booleanText(bool value); // "True" / "False"

// "20/12/2026"; an invalid date gives "".
QString dateText(QDate date);
// The months' names, "Janeiro" to "Dezembro", in order.
const QStringList& monthNames();
// The date alone when the time is 00:00:00, else "20/12/2026 14:30:05".
// Reads date() and time(), so a local time that does not exist (a clock
// change at midnight) still shows as what was entered.
QString dateTimeText(const QDateTime& value);
// "dd/mm/yyyy", "d/m/yyyy" or "dd/mm/yy" (00-49 are 20xx, 50-99 are 19xx),
// optionally followed by " hh:mm" or " hh:mm:ss". A date alone is at
// 00:00:00. The result is QDateTime(date, time) in local time.
std::optional<QDateTime> parseDateTime(QStringView text);

// An edit mask in the notation of the shop's screens,
// "mask;saveLiterals;blank", e.g. "!99/99/0000 90:00;1;_":
//   0 digit, 9 optional digit, # optional digit or sign, L/l letter,
//   A/a letter or digit, C/c any character (lower case: optional),
//   > upper case, < lower case, <> no case change, \ the next character is
//   literal, _ a space, ! blanks lead instead of trailing; anything else is
//   literal.
struct EditMask
{
    QString mask;
    bool saveLiterals = true;
    QChar blank = u'_';

    bool operator==(const EditMask&) const = default;
};

// Splits the three parts at unescaped ';'; missing parts keep the defaults.
EditMask parseEditMask(const QString& text);
// The same mask for QLineEdit::setInputMask ("" when there is no mask).
QString qtInputMask(const EditMask& mask);
// A date-time laid into the mask as dateTimeText writes it, cut to the
// mask's positions and blanks where the text runs out: "20/12/2026 14:30",
// a date at midnight "20/12/2026 __:__", no date "__/__/____ __:__".
QString maskedDisplayText(const EditMask& mask, const QDateTime& value);
// True when the text holds nothing but blanks ('_', ' ' or the mask's blank)
// and the mask's literals, i.e. the field was left empty. Works both on what
// the edit shows and on QLineEdit::text(), which drops the blanks ("// :").
bool isBlankMaskedText(const EditMask& mask, QStringView text);
// Reads a date-time typed into a dd/mm/yyyy hh:mm(:ss) mask, with '_' or ' '
// in the places left blank: "20/12/2026 __:__", "20/12/2026   :  " and
// "20/12/2026 :" are that date at 00:00. The year must have its four digits.
// Invalid or blank text: nullopt.
std::optional<QDateTime> parseMaskedDateTime(QStringView text);

} // namespace db
