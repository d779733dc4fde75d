// A barcode scanner on the order screen: it types the digits of an EAN-13
// (or a UPC-A) and Enter into "Código", and the product's line is added as
// with a typed code.
#include "sales/PedidoFixture.h"
#include "support/SeedRows.h"

#include "platform/widgets/DbCalcEdit.h"
#include "platform/widgets/DbLookupComboBox.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

class ScannedCode : public PedidoScreenTest
{
protected:
    void SetUp() override
    {
        PedidoScreenTest::SetUp();
        exec(u"INSERT INTO Produtos (Reg, Cod, Nome, Unid, QtdEstoque, VrVenda, Ativo) VALUES "
             "(10, 7891234567895, 'Café Torrado', 'PCT', 10, 125000, 1), "
             "(11, 36000291452, 'Lenço de Papel', 'CX', 5, 49000, 1), "
             "(12, 1003, 'Leite', 'L', 20, 40000, 1);"_s
             + seed::salesperson + seed::cashPayment);
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static void key(Qt::Key k) { QTest::keyClick(focus(), k); }

    // Insert, then the scanner: the digits and Enter; then Enter past
    // "Produto", the quantity and Enter.
    void scanLine(const QString& digits, const QString& qtd)
    {
        key(Qt::Key_Insert);
        ASSERT_EQ(focus(), screen->EditCodigo);
        type(focus(), digits);
        EXPECT_EQ(screen->EditCodigo->text(), digits); // the whole code fits the box
        key(Qt::Key_Return);
        ASSERT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
        ASSERT_EQ(focus(), screen->DBLookupProduto);
        key(Qt::Key_Return);
        ASSERT_EQ(focus(), screen->DBCalcQtd);
        type(focus(), qtd);
        key(Qt::Key_Return);
    }
};

TEST_F(ScannedCode, AScannedBarcodeAddsItsProductsLine)
{
    ASSERT_NE(openScreen(), nullptr);
    scanLine(u"7891234567895"_s, u"2"_s);
    // A UPC-A read with its leading zero finds the code kept without it.
    scanLine(u"036000291452"_s, u"1"_s);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(joined(u"SELECT CdItem, Qtd, VrUnitario, VrTotal FROM PedidoItens ORDER BY Cod"_s, {}, u"|"_s, u";"_s),
              u"10|2.0|125000|250000;11|1.0|49000|49000"_s);
    // The lines grid shows the whole code.
    EXPECT_EQ(listed(screen->DBGridItens, 0), (QStringList{u"7891234567895"_s, u"36000291452"_s}));
    EXPECT_EQ(listed(screen->DBGridItens, 1), (QStringList{u"Café Torrado"_s, u"Lenço de Papel"_s}));

    // An unknown barcode is told as any unknown code.
    key(Qt::Key_Insert);
    type(focus(), u"7891234567888"_s);
    key(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{u"Produto não Localizado!"_s});
}

} // namespace
