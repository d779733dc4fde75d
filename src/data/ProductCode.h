#pragma once

#include <QString>

namespace db {
class Dataset;
} // namespace db

// Product codes (Produtos.Cod) that are retail barcodes: a scanner types the
// digits of an EAN-13, EAN-8 or UPC-A and Enter, and the code is kept as
// the number those digits make. The last digit of such a code is a check
// digit over the others.
namespace data {

enum class BarcodeKind { Ean13, Ean8, UpcA, Other };

// The check digit of a GTIN's leading digits (all but the check digit).
int gtinCheckDigit(QStringView leadingDigits);

// True for a code of 8, 12 or 13 digits whose last digit is not the check
// digit of the others. Codes of other lengths are plain codes: never wrong.
bool hasWrongCheckDigit(qint64 code);

// How a code is printed as a barcode: EAN-13, EAN-8 or UPC-A when its digits
// are one with a right check digit (an 11-digit number is a UPC-A whose
// leading 0 the number dropped, when its check digit says so); Code 128
// otherwise. digits: what the barcode carries ("036000291452").
BarcodeKind barcodeKind(qint64 code, QString* digits = nullptr);

// On saving a product: a code with a wrong check digit is asked about ("O
// código de barras ... tem o dígito verificador errado. Gravar assim
// mesmo?"); true when it is right, not a barcode, or the operator answers
// "Sim".
bool confirmProductCode(db::Dataset& product, const QString& fieldName = QStringLiteral("Cod"));

} // namespace data
