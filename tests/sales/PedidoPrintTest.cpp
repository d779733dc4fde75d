// The quote printed from the order screen: "Imprimir" with its question,
// "Visualizar" into the tab F6 and F6's own "Imprimir", the banded quote of
// the "Visualizar" buttons; nothing reaches a real printer or dialog.
#include "PedidoFixture.h"

#include "platform/report/Printing.h"
#include "support/QuoteOrders.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace {

// Starts each test on the order screen with one seeded quote of two lines. No answer is scripted
// here, so a question counts as refused until a test calls messages.answer(true).
class PedidoPrint : public PedidoScreenTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, as it provides the connection used next. The quote is written
        // behind the datasets' back, hence the reopen, and the screen opens last so that it finds
        // everything in place. A failed ASSERT in SetUp keeps the test body from running.
        PedidoScreenTest::SetUp();
        seedQuoteOrder(*tab->ADOConnection1, 2);
        tab->TbOstrel->reopen();
        ASSERT_NE(openScreen(), nullptr);
    }

    // Blank lines are kept, so an index here is the line's place in the box and matches the same
    // index in a print job.
    QStringList box() const { return screen->MemoVisualizar->toPlainText().split(u'\n'); }
};

TEST_F(PedidoPrint, ImprimirAsksBuildsThePrintedQuoteAndPrintsIt)
{
    EXPECT_EQ(box(), QStringList{u"Lista do Pedido"_s});
    EXPECT_EQ(screen->MemoVisualizar->font().pointSize(), 8);
    // QFontInfo describes the font really in use, which may differ from the one requested. The
    // quote lines up its columns with spaces, so they hold only in a fixed pitch.
    EXPECT_TRUE(QFontInfo(screen->MemoVisualizar->font()).fixedPitch());

    click(screen, "ButPrint"); // answered "Não"
    EXPECT_EQ(messages.texts(), QStringList{u"Deseja Imprimir Este Pedido?"_s});
    EXPECT_TRUE(printer.textJobs.isEmpty());
    EXPECT_EQ(box(), QStringList{u"Lista do Pedido"_s});

    messages.answer(true);
    click(screen, "ButPrint");
    ASSERT_EQ(printer.textJobs.size(), 1);
    const auto& job = printer.textJobs[0];
    EXPECT_EQ(job.title, u"PEDIDO"_s);
    EXPECT_TRUE(job.ended);
    EXPECT_EQ(job.font, screen->MemoVisualizar->font());
    EXPECT_EQ(job.lines, box());
    ASSERT_EQ(job.lines.size(), 16);
    // Only the start is compared, because the date that follows is not fixed.
    EXPECT_TRUE(job.lines[1].startsWith(u"O R C A M E N T  O      -     Numero: 1/00001     -    Data: "_s))
        << job.lines[1].toStdString();
    EXPECT_EQ(job.lines[2], u"Ferragens Boa Vista"_s);
    EXPECT_EQ(job.lines[3], u"Rua das Flores, 12 - Curitiba-(41) 3333-4444"_s);
    EXPECT_EQ(job.lines[5], u"Cliente: Maria da Silva"_s);
    EXPECT_EQ(job.lines[6], u"For. Pagto: Boleto 30 dias          Vencimento: 19/01/2027"_s);
    EXPECT_EQ(job.lines[7], u"Validade: 05 Dias - Material Sujeito a Estoque     Vendedor: JOANA"_s);
    // The name is padded to 50 characters, 9 of "Produto 1" and 41 spaces; then 2 x 1.234,50 =
    // 2.469,00.
    EXPECT_EQ(job.lines[11], u"Produto 1"_s + QString(41, u' ') + u"    2 UN 1.234,50     2.469,00"_s);
    // Two lines of 2.469,00 make 4.938,00; less the discount of 10,00 and plus the freight of 5,50
    // that is 4.933,50.
    EXPECT_EQ(job.lines[14], u"Vlr Produtos:  4.938,00     Desc.:  10,00     Frete:  5,50     TOTAL:  4.933,50"_s);
    EXPECT_EQ(job.lines[15], u"Entrega: Na loja"_s);
    // The box's cursor is back on the first line.
    EXPECT_EQ(screen->MemoVisualizar->textCursor().blockNumber(), 0);
}

TEST_F(PedidoPrint, VisualizarShowsTheQuoteOnF6WhoseImprimirPrintsWhatTheBoxHolds)
{
    click(screen, "ButVisualizar");
    EXPECT_EQ(screen->PageControl1->currentIndex(), 4);
    EXPECT_TRUE(printer.textJobs.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    const QStringList shown = box();
    ASSERT_EQ(shown.size(), 16);
    // This text is not the one "ButPrint" builds: the heading is spaced differently and the
    // customer's line adds the contact, "Sr. Pedro". Both have 16 lines, so these two lines are
    // what tells them apart.
    EXPECT_TRUE(shown[1].startsWith(u"O R C A M E N T O      -"_s));
    EXPECT_EQ(shown[5], u"Cliente: Maria da Silva - Sr. Pedro"_s);

    // A new order does not touch the box: F6 prints the text built before.
    QTest::keyClick(screen->DBGridPedidos, Qt::Key_F2);
    click(screen, "ButPedido");
    // No answer is scripted and the job still goes out, so this button prints without waiting for
    // a yes.
    QTest::mouseClick(screen->ButImprimir, Qt::LeftButton);
    ASSERT_EQ(printer.textJobs.size(), 1);
    EXPECT_EQ(printer.textJobs[0].lines, shown);
}

TEST_F(PedidoPrint, APrinterThatCannotStartShowsTheErrorAndKeepsTheText)
{
    printer.failToStart = u"Nenhuma impressora padrão está instalada neste computador."_s;
    messages.answer(true);
    click(screen, "ButPrint");
    // The question comes first and the error second. The box already holds the printed form,
    // without the contact, which shows that the text is built before the printer is started.
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].kind, ui::ScriptedMessages::Message::Kind::Error);
    EXPECT_EQ(messages.shown()[1].text, printer.failToStart);
    EXPECT_EQ(box().size(), 16);
    EXPECT_EQ(box()[5], u"Cliente: Maria da Silva"_s);
}

TEST_F(PedidoPrint, ImprimirWaitsForTheLineBeingEntered)
{
    EXPECT_TRUE(screen->ButPrint->isEnabled());
    // Insert puts a line in entry. That blocks printing but not viewing, and cancelling the line
    // gives the button back.
    QTest::keyClick(screen->DBGridPedidos, Qt::Key_Insert);
    EXPECT_FALSE(screen->ButPrint->isEnabled());
    EXPECT_TRUE(screen->ButVisualizar->isEnabled());
    click(screen, "ButCancelar");
    EXPECT_TRUE(screen->ButPrint->isEnabled());
}

TEST_F(PedidoPrint, TheVisualizarButtonsPreviewTheBandedQuote)
{
    QTest::mouseClick(screen->ButVisualizarRel, Qt::LeftButton);
    ASSERT_EQ(printer.previews.size(), 1u);
    // This refers into the list of previews, which may move its elements when another is added;
    // the checks after the second preview index the list again.
    const report::Document& doc = printer.previews[0];
    EXPECT_EQ(doc.title, u"Orçamento"_s);
    ASSERT_EQ(doc.pages.size(), 1u);
    // One detail band for each line of the order.
    EXPECT_EQ(doc.pages[0].bands.count(u"detail"_s), 2);
    EXPECT_NE(doc.pages[0].find(u"Produto 2"_s), nullptr);
    EXPECT_NE(doc.pages[0].find(u"4.933,50"_s), nullptr);

    // From the products tab, for a new order without lines.
    click(screen, "ButPedido");
    QTest::keyClick(screen->DBGridPedidos, Qt::Key_F3);
    QTest::mouseClick(screen->ButVisualizarRel2, Qt::LeftButton);
    ASSERT_EQ(printer.previews.size(), 2u);
    EXPECT_EQ(printer.previews[1].pages.size(), 1u);
    // An order without lines still gives a page: no detail band, but the summary is there.
    EXPECT_EQ(printer.previews[1].pages[0].bands.count(u"detail"_s), 0);
    EXPECT_EQ(printer.previews[1].pages[0].bands.count(u"summary"_s), 1);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join(u'|').toStdString();
}

} // namespace
