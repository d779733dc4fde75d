/*
 * Validates a Brazilian tax number by its modulo 11 check digits, and asks the operator before a
 * row with a wrong one is saved. A typed text is first reduced to digits and capital letters, then
 * tried as a CPF and as a CNPJ, which share one weighted sum and differ in where its weights start
 * again. The functions that save a row read the field, run that check and leave its text alone.
 */
#include "data/TaxNumber.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Messages.h"

#include <array>

namespace data {
namespace {

// The check digit of the characters before it, weighed from the right by
// 2, 3, ... up to maxWeight and around again (CPF: no wrap; CNPJ: 2 to 9).
int checkDigit(QStringView characters, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = characters.size() - 1; i >= 0; --i) {
        sum += (characters[i].unicode() - u'0') * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    // A rest of 0 or 1 would give 11 or 10, which is no single digit, so both give 0. For
    // 111444777 the sum is 162, the rest 8 and the digit 3.
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool allSame(QStringView text)
{
    for (QChar c : text)
        if (c != text.front())
            return false;
    return true;
}

bool checkDigitsRight(QStringView characters, int maxWeight)
{
    // Needs at least two characters, which the callers' length tests ensure.
    const qsizetype base = characters.size() - 2;
    const int first = checkDigit(characters.first(base), maxWeight);
    const int second = checkDigit(characters.first(base + 1), maxWeight);
    return characters[base].unicode() - u'0' == first && characters[base + 1].unicode() - u'0' == second;
}

} // namespace

QString taxNumberCharacters(const QString& typed)
{
    QString characters;
    for (QChar c : typed) {
        if (c >= u'0' && c <= u'9')
            characters += c;
        else if (c.isLetter())
            characters += c.toUpper();
    }
    return characters;
}

bool isValidCpf(const QString& characters)
{
    return characters.size() == 11 && allDigits(characters) && !allSame(characters)
        && checkDigitsRight(characters, 11);
}

bool isValidCnpj(const QString& characters)
{
    if (characters.size() != 14 || !allDigits(QStringView(characters).last(2)) || allSame(characters))
        return false;
    for (QChar c : QStringView(characters).first(12))
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            return false;
    return checkDigitsRight(characters, 9);
}

bool isValidTaxNumber(const QString& typed)
{
    const QString characters = taxNumberCharacters(typed);
    // Looks at the typed text: "--" also reduces to nothing, but is not blank and so is not valid.
    if (typed.trimmed().isEmpty())
        return true;
    return isValidCpf(characters) || isValidCnpj(characters);
}

bool confirmTaxNumber(db::Dataset& row, const QString& fieldName)
{
    const QString typed = row.field(fieldName).asString();
    if (isValidTaxNumber(typed))
        return true;
    return ui::messages().question(QString::fromUtf8("O CPF/CNPJ %1 não é válido. Gravar assim mesmo?").arg(typed.trimmed()));
}

bool postConfirmingTaxNumber(db::Dataset& row, const QString& fieldName)
{
    if (row.isEditing()) {
        row.updateRecord();
        if (!confirmTaxNumber(row, fieldName))
            return false;
    }
    row.post();
    return true;
}

} // namespace data
