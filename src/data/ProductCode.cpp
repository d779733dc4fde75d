/*
 * Which barcode a code prints as, and whether saving it needs the operator's consent, are both
 * settled by recomputing its GTIN check digit. The number is first written out in decimal, so its
 * length picks the format to test and leading zeros are gone. Nothing is kept between calls.
 */
#include "data/ProductCode.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Messages.h"

namespace data {
namespace {

// digits must not be empty, as its last character is read.
bool checkDigitRight(const QString& digits)
{
    return gtinCheckDigit(QStringView(digits).chopped(1)) == digits.back().unicode() - u'0';
}

} // namespace

int gtinCheckDigit(QStringView leadingDigits)
{
    // From the right, the digits weigh 3, 1, 3, 1, ...
    int sum = 0;
    bool three = true;
    for (qsizetype i = leadingDigits.size() - 1; i >= 0; --i) {
        sum += (leadingDigits[i].unicode() - u'0') * (three ? 3 : 1);
        three = !three;
    }
    // For 03600029145 the sum is 58, giving 2; the outer remainder turns the 10 of a sum such as
    // 60 into 0.
    return (10 - sum % 10) % 10;
}

bool hasWrongCheckDigit(qint64 code)
{
    // A minus sign would otherwise count towards the length.
    if (code <= 0)
        return false;
    const QString digits = QString::number(code);
    const qsizetype length = digits.size();
    return (length == 8 || length == 12 || length == 13) && !checkDigitRight(digits);
}

BarcodeKind barcodeKind(qint64 code, QString* digits)
{
    const QString number = QString::number(code);
    if (digits)
        *digits = number;
    if (code <= 0)
        return BarcodeKind::Other;
    switch (number.size()) {
    case 13: return checkDigitRight(number) ? BarcodeKind::Ean13 : BarcodeKind::Other;
    case 8: return checkDigitRight(number) ? BarcodeKind::Ean8 : BarcodeKind::Other;
    case 12: return checkDigitRight(number) ? BarcodeKind::UpcA : BarcodeKind::Other;
    case 11:
        // 36000291452 is tested as 036000291452, and digits gets the 0 back only when the check
        // digit agrees.
        if (const QString upc = u'0' + number; checkDigitRight(upc)) {
            if (digits)
                *digits = upc;
            return BarcodeKind::UpcA;
        }
        return BarcodeKind::Other;
    default: return BarcodeKind::Other;
    }
}

bool confirmProductCode(db::Dataset& product, const QString& fieldName)
{
    const db::Field& field = product.field(fieldName);
    if (field.isNull() || !hasWrongCheckDigit(field.asInteger()))
        return true;
    return ui::messages().question(
        QString::fromUtf8("O código de barras %1 tem o dígito verificador errado. Gravar assim mesmo?").arg(field.asInteger()));
}

} // namespace data
