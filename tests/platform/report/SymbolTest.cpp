// The report engine's barcode/QR item: laid out with libzint's shape,
// empty where the data does not fit the symbology, and painted so that a
// reader reads the data back.
#include "platform/report/Layout.h"
#include "platform/report/Paint.h"
#include "platform/report/Report.h"
#include "platform/report/Symbol.h"
#include "support/Symbols.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Six symbols share one title band: four with data that fit, one that does not fit and one without
// data. The layout is checked first, then the same document goes to a PDF and a reader turns the
// painted bars back into text.
TEST(ReportSymbol, EachSymbologyIsLaidOutAndReadBack)
{
    report::Report r(u"Símbolos"_s);
    report::Band& band = r.title(60);
    band.symbol(0, 0, 40, 15, report::Symbology::Ean, [] { return u"7891234567895"_s; });
    // The twelfth digit, 2, is the check digit: 3 x (1+3+5+7+9+1) + (2+4+6+8+0) = 98, and 2 more
    // make 100. The reader reports a UPC-A as an EAN-13 with a zero in front.
    band.symbol(50, 0, 40, 15, report::Symbology::UpcA, [] { return u"123456789012"_s; });
    band.symbol(100, 0, 60, 15, report::Symbology::Code128, [] { return u"ABC-123"_s; });
    band.symbol(0, 20, 35, 35, report::Symbology::QrCode, [] { return u"Olá, código QR"_s; });
    band.symbol(50, 20, 40, 15, report::Symbology::Ean, [] { return u"12AB"_s; }); // not an EAN: empty box
    band.symbol(100, 20, 40, 15, report::Symbology::Code128, [] { return QString(); });
    const report::Document doc = report::layOut(r);
    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<const report::Placed*> symbols;
    for (const report::Placed& p : doc.pages[0].items)
        if (p.kind == report::Placed::Kind::Symbol)
            symbols.push_back(&p);
    // The two boxes without a readable symbol are placed as well, so the indexes below follow the
    // order of the calls above.
    ASSERT_EQ(symbols.size(), 6u);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(symbols[i]->symbol) << i;
        EXPECT_FALSE(symbols[i]->symbol->isEmpty()) << i;
    }
    EXPECT_EQ(symbols[0]->rect, QRectF(0, 0, 40, 15));
    EXPECT_TRUE(symbols[3]->symbol->twoDimensional);
    EXPECT_TRUE(!symbols[4]->symbol || symbols[4]->symbol->isEmpty());
    EXPECT_FALSE(symbols[5]->symbol);
    QString why;
    // For 789123456789 the sum is 36 + 3 x 33 = 135, so the check digit is 5 and the final 0 is
    // refused.
    EXPECT_TRUE(report::encodeSymbol(report::Symbology::Ean, u"7891234567890"_s, &why)->isEmpty());
    EXPECT_FALSE(why.isEmpty()); // libzint's reason: the check digit

    TempDir dir;
    const QString pdf = dir.file(u"simbolos.pdf"_s);
    report::writePdf(doc, pdf);
    QStringList read = readSymbols(pdf, dir.file(u"paginas"_s));
    // Sorted, so that the comparison does not depend on the order in which the reader finds the
    // symbols.
    read.sort();
    EXPECT_EQ(read, (QStringList{u"CODE-128:ABC-123"_s, u"EAN-13:0123456789012"_s, u"EAN-13:7891234567895"_s,
                                 u"QR-Code:Olá, código QR"_s}))
        << read.join(u' ').toStdString();
}

} // namespace
