// PIX: the BR Code payload of an order, the QR code and "copia e cola" text
// of the printed quote read back from its PDF, and the window of the
// receipt screen.
#include "platform/report/Paint.h"
#include "sales/CaixaReceb.h"
#include "sales/PixPayload.h"
#include "sales/PixWindow.h"
#include "sales/QuoteReport.h"
#include "support/Pdf.h"
#include "support/ProgramFixture.h"
#include "support/QuoteOrders.h"
#include "support/Symbols.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The fields of an EMV payload by id; the fields within 26 and 62 as
// "26.01", "62.05". Empty when the lengths do not add up.
QMap<QString, QString> fieldsOf(const QString& payload)
{
    QMap<QString, QString> fields;
    const auto walk = [&fields](const QString& text, const QString& prefix, auto& self) -> bool {
        qsizetype at = 0;
        while (at < text.size()) {
            if (at + 4 > text.size())
                return false;
            const QString id = text.mid(at, 2);
            bool ok = false;
            const int length = text.mid(at + 2, 2).toInt(&ok);
            if (!ok || at + 4 + length > text.size())
                return false;
            const QString value = text.mid(at + 4, length);
            fields.insert(prefix + id, value);
            if (prefix.isEmpty() && (id == u"26"_s || id == u"62"_s) && !self(value, id + u'.', self))
                return false;
            at += 4 + length;
        }
        return true;
    };
    if (!walk(payload, QString(), walk))
        return {};
    return fields;
}

// The CRC16 the payload ends with is the one of everything before it.
bool crcIsRight(const QString& payload)
{
    if (payload.size() < 8 || payload.mid(payload.size() - 8, 4) != u"6304"_s)
        return false;
    const QString expected = u"%1"_s.arg(pix::crc16(payload.left(payload.size() - 4).toUtf8()), 4, 16, QChar(u'0')).toUpper();
    return payload.right(4) == expected;
}

TEST(PixPayload, CrcOfTheStandardCheckValueAndOfTheBancoCentralsExample)
{
    EXPECT_EQ(pix::crc16("123456789"), 0x29B1);
    // The example of the BR Code manual, without an amount.
    const QString example = u"00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR"
                            "5913Fulano de Tal6008BRASILIA62070503***63041D3D"_s;
    EXPECT_TRUE(crcIsRight(example));
    EXPECT_FALSE(crcIsRight(QString(example).replace(u"Fulano"_s, u"Fulana"_s)));
}

TEST(PixPayload, TheFieldsOfAnOrdersCharge)
{
    PixCharge charge{u"  123.456.789-09 "_s, u"Padaria & Confeitaria Pão Quente da Vila"_s, u"São José dos Campos"_s,
                     db::Money::fromRaw(12345000), u"00042"_s};
    const QString payload = pix::payload(charge);
    ASSERT_TRUE(crcIsRight(payload)) << payload.toStdString();
    const QMap<QString, QString> f = fieldsOf(payload);
    ASSERT_FALSE(f.isEmpty()) << payload.toStdString();
    EXPECT_EQ(f.value(u"00"_s), u"01"_s);
    EXPECT_EQ(f.value(u"26.00"_s), u"br.gov.bcb.pix"_s);
    EXPECT_EQ(f.value(u"26.01"_s), u"12345678909"_s);
    EXPECT_EQ(f.value(u"52"_s), u"0000"_s);
    EXPECT_EQ(f.value(u"53"_s), u"986"_s);
    EXPECT_EQ(f.value(u"54"_s), u"1234.50"_s);
    EXPECT_EQ(f.value(u"58"_s), u"BR"_s);
    EXPECT_EQ(f.value(u"59"_s), u"Padaria & Confeitaria Pao"_s); // 25 at most, without accents
    EXPECT_LE(f.value(u"59"_s).size(), 25);
    EXPECT_EQ(f.value(u"60"_s), u"Sao Jose dos Ca"_s);
    EXPECT_EQ(f.value(u"62.05"_s), u"00042"_s);

    // The key as the payment system knows it.
    EXPECT_EQ(pix::normalisedKey(u"+55 (11) 99999-8888"_s), u"+5511999998888"_s);
    EXPECT_EQ(pix::normalisedKey(u"Loja@Exemplo.com.br "_s), u"loja@exemplo.com.br"_s);
    EXPECT_EQ(pix::normalisedKey(u"11.222.333/0001-81"_s), u"11222333000181"_s);
    // No key, or nothing to pay: no code.
    charge.key = u"  "_s;
    EXPECT_TRUE(pix::payload(charge).isEmpty());
    charge.key = u"loja@exemplo.com.br"_s;
    charge.amount = db::Money();
    EXPECT_TRUE(pix::payload(charge).isEmpty());
}

class PixQuote : public ShopTest
{
protected:
    qint64 seed(const QString& key)
    {
        const qint64 cod = seedQuoteOrder(*tab->ADOConnection1, 2);
        exec(u"UPDATE Ostrel SET ChavePix = '%1', Cidade = 'Curitiba'"_s.arg(key));
        tab->TbOstrel->reopen();
        return cod;
    }
    QString orderNumber(qint64 cod) const { return u"%1"_s.arg(cod, 5, 10, QChar(u'0')); }
};

// The quote's PDF, rendered and read as a customer's phone would: one QR
// code whose payload has a right CRC, carries the key, the order's total
// with two decimals, the name, the city and the order's number, and is the
// "copia e cola" text printed under it.
TEST_F(PixQuote, TheQuotesQrCodeIsTheOrdersPayloadAndItsPrintedText)
{
    const qint64 cod = seed(u"+55 41 99999-0000"_s);
    QuoteReport quote(*tab->ADOConnection1, *tab->TbOstrel, cod);
    const QString pdf = dir.file(u"orcamento.pdf"_s);
    report::writePdf(quote.layOut(), pdf);

    const QStringList symbols = readSymbols(pdf, dir.file(u"paginas"_s));
    ASSERT_EQ(symbols.size(), 1) << symbols.join(u' ').toStdString();
    ASSERT_TRUE(symbols[0].startsWith(u"QR-Code:"_s));
    const QString payload = symbols[0].mid(8);
    EXPECT_TRUE(crcIsRight(payload)) << payload.toStdString();
    const QMap<QString, QString> f = fieldsOf(payload);
    EXPECT_EQ(f.value(u"26.01"_s), u"+5541999990000"_s);
    EXPECT_EQ(f.value(u"54"_s), u"4933.50"_s); // 2 x 2.469,00 - 10,00 + 5,50
    EXPECT_EQ(f.value(u"59"_s), u"Ferragens Boa Vista"_s);
    EXPECT_EQ(f.value(u"60"_s), u"Curitiba"_s);
    EXPECT_EQ(f.value(u"62.05"_s), orderNumber(cod));
    EXPECT_EQ(payload, quote.pixPayload());

    // The printed text, in its lines after the caption.
    const QString text = pdfText(pdf);
    const qsizetype caption = text.indexOf(u"PIX copia e cola:"_s);
    ASSERT_GE(caption, 0) << text.toStdString();
    QString printed;
    for (const QString& line : text.mid(caption + 17).split(u'\n')) {
        const QString part = line.trimmed();
        if (part.isEmpty() && !printed.isEmpty())
            break;
        printed += part;
    }
    EXPECT_EQ(printed, payload);
}

TEST_F(PixQuote, WithoutAKeyTheQuoteIsAsBefore)
{
    const qint64 cod = seed(QString());
    QuoteReport quote(*tab->ADOConnection1, *tab->TbOstrel, cod);
    EXPECT_TRUE(quote.pixPayload().isEmpty());
    const report::Document doc = quote.layOut();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_FALSE(doc.pages[0].bands.contains(u"pix"_s));
    EXPECT_FALSE(report::plainText(doc).contains(u"PIX"_s));
    const QString pdf = dir.file(u"sem chave.pdf"_s);
    report::writePdf(doc, pdf);
    EXPECT_TRUE(readSymbols(pdf, dir.file(u"sem"_s)).isEmpty());
}

// A received order, printed again from the consultation, asks for nothing.
TEST_F(PixQuote, AReceivedOrderHasNoCode)
{
    const qint64 cod = seed(u"loja@exemplo.com.br"_s);
    exec(u"UPDATE Pedido SET Concluido = 1, Pago = 1 WHERE Cod = %1"_s.arg(cod));
    QuoteReport quote(*tab->ADOConnection1, *tab->TbOstrel, cod);
    EXPECT_TRUE(quote.pixPayload().isEmpty());
    EXPECT_FALSE(report::plainText(quote.layOut()).contains(u"PIX"_s));
}

class PixReceipt : public ProgramTest
{
protected:
    qint64 seedConcluded(const QString& key)
    {
        const qint64 cod = seedQuoteOrder(*tab->ADOConnection1, 1);
        exec(u"UPDATE Pedido SET Concluido = 1 WHERE Cod = %1"_s.arg(cod));
        exec(u"UPDATE Ostrel SET ChavePix = '%1', Cidade = 'Curitiba'"_s.arg(key));
        tab->TbOstrel->reopen();
        return cod;
    }
};

// The receipt screen's PIX button shows the same code in a window of its
// own, for the customer to scan; without a key the button is not there.
TEST_F(PixReceipt, TheReceiptScreenShowsTheOrdersCodeInAWindow)
{
    const qint64 cod = seedConcluded(u"loja@exemplo.com.br"_s);
    auto* screen = openFromMenu<TFCaixaReceb>("mnCaixaRecebimentos");
    ASSERT_NE(screen, nullptr);
    auto* button = child<QToolButton>(screen, "ButPix");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    auto* window = screen->findChild<PixWindow*>(u"PixWindow"_s);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    QuoteReport quote(*tab->ADOConnection1, *tab->TbOstrel, cod);
    EXPECT_EQ(window->payload(), quote.pixPayload());
    EXPECT_TRUE(crcIsRight(window->payload()));
    EXPECT_EQ(window->EditCopiaCola->text(), window->payload());
    EXPECT_EQ(window->LabelValor->text(), u"R$ 2.464,50"_s);
    EXPECT_EQ(fieldsOf(window->payload()).value(u"62.05"_s), u"%1"_s.arg(cod, 5, 10, QChar(u'0')));
    // What the customer sees is the code: the window's picture read back.
    const QString image = dir.file(u"janela.png"_s);
    ASSERT_TRUE(window->Codigo->grab().save(image));
    EXPECT_EQ(readImageSymbols(image), QStringList{u"QR-Code:"_s + window->payload()});
    screen->close();
}

TEST_F(PixReceipt, WithoutAKeyThereIsNoPixButton)
{
    seedConcluded(QString());
    auto* screen = openFromMenu<TFCaixaReceb>("mnCaixaRecebimentos");
    ASSERT_NE(screen, nullptr);
    auto* button = child<QToolButton>(screen, "ButPix");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isHidden());
}

} // namespace
