/*
 * Checks the plain-text quote, a list of lines laid out on an 80-column grid. QuoteText::build
 * turns a set of ready-formatted values into the whole quote, in a print and a preview form that
 * differ slightly, while QuoteText::line lays out one product and QuoteText::blanks supplies
 * filler. The tests compare complete strings, so a single blank more or less fails them. They also
 * pin what happens when a value is wider than its column: it is written whole and the rest of the
 * line moves right.
 */
#include "sales/QuoteText.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fresh order for each call. The discount is left unset on purpose of the summary line, which
// must keep its label with nothing after it. The amounts agree: 2 x 2.469,00 = 4.938,00, plus 5,50
// gives 4.943,50.
QuoteText::Values twoLineOrder()
{
    QuoteText::Values v;
    v.vendedor = u"3"_s;
    v.numero = u"00042"_s;
    v.empresa = u"Ferragens Boa Vista"_s;
    v.endereco = u"Rua das Flores, 12"_s;
    v.cidade = u"Curitiba"_s;
    v.fone = u"(41) 3333-4444"_s;
    v.cliente = u"Maria da Silva"_s;
    v.contato = u"Sr. Pedro"_s;
    v.formaPagto = u"Boleto 30 dias"_s;
    v.vencimento = u"19/01/2027"_s;
    v.nomeVendedor = u"JOANA"_s;
    v.vrProdutos = u"4.938,00"_s;
    v.vrFrete = u"5,50"_s;
    v.vrToral = u"4.943,50"_s;
    v.localEntrega = u"Na loja"_s;
    // Single-digit hour, minute and second, so the expected 09:05:07 also proves the zero padding.
    v.now = QDateTime(QDate(2026, 12, 21), QTime(9, 5, 7));
    v.lines = {{u"Martelo"_s, u"2"_s, u"UN"_s, u"1.234,50"_s, u"2.469,00"_s},
               {u"Prego 18x27"_s, u"1,5"_s, u"KG"_s, u"1.646,00"_s, u"2.469,00"_s}};
    return v;
}

TEST(QuoteText, TheWholeQuoteOfTwoLines)
{
    const QString rule(80, u'-');
    const QStringList printed = QuoteText::build(twoLineOrder(), QuoteText::Kind::Print);
    // Later checks index into the list, so a wrong size stops the test.
    ASSERT_EQ(printed.size(), 16); // 11 before the lines, 2 lines, 3 after
    EXPECT_EQ(printed, (QStringList{
        rule,
        u"O R C A M E N T  O      -     Numero: 3/00042     -    Data: 21/12/2026 09:05:07"_s,
        u"Ferragens Boa Vista"_s,
        u"Rua das Flores, 12 - Curitiba-(41) 3333-4444"_s,
        rule,
        u"Cliente: Maria da Silva"_s,
        u"For. Pagto: Boleto 30 dias          Vencimento: 19/01/2027"_s,
        u"Validade: 05 Dias - Material Sujeito a Estoque     Vendedor: JOANA"_s,
        rule,
        u"Descricao                                          Qtde Ud Unitario     SubTotal"_s,
        rule,
        u"Martelo                                               2 UN 1.234,50     2.469,00"_s,
        u"Prego 18x27                                         1,5 KG 1.646,00     2.469,00"_s,
        rule,
        // No discount typed: nothing after its label.
        u"Vlr Produtos:  4.938,00     Desc.:       Frete:  5,50     TOTAL:  4.943,50"_s,
        u"Entrega: Na loja"_s,
    }));
    // "Visualizar": one blank before the last letter, and the contact.
    const QStringList shown = QuoteText::build(twoLineOrder(), QuoteText::Kind::Preview);
    EXPECT_EQ(shown[1], u"O R C A M E N T O      -     Numero: 3/00042     -    Data: 21/12/2026 09:05:07"_s);
    EXPECT_EQ(shown[5], u"Cliente: Maria da Silva - Sr. Pedro"_s);
    // From the payment line on, both forms must be identical.
    EXPECT_EQ(shown.mid(6), printed.mid(6));
    // The heading's columns are the lines' columns.
    EXPECT_EQ(printed[9].indexOf(u"Qtde"_s) + 4, 55);
    // These headings are compared by where they end, since the values below them are
    // right-aligned: 50 + 5 = 55 for the quantity, + 3 = 58 for the unit, + 9 = 67 for the price,
    // + 13 = 80 for the total.
    EXPECT_EQ(printed[9].indexOf(u"Ud"_s) + 2, 58);
    EXPECT_EQ(printed[9].indexOf(u"Unitario"_s) + 8, 67);
    EXPECT_EQ(printed[9].size(), 80);
}

TEST(QuoteText, ColumnsOfALine)
{
    const QString name48 = u"Parafuso sextavado zincado M8 x 40 mm caixa 100 "_s;
    // The first case adds two blanks to reach the 50-column name field, which holds only if this
    // is exactly 48, trailing blank included.
    ASSERT_EQ(name48.size(), 48);
    struct Case
    {
        const char* what;
        QuoteText::Line line;
        QString expected;
    };
    // Expected lines are joined field by field, in widths 50, 5, 3, 9 and 13. A value over its
    // width adds the excess to the line: the 8-character quantity makes it 83 instead of 80.
    const Case cases[] = {
        {"48-character name fills 80 columns",
         {name48, u"2"_s, u"UN"_s, u"1.234,50"_s, u"2.469,00"_s},
         name48 + u"  "_s + u"    2"_s + u" UN"_s + u" 1.234,50"_s + u"     2.469,00"_s},
        {"a five-character unit shifts price and total two columns",
         {u"Cabo"_s, u"3"_s, u"METRO"_s, u"2,00"_s, u"6,00"_s},
         u"Cabo"_s + QString(46, u' ') + u"    3"_s + u"METRO"_s + u"     2,00"_s + u"         6,00"_s},
        {"a wide quantity is written whole and pushes the rest",
         {u"Areia"_s, u"1234,125"_s, u"M3"_s, u"80,00"_s, u"98.730,00"_s},
         u"Areia"_s + QString(45, u' ') + u"1234,125"_s + u" M3"_s + u"    80,00"_s + u"    98.730,00"_s},
        {"a total of 13 characters needs no blank",
         {u"Torno"_s, u"1"_s, u"UN"_s, u"1.000.000,00"_s, u"10.000.000,00"_s},
         u"Torno"_s + QString(45, u' ') + u"    1 UN1.000.000,0010.000.000,00"_s},
        {"empty values keep their columns",
         {QString(), QString(), QString(), QString(), QString()},
         QString(80, u' ')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuoteText::line(c.line), c.expected) << c.what;
    }
    EXPECT_EQ(QuoteText::line(cases[0].line).size(), 80);
    // METRO takes 5 columns where 3 are reserved, so the line grows to 82 and the price ends at 67
    // + 2 = 69.
    EXPECT_EQ(QuoteText::line(cases[1].line).size(), 82);
    EXPECT_EQ(QuoteText::line(cases[1].line).indexOf(u"2,00"_s) + 4, 69);
}

TEST(QuoteText, EveryFillerWidthFromZeroToFifty)
{
    // Fifty is the full name field, where the filler drops to zero and the quantity field follows
    // directly. Whatever the name's length, the last 30 columns must not move.
    for (int n = 0; n <= 50; ++n) {
        EXPECT_EQ(QuoteText::blanks(n), QString(n, u' ')) << n;
        const QString name(n, u'x');
        const QString line = QuoteText::line({name, u"1"_s, u"UN"_s, u"1,00"_s, u"1,00"_s});
        EXPECT_EQ(line.size(), 80) << n;
        EXPECT_EQ(line.left(50), name + QString(50 - n, u' ')) << n;
        EXPECT_EQ(line.mid(50), u"    1 UN     1,00         1,00"_s) << n;
    }
    // An 8-character value in a 5-column field would need 5 - 8 = -3 blanks, so a negative width
    // has to give an empty string.
    EXPECT_EQ(QuoteText::blanks(-3), QString());
}

} // namespace
