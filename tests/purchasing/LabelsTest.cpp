// Barcode labels from the stock screen: the listed products on A4 sheets,
// read back from the PDF by a barcode reader; the sheet's layout as set.
#include "PurchasingScreenFixture.h"

#include "labels/LabelSheet.h"
#include "platform/report/Paint.h"
#include "platform/widgets/DbEdit.h"
#include "purchasing/Estoque.h"
#include "support/Pdf.h"
#include "support/Symbols.h"

#include <QFile>
#include <QPushButton>

#include <set>

using namespace Qt::StringLiterals;

namespace {

class Labels : public PurchasingScreenTest
{
protected:
    void SetUp() override
    {
        db::Connection& c = *tab->ADOConnection1;
        // Beside the three of the fixture (codes 101 to 103): every kind of
        // code, one product without a code, and enough for a second sheet.
        const std::pair<qint64, const char*> coded[] = {
            {Q_INT64_C(7891234567895), "Café Torrado 500 g"},   // EAN-13
            {78912342, "Bala de Goma"},                           // EAN-8
            {Q_INT64_C(123456789012), "Pilha AA"},               // UPC-A
            {Q_INT64_C(36000291452), "Lenço de Papel"},          // UPC-A that lost its 0
            {Q_INT64_C(7891234567890), "Sabão em Pó"},           // wrong check digit: Code 128
            {42, "Saco de Papel"},
            {Q_INT64_C(123456789012345678), "Cabo Elétrico 2,5 mm com Capa Dupla Antichama"},
        };
        qint64 reg = 10;
        for (const auto& [code, name] : coded)
            purchasing_test::addProduct(c, reg++, code, QString::fromUtf8(name), 1);
        for (int i = 0; i < 25; ++i)
            purchasing_test::addProduct(c, reg++, 5000 + i, u"Zíper %1"_s.arg(i, 2, 10, QChar(u'0')), 1);
        c.exec(u"INSERT INTO Produtos (Reg, Nome, Unid, VrVenda, Ativo) VALUES (99, 'Avulso sem código', 'UN', 10000, 1)"_s);
        PurchasingScreenTest::SetUp();
        screen = openScreen<TFEstoque>("mnEstoque");
        ASSERT_NE(screen, nullptr);
    }

    // The labels the print button previews, written to PDF and read.
    QStringList printAndRead(const QString& name)
    {
        printer.previews.clear();
        click(screen, "ButPrint");
        EXPECT_EQ(printer.previews.size(), 1u);
        if (printer.previews.empty())
            return {};
        const QString pdf = dir.file(name + u".pdf"_s);
        report::writePdf(printer.previews.back(), pdf);
        return readSymbols(pdf, dir.file(name));
    }
    static std::multiset<qint64> codesOf(const QStringList& symbols)
    {
        std::multiset<qint64> codes;
        for (const QString& s : symbols)
            codes.insert(s.mid(s.indexOf(u':') + 1).toLongLong());
        return codes;
    }
    std::multiset<qint64> listedCodes()
    {
        std::multiset<qint64> codes;
        for (const QString& text : listed(screen->DBGrid1, 0))
            if (!text.isEmpty())
                codes.insert(text.toLongLong());
        return codes;
    }

    TFEstoque* screen = nullptr;
};

TEST_F(Labels, EveryListedProductsCodeIsReadBackFromTheSheets)
{
    ASSERT_EQ(screen->PanelContador->text(), u"36"_s);
    const QStringList symbols = printAndRead(u"todas"_s);
    const report::Document& sheets = printer.previews.back();
    EXPECT_EQ(sheets.pages.size(), 2u); // 36 labels, 30 a sheet
    EXPECT_EQ(codesOf(symbols), listedCodes()) << symbols.join(u' ').toStdString();
    // Each code in the symbology its digits ask for.
    EXPECT_TRUE(symbols.contains(u"EAN-13:7891234567895"_s)) << symbols.join(u' ').toStdString();
    EXPECT_TRUE(symbols.contains(u"EAN-8:78912342"_s));
    EXPECT_TRUE(symbols.contains(u"UPC-A:123456789012"_s) || symbols.contains(u"EAN-13:0123456789012"_s));
    EXPECT_TRUE(symbols.contains(u"UPC-A:036000291452"_s) || symbols.contains(u"EAN-13:0036000291452"_s));
    EXPECT_TRUE(symbols.contains(u"CODE-128:7891234567890"_s));
    EXPECT_TRUE(symbols.contains(u"CODE-128:123456789012345678"_s));
    // Name, price and unit beside the code; the product without a code
    // gets its label without a barcode.
    const QString text = report::plainText(sheets);
    for (const QString& shown : {u"Café Torrado 500 g"_s, u"R$ 5,00"_s, u"UN"_s, u"7891234567895"_s, u"Avulso sem código"_s,
                                 u"R$ 1,00"_s, u"036000291452"_s})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();

    // Only what the list shows: the names containing "Papel".
    screen->EditPesquisa->setText(u"Papel"_s);
    QTest::mouseClick(screen->ButListar, Qt::LeftButton);
    ASSERT_EQ(screen->PanelContador->text(), u"2"_s);
    const QStringList two = printAndRead(u"papel"_s);
    EXPECT_EQ(codesOf(two), (std::multiset<qint64>{42, Q_INT64_C(36000291452)})) << two.join(u' ').toStdString();
    EXPECT_EQ(printer.previews.back().pages.size(), 1u);
}

// The sheet's layout is a setting; one that does not fit an A4 sheet is told.
TEST_F(Labels, TheLayoutComesFromTheSettingsFile)
{
    const QString ini = dir.file(u"etiquetas.ini"_s);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Etiquetas]\nColunas=2\nLinhas=8\nLargura=99,1\nAltura=33,9\nMargemSuperior=12,9\nMargemEsquerda=4,7\n"
                "PassoHorizontal=101,6\nPassoVertical=33,9\n");
    }
    const labels::LabelLayout layout = labels::LabelLayout::load(ini);
    EXPECT_EQ(layout.columns, 2);
    EXPECT_EQ(layout.rows, 8);
    EXPECT_DOUBLE_EQ(layout.width, 99.1);
    EXPECT_TRUE(layout.problem().isEmpty());
    const QList<labels::LabelProduct> products = labels::listedProducts(*screen->QryProdutos);
    ASSERT_EQ(products.size(), 36);
    const report::Document sheets = labels::labelSheets(products, layout);
    EXPECT_EQ(sheets.pages.size(), 3u); // 16 a sheet
    const QString pdf = dir.file(u"duas.pdf"_s);
    report::writePdf(sheets, pdf);
    EXPECT_EQ(codesOf(readSymbols(pdf, dir.file(u"duas"_s))), listedCodes());

    labels::LabelLayout tooWide = layout;
    tooWide.columns = 3;
    EXPECT_FALSE(tooWide.problem().isEmpty());
    EXPECT_TRUE(labels::LabelLayout::load(dir.file(u"nenhum.ini"_s)).problem().isEmpty()); // 3 x 10 of 63,5 x 25,4
}

TEST_F(Labels, AWrongCheckDigitIsAskedAboutOnTheStockScreen)
{
    click(screen, "ButNovo");
    typeInto(screen->DBEditCod, u"7891000000015"_s);
    typeInto(screen->DBEditNome, u"Farinha"_s);
    messages.answer(false);
    click(screen, "ButSalvar");
    EXPECT_EQ(messages.texts(),
              QStringList{u"O código de barras 7891000000015 tem o dígito verificador errado. Gravar assim mesmo?"_s});
    EXPECT_EQ(screen->QryProdutos->state(), db::DatasetState::Insert);
    screen->DBEditCod->selectAll();
    typeInto(screen->DBEditCod, u"7891000000014"_s);
    click(screen, "ButSalvar");
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(sql(u"SELECT Cod FROM Produtos WHERE Nome = 'Farinha'"_s), u"7891000000014"_s);
}

} // namespace
