/*
 * Drives the report preview window through its named actions and checks page, zoom, printing and
 * saving. A fixture lays out a three-page document and puts a recording printer and scripted
 * messages in place of the real services, so dialogs are answered by fields the test sets
 * beforehand and errors are collected instead of shown. The last test uses the system's printing
 * and catches the modal dialog it opens.
 */
#include "platform/report/Preview.h"
#include "platform/report/Printing.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "support/Files.h"
#include "support/Pdf.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QAction>
#include <QLabel>
#include <QPrintPreviewWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Three pages of numbered rows.
report::Document threePages()
{
    report::Report r(u"Relatório de teste"_s);
    // The report owns the row source; the raw pointer is kept for the lambda, which needs the
    // current row. Both end with this function, so the texts must be final once layOut returns.
    auto* rows = new report::CountedRows(100);
    r.setRows(std::unique_ptr<report::RowSource>(rows));
    // A page has 277 mm of printable height: less 10 for the header, 267 hold 44 rows of 6 mm, so
    // 100 rows split into 44, 44 and 12.
    r.pageHeader(10).label(0, 0, u"Cabeçalho"_s);
    r.detail(6).text(0, 0, [rows] { return u"linha %1"_s.arg(rows->row() + 1); });
    return report::layOut(r);
}

// Members are built from top to bottom and destroyed in reverse, so the replaced services are
// there before the preview exists and until after it is gone. The document must likewise come
// before the preview.
class PreviewTest : public ::testing::Test
{
protected:
    // Finds the action by its object name. A failed assertion leaves only this helper, not the
    // calling test.
    void trigger(const char* name)
    {
        auto* act = preview.findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(act, nullptr) << name;
        act->trigger();
    }
    QString pageLabel() const { return preview.findChild<QLabel*>(u"PreviewPage"_s)->text(); }

    TempDir dir;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scopedMessages{messages};
    report::RecordingPrinting printer;
    report::ScopedPrintService scopedPrinting{printer};
    report::Document document = threePages();
    report::ReportPreview preview{document};
};

TEST_F(PreviewTest, OpensMaximisedAndMovesThroughThePages)
{
    ASSERT_EQ(document.pages.size(), 3u);
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(preview.isModal());
    EXPECT_EQ(preview.windowTitle(), u"Relatório de teste"_s);
    EXPECT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(pageLabel(), u"Página 1 de 3"_s);
    trigger("actNext");
    EXPECT_EQ(preview.currentPage(), 2);
    trigger("actLast");
    EXPECT_EQ(preview.currentPage(), 3);
    // On the last page the action changes nothing: no wrap to page 1 and no page 4.
    trigger("actNext");
    EXPECT_EQ(preview.currentPage(), 3);
    EXPECT_EQ(pageLabel(), u"Página 3 de 3"_s);
    trigger("actPrior");
    trigger("actFirst");
    EXPECT_EQ(preview.currentPage(), 1);

    EXPECT_EQ(preview.view()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // The opening zoom comes from the document, so a second preview is built to see the changed
    // value.
    document.previewZoom = report::Report::Zoom::FitPage;
    EXPECT_EQ(report::ReportPreview(document).view()->zoomMode(), QPrintPreviewWidget::FitInView);
    trigger("actFitPage");
    EXPECT_EQ(preview.view()->zoomMode(), QPrintPreviewWidget::FitInView);
    trigger("actFitWidth");
    EXPECT_EQ(preview.view()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // The steps are relative to the fitted factor: one step in gives 1.25 times, and two steps out
    // from there give 1.25 / 1.25 / 1.25, or 0.8 times.
    const double fitted = preview.view()->zoomFactor();
    trigger("actZoomIn");
    EXPECT_NEAR(preview.view()->zoomFactor(), fitted * 1.25, 1e-6);
    trigger("actZoomOut");
    trigger("actZoomOut");
    EXPECT_NEAR(preview.view()->zoomFactor(), fitted / 1.25, 1e-6);
}

TEST_F(PreviewTest, PrintsThroughThePrinterDialog)
{
    trigger("actPrint"); // the dialog cancelled: nothing printed
    EXPECT_EQ(printer.printerDialogs, 1);

    // Printed to a file: the file is its owner's alone.
    const OpenUmask everyone;
    // With a path set, the recording printer lets the dialog succeed and the pages go to this
    // file.
    printer.printToPdf = dir.file(u"impresso.pdf"_s);
    trigger("actPrint");
    EXPECT_EQ(printer.printerDialogs, 2);
    EXPECT_EQ(unixMode(printer.printToPdf), 0600u);
    const QStringList pages = pdfPages(printer.printToPdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[2].contains(u"linha 100"_s));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Saved as PDF or as text, the file is its owner's alone.
TEST_F(PreviewTest, SavesAsPdfFirstOrAsText)
{
    const OpenUmask everyone;
    // Cancelled, the dialog has still recorded the filters it offered.
    trigger("actSave"); // no file chosen
    ASSERT_EQ(printer.saveFilters.size(), 2);
    EXPECT_EQ(printer.saveFilters[0], u"Documento PDF (*.pdf)"_s);

    // The name has no extension, so the saved file gets the one of the chosen format, PDF by
    // default.
    printer.savePath = dir.file(u"orçamento"_s);
    trigger("actSave");
    EXPECT_EQ(pdfPages(dir.file(u"orçamento.pdf"_s)).size(), 3);
    EXPECT_EQ(unixMode(dir.file(u"orçamento.pdf"_s)), 0600u);

    printer.savePath = dir.file(u"texto"_s);
    printer.saveFilter = u"Texto (*.txt)"_s;
    trigger("actSave");
    const QString text = QString::fromUtf8(bytesOf(dir.file(u"texto.txt"_s)));
    EXPECT_TRUE(text.startsWith(u"Cabeçalho\nlinha 1\n"_s)) << text.left(40).toStdString();
    // Form feeds stand between pages, so three pages have two.
    EXPECT_EQ(text.count(u'\f'), 2);
    EXPECT_EQ(unixMode(dir.file(u"texto.txt"_s)), 0600u);

    // A file that cannot be written: the error box, nothing else.
    printer.savePath = dir.file(u"não existe/relatorio.pdf"_s);
    printer.saveFilter.clear();
    trigger("actSave");
    // One message in all also proves that the earlier saves raised none.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Error);
}

TEST(SystemPrinting, PreviewIsShownModally)
{
    const report::Document document = threePages();
    report::SystemPrinting system;
    // Counts the calls, since the checks inside the callback would be skipped unnoticed if no
    // dialog opened.
    int shown = 0;
    ui::ScopedModal modal([&](QDialog& dialog) {
        ++shown;
        auto* preview = qobject_cast<report::ReportPreview*>(&dialog);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->pageCount(), 3);
    });
    system.preview(document);
    EXPECT_EQ(shown, 1);
}

} // namespace
