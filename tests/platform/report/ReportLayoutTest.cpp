/*
 * Checks the path of a report from its band definitions through layOut to a document of pages, and
 * from there to PDF, plain text and printer bytes. Positions are in millimetres and compared with
 * the sums of the band heights, so changing a height in the shared sample report shifts the
 * expected numbers in several tests. Other tests lay out rows of a real dataset, with its formats
 * and totals, or read the finished PDF back with outside tools. The closing tests cover the
 * encoding for text printers and the settings that choose it.
 */
#include "platform/db/dataset/Dataset.h"
#include "platform/report/Layout.h"
#include "platform/report/Paint.h"
#include "platform/report/Printing.h"
#include "support/Pdf.h"
#include "support/Printers.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using report::Document;
using report::Page;
using report::Placed;
using report::Report;

namespace {

// In millimetres, far below the smallest band height, so a misplaced band cannot pass as rounding.
constexpr double Tolerance = 0.05;

// A list report of numbered rows: a header with a child, column headings,
// one detail row per row, a summary and a footer with the page number.
struct ListReport
{
    // Heights that the tests count on: 15 for the header, 5 for its child and 6 for the column
    // headings make 26 mm above the first row.
    explicit ListReport(int rows)
    {
        // The report takes ownership; the pointer stays valid for the lambdas as long as the
        // report keeps its row source.
        auto* counted = new report::CountedRows(rows);
        r.setRows(std::unique_ptr<report::RowSource>(counted));
        r.setRunTime(QDateTime(QDate(2026, 12, 21), QTime(9, 5, 7)));
        auto& header = r.pageHeader(15).ruleBelow();
        header.label(0, 0, u"Empresa"_s).points(16);
        // The child is a band of its own: it is placed under the header, adds its height and is
        // listed by its own name.
        header.child(u"block"_s, 5).label(0, 0, u"Bloco"_s);
        r.columnHeader(6).label(0, 0, u"Linha"_s);
        auto& detail = r.detail(6.1);
        detail.text(0, 0, [counted] { return u"linha %1"_s.arg(counted->row() + 1); });
        // Row 2 gives "20", a value different from the row's number, so find can tell the amount
        // from the other texts.
        detail.textRightTo(100, 0, [counted] { return QString::number((counted->row() + 1) * 10); });
        detail.system(120, 0, report::SystemField::DetailNumber).withPrefix(u"#"_s);
        r.summary(10).ruleAbove().label(0, 0, u"Fim"_s);
        r.pageFooter(8).system(0, 0, report::SystemField::PageNumber).withPrefix(u"Página "_s);
    }
    // Initialised before the constructor's body runs, although it is declared below it.
    Report r{u"Lista"_s};
};

// A page lists a band's name once for each time it was placed, so the count is the number of rows
// on it.
int detailsOn(const Page& page)
{
    return int(page.bands.count(u"detail"_s));
}

TEST(ReportLayout, BandsRepeatOnEveryPageAndTheSummaryComesOnceAtTheEnd)
{
    // Printable height 277: 26 mm of headings, 8 of footer, 243 for rows of
    // 6.1 mm: 39 rows a page.
    ListReport list(100);
    const Document doc = report::layOut(list.r);
    ASSERT_EQ(doc.pages.size(), 3u);
    for (const Page& page : doc.pages) {
        EXPECT_EQ(page.bands.mid(0, 3), (QStringList{u"pageHeader"_s, u"block"_s, u"columnHeader"_s}));
        EXPECT_EQ(page.bands.last(), u"pageFooter"_s);
    }
    // 39 rows take 237.9 mm of the 243; a fortieth would need 244.
    EXPECT_EQ(detailsOn(doc.pages[0]), 39);
    EXPECT_EQ(detailsOn(doc.pages[1]), 39);
    // The remainder: 100 - 2 * 39.
    EXPECT_EQ(detailsOn(doc.pages[2]), 22);
    EXPECT_EQ(doc.pages[0].bands.count(u"summary"_s), 0);
    EXPECT_EQ(doc.pages[2].bands.count(u"summary"_s), 1);
    EXPECT_EQ(doc.pages[1].texts(u"pageFooter"_s), QStringList{u"Página 2"_s});
    // The first row of page 2 is row 40, right under the headings.
    const Placed* row40 = doc.pages[1].find(u"linha 40"_s);
    ASSERT_NE(row40, nullptr);
    EXPECT_NEAR(row40->rect.top(), 26, Tolerance);
    // The detail number goes on across pages instead of restarting at 1.
    EXPECT_NE(doc.pages[1].find(u"#40"_s), nullptr);
    // The footer sits at the bottom of the printable area.
    EXPECT_NEAR(doc.pages[0].find(u"Página 1"_s)->rect.top(), 277 - 8, Tolerance);
}

TEST(ReportLayout, PositionsAlignmentAndRules)
{
    ListReport list(2);
    const Document doc = report::layOut(list.r);
    ASSERT_EQ(doc.pages.size(), 1u);
    const Page& page = doc.pages[0];
    const Placed* second = page.find(u"linha 2"_s);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->rect.left(), 0, Tolerance);
    EXPECT_NEAR(second->rect.top(), 26 + 6.1, Tolerance);
    // No size was set for this text, so this is the default font's.
    EXPECT_EQ(second->font.points, 10);
    const Placed* amount = page.find(u"20"_s);
    ASSERT_NE(amount, nullptr);
    // The given 100 is the text's right edge, not its left one.
    EXPECT_NEAR(amount->rect.right(), 100, Tolerance);
    EXPECT_EQ(amount->align, report::Align::Right);
    EXPECT_EQ(page.find(u"Empresa"_s)->font.points, 16);
    // The header's rule below it, the summary's above it, across the page.
    std::vector<QRectF> rules;
    // Rules are kept among the page's items with the texts and images, so they have to be picked
    // out by kind.
    for (const Placed& item : page.items)
        if (item.kind == Placed::Kind::Rule)
            rules.push_back(item.rect);
    // The order is that of placement: the header's rule first, then the summary's.
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_NEAR(rules[0].top(), 15, Tolerance);
    // The rule spans the printable width, not just the texts of its band.
    EXPECT_NEAR(rules[0].width(), 190, Tolerance);
    // Two rows below the headings: 26 + 12.2 = 38.2 mm, the top of the summary.
    EXPECT_NEAR(rules[1].top(), 26 + 2 * 6.1, Tolerance);
    EXPECT_EQ(page.texts(u"summary"_s), QStringList{u"Fim"_s});
}

TEST(ReportLayout, NoRowsStillGiveOnePageAndASummaryThatDoesNotFitMovesOn)
{
    ListReport none(0);
    const Document empty = report::layOut(none.r);
    // Without rows a page is still made, with headings, summary and footer but no detail band.
    ASSERT_EQ(empty.pages.size(), 1u);
    EXPECT_EQ(empty.pages[0].bands,
              (QStringList{u"pageHeader"_s, u"block"_s, u"columnHeader"_s, u"summary"_s, u"pageFooter"_s}));

    // 39 rows fill the first page exactly: the summary starts the second,
    // under the headings again.
    ListReport full(39);
    const Document doc = report::layOut(full.r);
    // After 39 rows 5.1 mm are left, and the summary needs 10, so it moves on whole instead of
    // being split.
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(detailsOn(doc.pages[1]), 0);
    EXPECT_EQ(doc.pages[1].bands,
              (QStringList{u"pageHeader"_s, u"block"_s, u"columnHeader"_s, u"summary"_s, u"pageFooter"_s}));
    EXPECT_NEAR(doc.pages[1].find(u"Fim"_s)->rect.top(), 26, Tolerance);
}

// A text wider than its limit is shortened with an ellipsis, and system fields are filled from the
// fixed run time and the number of rows, so the result does not depend on the clock.
TEST(ReportLayout, TextsCutToTheirWidthAndSystemFields)
{
    Report r(u"Campos"_s);
    r.setRunTime(QDateTime(QDate(2026, 3, 4), QTime(14, 30, 5)));
    r.setRows(std::make_unique<report::CountedRows>(7));
    auto& title = r.title(20);
    title.label(0, 0, u"Fabricante de nome muito comprido"_s).width(25.7);
    title.system(0, 5, report::SystemField::RecordCount).withPrefix(u"Registros: "_s);
    title.system(0, 10, report::SystemField::Date);
    title.system(50, 10, report::SystemField::Time);
    title.system(100, 10, report::SystemField::DateTime);
    title.image(150, 0, 30, 15, [] { return u"/nao/existe/logo.png"_s; });
    // A band without items, there only to use up the rows; it is still placed and listed once per
    // row.
    r.detail(5);
    const Document doc = report::layOut(r);
    ASSERT_EQ(doc.pages.size(), 1u);
    const Page& page = doc.pages[0];
    const QStringList texts = page.texts(u"title"_s);
    // Three groups make five texts: the cut label, the record count and three date or time fields.
    // The image is not a text.
    ASSERT_EQ(texts.size(), 5);
    // Cut visibly: an ellipsis after the start that fits.
    ASSERT_TRUE(texts[0].endsWith(QChar(0x2026))) << texts[0].toStdString();
    // With the ellipsis taken off, what is left must be an unchanged start of the label.
    EXPECT_TRUE(u"Fabricante de nome muito comprido"_s.startsWith(texts[0].chopped(1)));
    // The whole label has 33 characters.
    EXPECT_LT(texts[0].size(), 33);
    EXPECT_LE(report::textWidth({}, texts[0]), 25.7);
    // The other side of the limit: one letter more reaches past the width, so the label was not
    // cut sooner than needed. The 0.01 allows for rounding.
    EXPECT_GT(report::textWidth({}, texts[0] + u"x"_s), 25.7 - 0.01);
    EXPECT_EQ(texts.mid(1), (QStringList{u"Registros: 7"_s, u"04/03/2026"_s, u"14:30:05"_s, u"04/03/2026 14:30:05"_s}));
    // A title is on the first page only, and the image keeps its box.
    EXPECT_EQ(page.bands.first(), u"title"_s);
    EXPECT_EQ(page.bands.count(u"detail"_s), 7);
    const auto image = std::find_if(page.items.begin(), page.items.end(),
                                    [](const Placed& p) { return p.kind == Placed::Kind::Image; });
    ASSERT_NE(image, page.items.end());
    // The file does not exist, yet the box keeps the size it was given, so its absence moves
    // nothing else.
    EXPECT_EQ(image->rect, QRectF(150, 0, 30, 15));
    // Painting a missing image leaves its place empty, nothing more.
    TempDir dir;
    EXPECT_NO_THROW(report::writePdf(doc, dir.file(u"campos.pdf"_s)));
}

// A dataset's rows in their display formats; its cursor is where it was.
TEST(ReportLayout, DetailOverADatasetUsesDisplayFormatsAndKeepsTheCursor)
{
    // The currency column holds ten-thousandths in an integer: 12345000 is 1234.50 and 5000 is
    // 0.50.
    TestDatabase database({u"CREATE TABLE Itens (Cod INTEGER PRIMARY KEY AUTOINCREMENT, Nome VARCHAR(20), "
                           "Valor CURRENCY INTEGER, Data DATETIME TEXT)"_s,
                           u"INSERT INTO Itens (Nome, Valor, Data) VALUES ('Parafuso', 12345000, '2026-12-20 00:00:00'), "
                           "('Porca', 5000, '2026-12-21 10:30:00'), ('Arruela', NULL, NULL)"_s});
    db::Dataset itens(&database.connection);
    itens.setTableName(u"Itens"_s);
    itens.open();
    itens.field(u"Valor"_s).setDisplayFormat(u",0.00"_s);
    itens.field(u"Cod"_s).setDisplayFormat(u"00000"_s);
    // Neither the first nor the last of the three rows, so a cursor left at either end by the
    // layout would be noticed.
    itens.setRecNo(2);
    Report r(u"Itens"_s);
    r.setRows(itens);
    auto& detail = r.detail(5);
    detail.field(0, 0, itens, u"Cod"_s);
    detail.field(20, 0, itens, u"Nome"_s);
    detail.fieldRightTo(90, 0, itens, u"Valor"_s);
    detail.field(100, 0, itens, u"Data"_s);
    const Document doc = report::layOut(r);
    EXPECT_EQ(itens.recNo(), 2);
    ASSERT_EQ(doc.pages.size(), 1u);
    // The texts come row by row, four to a row. A time of midnight is left out of the date, and
    // NULL fields still place an empty text, which keeps the count even.
    EXPECT_EQ(doc.pages[0].texts(u"detail"_s),
              (QStringList{u"00001"_s, u"Parafuso"_s, u"1.234,50"_s, u"20/12/2026"_s, u"00002"_s, u"Porca"_s, u"0,50"_s,
                           u"21/12/2026 10:30:00"_s, u"00003"_s, u"Arruela"_s, u""_s, u""_s}));
}

// Totals over the detail rows for the summary, exact for money; a logo
// from a file, stretched into its box, and none where the file is missing.
TEST(ReportLayout, SumsOfFieldsAndALogo)
{
    // The valid amounts add up to 123456791 ten-thousandths, that is 12345.6791, shown as
    // 12.345,68. The weights give 1000.3. NULL adds nothing to either sum.
    TestDatabase database({u"CREATE TABLE Pagtos (Reg INTEGER PRIMARY KEY AUTOINCREMENT, Valor CURRENCY INTEGER, Peso FLOAT)"_s,
                           u"INSERT INTO Pagtos (Valor, Peso) VALUES (1, 0.1), (1, 0.2), (123456789, NULL), (NULL, 1000)"_s});
    db::Dataset pagtos(&database.connection);
    pagtos.setTableName(u"Pagtos"_s);
    pagtos.open();
    TempDir dir;
    const QString logo = dir.file(u"logo da loja.png"_s);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(logo));

    // Runs once with a logo that exists and once with a path that does not; the layout must be the
    // same, and only the PDF may differ.
    for (const QString& file : {logo, dir.file(u"sem logo.png"_s)}) {
        Report r(u"Pagamentos"_s);
        r.setRows(pagtos);
        r.pageHeader(20).image(0, 0, 40, 15, [file] { return file; }).stretched();
        r.detail(5).field(0, 0, pagtos, u"Valor"_s);
        auto& summary = r.summary(8);
        summary.textRightTo(100, 0, r.sumOf(pagtos, u"Valor"_s, u",0.00"_s)).bold();
        // This format has no comma, so the result has no thousands separator: 1000,30 and not
        // 1.000,30.
        summary.textRightTo(150, 0, r.sumOf(pagtos, u"Peso"_s, u"#0.00"_s));
        r.setPreviewZoom(Report::Zoom::FitPage);
        const Document doc = report::layOut(r);
        EXPECT_EQ(doc.previewZoom, Report::Zoom::FitPage);
        EXPECT_EQ(doc.pages[0].texts(u"summary"_s), (QStringList{u"12.345,68"_s, u"1000,30"_s}));
        // Laid out again, the sums start over.
        EXPECT_EQ(report::layOut(r).pages[0].texts(u"summary"_s), (QStringList{u"12.345,68"_s, u"1000,30"_s}));
        const auto placed = std::find_if(doc.pages[0].items.begin(), doc.pages[0].items.end(),
                                         [](const Placed& p) { return p.kind == Placed::Kind::Image; });
        ASSERT_NE(placed, doc.pages[0].items.end());
        EXPECT_TRUE(placed->stretch);
        // The layout stores the path as given, without looking whether the file is there.
        EXPECT_EQ(placed->text, file);

        const QString pdf = dir.file(u"pagamentos.pdf"_s);
        report::writePdf(doc, pdf);
        QProcess images;
        images.start(u"pdfimages"_s, {u"-list"_s, pdf});
        // Fails too if pdfimages is not installed, since the process then never starts.
        ASSERT_TRUE(images.waitForFinished(30000));
        const QStringList rows = QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // After the headings the tool prints one line per embedded image, so the missing logo must
        // leave none.
        EXPECT_EQ(rows.size() - 2, file == logo ? 1 : 0) << rows.join(u'\n').toStdString(); // two heading lines
    }
}

TEST(ReportPdf, PagesAndTextsReachTheFileAndAFailedWriteSaysWhy)
{
    ListReport list(50);
    const Document doc = report::layOut(list.r);
    TempDir dir;
    const QString path = dir.file(u"lista de itens.pdf"_s);
    report::writePdf(doc, path);
    const QStringList pages = pdfPages(path);
    // 50 rows make 39 on the first page and 11 on the second, where the summary still fits.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(u"Empresa"_s));
    EXPECT_TRUE(pages[0].contains(u"linha 39"_s));
    EXPECT_FALSE(pages[0].contains(u"Fim"_s));
    EXPECT_TRUE(pages[1].contains(u"linha 50"_s));
    EXPECT_TRUE(pages[1].contains(u"Página 2"_s));
    EXPECT_TRUE(pages[1].contains(u"Fim"_s));

    try {
        // The folder does not exist, so the file cannot be created; this has to end in a
        // PrintError and not pass in silence.
        report::writePdf(doc, dir.file(u"pasta que não existe/lista.pdf"_s));
        FAIL() << "no error";
    } catch (const report::PrintError& e) {
        EXPECT_TRUE(e.message().startsWith(u"Não foi possível gravar o arquivo"_s)) << e.message().toStdString();
    }
}

TEST(ReportText, PlainTextReadsLineByLine)
{
    ListReport list(2);
    const QString text = report::plainText(report::layOut(list.r));
    const QStringList lines = text.split(u'\n');
    // Five lines of headings and rows, then at least one each for the summary and the footer.
    ASSERT_GE(lines.size(), 7);
    // Texts at the same height share a line, from left to right with two spaces between them,
    // whatever their distance on paper.
    EXPECT_EQ(lines.mid(0, 5), (QStringList{u"Empresa"_s, u"Bloco"_s, u"Linha"_s, u"linha 1  10  #1"_s, u"linha 2  20  #2"_s}));
}

TEST(TextEncoding, PortugueseLettersInBothCodePages)
{
    using CP = report::TextPrinterSettings::CodePage;
    // Thirteen letters, each as capital and small, so each expected table has 26 bytes in this
    // same order.
    const QString word = u"ÇçÃãÕõÁáÉéÍíÓóÚúÂâÊêÔôÀàÜü"_s;
    struct Case
    {
        CP page;
        QByteArray bytes;
    };
    for (const Case& c : {Case{CP::Cp850, QByteArray::fromHex("80 87 c7 c6 e5 e4 b5 a0 90 82 d6 a1 e0 a2 e9 a3 b6 83 d2 88 e2 93 b7 85 9a 81")},
                          Case{CP::Cp860, QByteArray::fromHex("80 87 8e 84 99 94 86 a0 90 82 8b a1 9f a2 96 a3 8f 83 89 88 8c 93 91 85 9a 81")}}) {
        // A line ends in CR LF, and one form feed closes the whole list.
        EXPECT_EQ(report::encodeText(QStringList{word}, c.page), c.bytes + "\r\n\f");
    }
    // ASCII as it is, one CR LF per line; no control characters reach the
    // printer; a letter the page lacks keeps its base letter.
    EXPECT_EQ(report::encodeText(QStringList{u"Qtde 2,00"_s, u"a\tb\x1b"_s, u"Ŕ€"_s}, CP::Cp850),
              QByteArray("Qtde 2,00\r\na b \r\nR?\r\n\f"));
}

TEST(TextPrinterSettings, ReadFromTheSettingsFile)
{
    TempDir dir;
    const QString ini = dir.file(u"ostrel.ini"_s);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Impressao]\nFilaTexto=Matricial Balcao\nCodigoPagina=CP860\n");
    // Closed before loading, as the text may still be in the file's buffer until then.
    file.close();
    const auto settings = report::TextPrinterSettings::load(ini);
    EXPECT_EQ(settings.rawQueue, u"Matricial Balcao"_s);
    EXPECT_EQ(settings.codePage, report::TextPrinterSettings::CodePage::Cp860);
    // A missing file is no error: no raw queue is set and the code page falls back to CP850, which
    // is why the file above asks for the other one.
    const auto none = report::TextPrinterSettings::load(dir.file(u"nenhum.ini"_s));
    EXPECT_TRUE(none.rawQueue.isEmpty());
    EXPECT_EQ(none.codePage, report::TextPrinterSettings::CodePage::Cp850);
}

} // namespace
