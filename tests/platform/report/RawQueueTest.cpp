/*
 * Sends text jobs through SystemPrinting to a shell script named lp, placed first on the PATH, and
 * checks the arguments and bytes that arrive. The script writes both beside itself in the
 * temporary folder, where the tests read them. A file named "fail" in that folder makes it refuse
 * the job.
 */
#include "platform/report/Printing.h"
#include "support/Files.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QFile>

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
        // Each argument goes on a line of its own, so one split at its spaces would show as
        // several. The script reads all its input before it fails, so the refusal reaches the
        // caller as an exit code with a message and not as a broken pipe.
        writeBytes(lp, "#!/bin/sh\n"
                       "here=$(dirname \"$0\")\n"
                       "printf '%s\\n' \"$@\" > \"$here/args\"\n"
                       "cat > \"$here/bytes\"\n"
                       "if [ -f \"$here/fail\" ]; then echo 'lp: The printer or class does not exist.' >&2; exit 1; fi\n");
        QFile::setPermissions(lp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The old PATH stays behind the new folder because the script itself needs dirname and
        // cat.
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
    // Members are initialized before the constructor's body runs, so this holds the PATH from
    // before the change, and the destructor can put it back.
    QByteArray path = qgetenv("PATH");
    QString queue = u"Balcão; rm -rf ~"_s; // reaches lp as one argument, never a shell
};

TEST_F(RawQueueTest, TheLinesGoToTheQueueInItsCodePage)
{
    const QStringList lines{u"O R C A M E N T O"_s, u"Cliente: João Conceição"_s};
    print(lines);
    // The queue's name contains spaces and a semicolon and still has to come back as one line.
    // Skipping empty parts drops the piece after the last line break.
    EXPECT_EQ(QString::fromUtf8(bytesOf(dir.file(u"args"_s))).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{u"-d"_s, queue, u"-o"_s, u"raw"_s, u"-t"_s, u"PEDIDO"_s}));
    EXPECT_EQ(bytesOf(dir.file(u"bytes"_s)), report::encodeText(lines, report::TextPrinterSettings::CodePage::Cp860));
}

TEST_F(RawQueueTest, AQueueThatRefusesSaysWhy)
{
    // Only the file's existence counts for the script, not its content.
    writeBytes(dir.file(u"fail"_s), "");
    try {
        print({u"linha"_s});
        FAIL() << "no error";
    } catch (const report::PrintError& e) {
        EXPECT_TRUE(e.message().contains(u"recusou"_s)) << e.message().toStdString();
        // This text comes from the script's error output, so the message has to pass on lp's own
        // reason.
        EXPECT_TRUE(e.message().contains(u"does not exist"_s)) << e.message().toStdString();
    }
}

} // namespace
