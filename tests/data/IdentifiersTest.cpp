// The check digits of the numbers the shop types: CPF and CNPJ (the
// alphanumeric CNPJ too) and the barcodes that are product codes.
#include "data/ProductCode.h"
#include "data/TaxNumber.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TaxNumber, ValidAndInvalidCpfAndCnpjPunctuatedOrNot)
{
    struct Case
    {
        const char16_t* typed;
        bool valid;
    };
    const Case cases[] = {
        {u"", true},
        {u"   ", true},
        {u"529.982.247-25", true},
        {u"52998224725", true},
        {u"123.456.789-09", true},
        {u" 529 982 247 25 ", true},
        {u"529.982.247-24", false},  // last digit wrong
        {u"529.982.247-15", false},  // first check digit wrong
        {u"111.111.111-11", false},  // the same digit throughout
        {u"000.000.000-00", false},
        {u"5299822472", false},      // 10 digits
        {u"529.982.247-250", false}, // 12 digits
        {u"11.222.333/0001-81", true},
        {u"11222333000181", true},
        {u"11.222.333/0001-80", false},
        {u"00.000.000/0000-00", false},
        // The alphanumeric CNPJ: letters valued by their code minus 48.
        {u"12.ABC.345/01DE-35", true},
        {u"12ABC34501DE35", true},
        {u"12.abc.345/01de-35", true}, // small letters are the same letters
        {u"A1.B2C.3D4/E5F6-68", true},
        {u"12.ABC.345/01DE-36", false},
        {u"12.ABC.345/01DE-3A", false}, // the check digits are digits
        {u"12.ABD.345/01DE-35", false},
        {u"CPF: 529.982.247-25", false}, // the letters count: not a number
        {u"isento", false},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(data::isValidTaxNumber(typed), c.valid) << typed.toStdString();
    }
}

TEST(ProductCode, CheckDigitsOfEanAndUpcCodes)
{
    struct Case
    {
        qint64 code;
        bool wrong;
        data::BarcodeKind kind;
        const char* digits;
    };
    using K = data::BarcodeKind;
    const Case cases[] = {
        {Q_INT64_C(7891234567895), false, K::Ean13, "7891234567895"},
        {Q_INT64_C(7891234567890), true, K::Other, "7891234567890"},
        {78912342, false, K::Ean8, "78912342"},
        {78912341, true, K::Other, "78912341"},
        {Q_INT64_C(123456789012), false, K::UpcA, "123456789012"},
        {Q_INT64_C(123456789010), true, K::Other, "123456789010"},
        // A UPC-A beginning with 0 is kept as a number of 11 digits.
        {Q_INT64_C(36000291452), false, K::UpcA, "036000291452"},
        {Q_INT64_C(36000291453), false, K::Other, "36000291453"},
        // Other lengths are plain codes, never wrong.
        {42, false, K::Other, "42"},
        {1234567, false, K::Other, "1234567"},
        {Q_INT64_C(123456789012345), false, K::Other, "123456789012345"},
        {0, false, K::Other, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(data::hasWrongCheckDigit(c.code), c.wrong);
        QString digits;
        EXPECT_EQ(data::barcodeKind(c.code, &digits), c.kind);
        EXPECT_EQ(digits, QString::fromLatin1(c.digits));
    }
}

} // namespace
