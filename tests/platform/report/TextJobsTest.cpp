#include "platform/report/Printing.h"
#include "support/Files.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A stand-in for the spooler's lp on the PATH: it keeps its arguments and
// the bytes it was given, and fails when told to.
class RawQueueTest : public ::testing::Test
{
protected:
    RawQueueTest()
    {
        const QString lp = dir.file(u"lp"_s);
        writeBytes(lp, "#!/bin/sh\n"
                       "here=$(dirname \"$0\")\n"
                       "printf '%s\\n' \"$@\" > \"$here/args\"\n"
                       "cat > \"$here/bytes\"\n"
                       "if [ -f \"$here/fail\" ]; then echo 'lp: The printer or class does not exist.' >&2; exit 1; fi\n");
        QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", (dir.path() + u':' + QString::fromLocal8Bit(path)).toLocal8Bit());
    }
    ~RawQueueTest() override { qputenv("PATH", path); }

    void print(const QStringList& lines)
    {
        report::SystemPrinting printing({queue, report::TextPrinterSettings::CodePage::Cp860});
        const auto job = printing.startTextJob(u"PEDIDO"_s, QFont());
        for (const QString& line : lines)
            job->printLine(line);
        job->end();
    }

    TempDir dir;
    QByteArray path = qgetenv("PATH");
    QString queue = u"Balcão; rm -rf ~"_s; // reaches lp as one argument, never a shell
};

TEST_F(RawQueueTest, TheLinesGoToTheQueueInItsCodePage)
{
    const QStringList lines{u"O R C A M E N T O"_s, u"Cliente: João Conceição"_s};
    print(lines);
    EXPECT_EQ(QString::fromUtf8(bytesOf(dir.file(u"args"_s))).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"-d"_s, queue, u"-o"_s, u"raw"_s, u"-t"_s, u"PEDIDO"_s}));
    EXPECT_EQ(bytesOf(dir.file(u"bytes"_s)), report::encodeText(lines, report::TextPrinterSettings::CodePage::Cp860));
}

TEST_F(RawQueueTest, AQueueThatRefusesSaysWhy)
{
    writeBytes(dir.file(u"fail"_s), "");
    try {
        print({u"linha"_s});
        FAIL() << "no error";
    } catch (const report::PrintError& e) {
        EXPECT_TRUE(e.message().contains(u"recusou"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(u"does not exist"_s)) << e.message().toStdString();
    }
}

} // namespace

namespace {

// Through a printer's driver (here one that writes PDF): the lines in the
// job's fixed-pitch font, whole, and new pages by themselves.
TEST(PrinterTextJob, LinesFillPagesAndMoveOn)
{
    TempDir dir;
    const QString pdf = dir.file(u"pedido.pdf"_s);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageSize(QPageSize(QPageSize::A4));
    QFont courier(u"Courier New"_s);
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSize(8);
    const auto job = report::textJobOn(std::move(printer), u"PEDIDO"_s, courier);
    const QString full = u"Parafuso sextavado zincado M8 x 40 mm caixa 100"_s.leftJustified(50)
        + u"    2 UN 1.234,50     2.469,00"_s;
    ASSERT_EQ(full.size(), 80);
    for (int i = 1; i <= 150; ++i)
        job->printLine(i == 1 ? full : u"linha %1 ção"_s.arg(i));
    job->end();

    QProcess pdftotext;
    pdftotext.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2); // about 90 lines of Courier 8 to an A4 page
    // Whole: every word of the 80 columns, in order (pdftotext folds the blanks).
    EXPECT_TRUE(pages[0].simplified().contains(full.simplified())) << pages[0].left(200).toStdString();
    EXPECT_TRUE(pages[1].contains(u"linha 150 ção"_s));
    int onFirst = 0;
    for (int i = 2; i <= 150; ++i)
        onFirst += pages[0].contains(u"linha %1 ção"_s.arg(i)) ? 1 : 0;
    EXPECT_GT(onFirst, 60);
    EXPECT_LT(onFirst, 149);
}

} // namespace
