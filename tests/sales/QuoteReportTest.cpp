/*
 * Lays out printed quotes from seeded orders and compares the resulting document with fixed
 * positions in millimetres, without rendering a PDF. The fixture writes an order of a chosen
 * number of lines and builds its layout, and the tests then look up texts, bands and rules in the
 * returned pages. Covered are the exact place of each band, page breaks of a long order, orders
 * that are empty or do not exist, and the choice of salesperson name. Seeding has to come before
 * the layout, since the report reads the order and the company row from the database.
 */
#include "support/ReportChecks.h"
#include "sales/QuoteReport.h"
#include "support/QuoteOrders.h"
#include "support/ShopFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using report::Placed;

namespace {

// Millimetres by which a measured position may differ from the expected one; font sizes are
// compared exactly.
constexpr double Tolerance = 0.1;

class QuoteReportTest : public ShopTest
{
protected:

    // The company row was read when the data module opened.
    qint64 seed(int lines)
    {
        const qint64 cod = seedQuoteOrder(*tab->ADOConnection1, lines);
        // Without this the report would print the company row as it stood before the seeding.
        tab->TbOstrel->reopen();
        return cod;
    }

    report::Document quote(qint64 cod)
    {
        QuoteReport report(*tab->ADOConnection1, *tab->TbOstrel, cod);
        // The fixed time differs from the order's own, 20/12/2026 14:30:00, so a "Data:" field
        // filled from the time of printing would fail the test.
        return report.layOut(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
    }

};

// Where a text starts (left-aligned) or ends (right-aligned), from the
// left margin.
double xOf(const Placed& p)
{
    return p.align == report::Align::Right ? p.rect.right() : p.rect.left();
}

TEST_F(QuoteReportTest, EveryBandAtItsPlace)
{
    const qint64 cod = seed(2);
    const report::Document doc = quote(cod);
    EXPECT_EQ(doc.title, u"Orçamento"_s);
    EXPECT_EQ(doc.page.width, 210);
    EXPECT_EQ(doc.page.height, 297);
    EXPECT_EQ(doc.page.left, 10);
    EXPECT_EQ(doc.page.top, 10);
    // Stops the test here on a wrong count, because the next line indexes the first page.
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    // One entry per band printed, from top to bottom, so the two order lines give "detail" twice.
    EXPECT_EQ(page.bands, (QStringList{u"pageHeader"_s, u"customer"_s, u"columnHeader"_s, u"detail"_s, u"detail"_s,
                                       u"summary"_s}));

    struct Expect
    {
        QString band;
        QString text;
        // Compared with xOf(), so for right-aligned text this is the right edge and does not move
        // with the length of the amount.
        double x;
        double points;
        double top; // of its band, from the top margin
    };
    // Each band starts where the one above ends: headings at 28.3, the rows at 34.4 and 40.5, the
    // summary at 46.6. A change to one band's height shifts all those below it.
    const double customer = 15.9, headings = 15.9 + 12.4, detail1 = headings + 6.1, detail2 = detail1 + 6.1,
                 summary = detail2 + 6.1;
    const Expect expected[] = {
        {u"pageHeader"_s, u"Ferragens Boa Vista"_s, 0, 16, 0},
        {u"pageHeader"_s, u"Orçamento"_s, 168.3, 12, 0},
        {u"pageHeader"_s, u"Rua das Flores, 12 - Centro"_s, 0, 10, 0},
        {u"customer"_s, u"Cliente:"_s, 0, 10, customer},
        {u"customer"_s, u"Maria da Silva"_s, 14.8, 10, customer},
        {u"customer"_s, u"Vendedor:"_s, 99.5, 10, customer},
        {u"customer"_s, u"JOANA"_s, 116.4, 10, customer},
        {u"customer"_s, u"Contato:"_s, 0, 10, customer},
        {u"customer"_s, u"Sr. Pedro"_s, 14.8, 10, customer},
        {u"customer"_s, u"Data:"_s, 106.9, 10, customer},
        {u"customer"_s, u"20/12/2026 14:30:00"_s, 116.4, 10, customer},
        {u"columnHeader"_s, u"Cod"_s, 0, 10, headings},
        {u"columnHeader"_s, u"Produto"_s, 16.9, 10, headings},
        {u"columnHeader"_s, u"Fabricante"_s, 112.2, 10, headings},
        {u"columnHeader"_s, u"Qtd"_s, 141.8, 10, headings},
        {u"columnHeader"_s, u"Valor"_s, 160.9, 10, headings},
        {u"columnHeader"_s, u"SubTotal"_s, 175.7, 10, headings},
        {u"detail"_s, u"1001"_s, 0, 10, detail1},
        {u"detail"_s, u"Produto 1"_s, 16.9, 10, detail1},
        {u"detail"_s, u"1002"_s, 0, 10, detail2},
        {u"detail"_s, u"Produto 2"_s, 16.9, 10, detail2},
        {u"summary"_s, u"Desconto:"_s, 2.1, 10, summary},
        {u"summary"_s, u"10,00"_s, 21.2, 12, summary},
        {u"summary"_s, u"Frete:"_s, 74.1, 10, summary},
        {u"summary"_s, u"5,50"_s, 86.3, 12, summary},
        {u"summary"_s, u"TOTAL"_s, 127.0, 10, summary},
        {u"summary"_s, u"4.933,50"_s, 189.4, 14, summary},
    };
    for (const Expect& e : expected) {
        const Placed* p = page.find(e.text);
        ASSERT_NE(p, nullptr) << e.text.toStdString() << " in " << page.texts().join(u"|"_s).toStdString();
        EXPECT_EQ(p->band, e.band) << e.text.toStdString();
        EXPECT_NEAR(xOf(*p), e.x, Tolerance) << e.text.toStdString();
        EXPECT_EQ(p->font.points, e.points) << e.text.toStdString();
        EXPECT_FALSE(p->font.fixedPitch);
        EXPECT_GE(p->rect.top(), e.top) << e.text.toStdString();
        // The 10 mm leave room for the second line of the customer block, such as "Contato:". They
        // exceed a 6.1 mm row, so it is the lower bound that keeps "1002" out of the first row.
        EXPECT_LT(p->rect.top(), e.top + 10) << e.text.toStdString();
    }
    // A detail row: the manufacturer cut to its 25.7 mm, quantity and the
    // two amounts right-aligned to their columns' ends.
    const QStringList row = page.texts(u"detail"_s).mid(0, 6);
    // The first six detail texts are the first row: code, product, manufacturer, quantity, price
    // and subtotal.
    ASSERT_EQ(row.size(), 6);
    ASSERT_TRUE(row[2].endsWith(QChar(0x2026))) << row[2].toStdString();
    EXPECT_TRUE(u"Ferramentas Gerais do Brasil"_s.startsWith(row[2].chopped(1)));
    // The full name has 28 characters, so the cut text must be shorter even with its ellipsis
    // counted.
    EXPECT_LT(row[2].size(), 28);
    EXPECT_LE(report::textWidth({}, row[2]), 25.7);
    EXPECT_EQ(row.mid(3), (QStringList{u"2"_s, u"1.234,50"_s, u"2.469,00"_s}));
    // Counts the amounts checked, as the loop would pass silently if no item matched. Two rows
    // with a price and a subtotal each make 4.
    int amounts = 0;
    for (const Placed& p : page.items) {
        if (p.band == u"detail"_s && p.text == u"1.234,50"_s) {
            EXPECT_NEAR(p.rect.right(), 169.9, Tolerance);
            ++amounts;
        }
        if (p.band == u"detail"_s && p.text == u"2.469,00"_s) {
            EXPECT_NEAR(p.rect.right(), 188.9, Tolerance);
            EXPECT_EQ(p.align, report::Align::Right);
            ++amounts;
        }
        if (p.band == u"detail"_s && p.text == u"Ferramentas Gerais do Brasil"_s.left(row[2].size())) {
            EXPECT_NEAR(p.rect.left(), 112.2, Tolerance);
        }
        if (p.band == u"detail"_s && p.text == u"2"_s) {
            EXPECT_NEAR(p.rect.left(), 141.8, Tolerance);
        }
    }
    EXPECT_EQ(amounts, 4);
    // Rules: below the header, the customer block and the headings; above
    // the summary.
    QList<double> rules;
    // The rules are compared by index below, so they must be placed from top to bottom.
    for (const Placed& p : page.items)
        if (p.kind == Placed::Kind::Rule)
            rules << p.rect.top();
    ASSERT_EQ(rules.size(), 4);
    EXPECT_NEAR(rules[0], 15.9, Tolerance);
    EXPECT_NEAR(rules[1], customer + 12.4, Tolerance);
    EXPECT_NEAR(rules[2], headings + 6.1, Tolerance);
    EXPECT_NEAR(rules[3], summary, Tolerance);
    for (const report::Page& p : doc.pages)
        expectNoTextsRunIntoEachOther(p);
}

TEST_F(QuoteReportTest, LongOrdersRepeatTheHeadersAndTotalOnlyAtTheEnd)
{
    const qint64 cod = seed(80);
    // The 80 lines fall as 39, 39 and 2, which leaves room for the summary on the third page.
    const report::Document doc = quote(cod);
    // 277 mm less 34.4 of headings: 39 rows of 6.1 mm a page.
    ASSERT_EQ(doc.pages.size(), 3u);
    int rows = 0;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const report::Page& page = doc.pages[i];
        EXPECT_EQ(page.bands.mid(0, 3), (QStringList{u"pageHeader"_s, u"customer"_s, u"columnHeader"_s})) << i;
        EXPECT_NE(page.find(u"Maria da Silva"_s), nullptr) << i;
        EXPECT_EQ(page.bands.count(u"summary"_s), i == 2 ? 1 : 0) << i;
        // 80 x 2.469,00 - 10,00 + 5,50 = 197.515,50: the total covers the lines of all pages, not
        // just those of the last.
        EXPECT_EQ(page.find(u"197.515,50"_s) != nullptr, i == 2) << i;
        rows += int(page.bands.count(u"detail"_s));
    }
    EXPECT_EQ(doc.pages[0].bands.count(u"detail"_s), 39);
    EXPECT_EQ(rows, 80);
    // Row 40 is the first that does not fit on page one, so it has to open the second page.
    EXPECT_NE(doc.pages[1].find(u"Produto 40"_s), nullptr);
}

TEST_F(QuoteReportTest, AnOrderWithoutLinesOrWithoutAnOrderStillGivesAPage)
{
    const qint64 cod = seed(0);
    const report::Document doc = quote(cod);
    ASSERT_EQ(doc.pages.size(), 1u);
    // With no lines the summary follows the headings directly, and the customer is still printed.
    EXPECT_EQ(doc.pages[0].bands, (QStringList{u"pageHeader"_s, u"customer"_s, u"columnHeader"_s, u"summary"_s}));
    EXPECT_NE(doc.pages[0].find(u"Maria da Silva"_s), nullptr);

    // No such order: the company's header over empty fields.
    QuoteReport missing(*tab->ADOConnection1, *tab->TbOstrel, 999);
    EXPECT_FALSE(missing.exists());
    // The number is padded to five digits, so 999 reads 00999.
    EXPECT_EQ(missing.missingText(), u"O pedido 00999 não existe."_s);
    const report::Document empty = missing.layOut();
    ASSERT_EQ(empty.pages.size(), 1u);
    EXPECT_EQ(empty.pages[0].bands, doc.pages[0].bands);
    EXPECT_EQ(empty.pages[0].texts(u"pageHeader"_s),
              (QStringList{u"Ferragens Boa Vista"_s, u"Orçamento"_s, u"Rua das Flores, 12 - Centro"_s}));
    // The captions stay and each value is still placed as an empty text, which keeps eight entries
    // in the band.
    EXPECT_EQ(empty.pages[0].texts(u"customer"_s),
              (QStringList{u"Cliente:"_s, u""_s, u"Vendedor:"_s, u""_s, u"Contato:"_s, u""_s, u"Data:"_s, u""_s}));
}

TEST_F(QuoteReportTest, TheFullNameOfTheSalespersonWhenAsked)
{
    const qint64 cod = seed(1);
    QuoteReport full(*tab->ADOConnection1, *tab->TbOstrel, cod, QuoteReport::Salesperson::Full);
    const report::Document doc = full.layOut();
    const report::Placed* name = doc.pages[0].find(u"Joana Pereira"_s);
    ASSERT_NE(name, nullptr);
    // The full name takes the same place as the short "JOANA", which must then be absent from the
    // page.
    EXPECT_NEAR(name->rect.left(), 116.4, Tolerance);
    EXPECT_EQ(doc.pages[0].find(u"JOANA"_s), nullptr);
}

} // namespace
