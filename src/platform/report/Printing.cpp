/*
 * Sends print work to the real printers and dialogs, or records it in memory and answers from
 * preset fields. Both services hand out a text job that takes its lines one by one and must be
 * closed with end(). With the real service, a configured queue name selects a job that gathers its
 * lines and pipes them to lp when it ends; without one, each line is painted at once through the
 * default printer's driver. Failures surface as PrintError, while starting, during a line or at
 * the end, depending on the job.
 */
#include "platform/report/Printing.h"

#include "platform/os/Settings.h"
#include "platform/report/Paint.h"
#include "platform/report/Preview.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

namespace report {
namespace {

// Finds its record by index on every call instead of keeping a reference to it, because a later
// append can move the list's elements. The list itself is held by reference, so the recording
// service must outlive the job.
class RecordedTextJob : public TextJob
{
public:
    RecordedTextJob(QList<RecordingPrinting::TextPrintout>& jobs, qsizetype index) : jobs_(jobs), index_(index) {}
    void printLine(const QString& line) override { jobs_[index_].lines << line; }
    void end() override { jobs_[index_].ended = true; }

private:
    QList<RecordingPrinting::TextPrintout>& jobs_;
    qsizetype index_;
};

// Throws when the system names no default printer, so callers can build a QPrinter from the result
// without testing it.
QPrinterInfo defaultPrinter()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw PrintError(QString::fromUtf8("Nenhuma impressora padrão está instalada neste computador."));
    return info;
}

// Through the system's printer driver: lines one under the other in the
// job's font, a new page when the next line would not fit.
class PrinterTextJob : public TextJob
{
public:
    PrinterTextJob(std::unique_ptr<QPrinter> printer, const QString& title, const QFont& font)
        : printer_(std::move(printer))
    {
        printer_->setDocName(title);
        // Puts the painter's origin at the corner of the printable area, which is what lets y_
        // start at 0 and be compared with the height of the paint rectangle.
        printer_->setFullPage(false);
        ownOutputFile(*printer_);
        if (!painter_.begin(printer_.get()))
            throw PrintError(QString::fromUtf8("Não foi possível iniciar a impressão na impressora \"%1\".")
                                 .arg(printer_->printerName()));
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        // Measured against the printer, so the heights come out in its own dots, the unit that
        // pageHeight_ and y_ use. Screen metrics would give far smaller steps and pile the lines
        // on top of each other.
        const QFontMetricsF metrics(painter_.font(), printer_.get());
        lineHeight_ = metrics.height();
        ascent_ = metrics.ascent();
        pageHeight_ = printer_->pageLayout().paintRectPixels(printer_->resolution()).height();
    }

    // A painter still active here means that end() did not complete, for instance because an
    // exception unwound the caller. The print run is then aborted rather than finished half done.
    ~PrinterTextJob() override
    {
        if (painter_.isActive())
            printer_->abort();
    }

    void printLine(const QString& line) override
    {
        // With a page of 1000 dots and lines of 300, three lines bring y_ to 900; the fourth would
        // reach 1200, so it opens a new page. The y_ > 0 test keeps a line taller than the page
        // from leaving a blank page before it.
        if (y_ > 0 && y_ + lineHeight_ > pageHeight_) {
            if (!printer_->newPage())
                throw PrintError(QString::fromUtf8("A impressão foi interrompida pela impressora."));
            y_ = 0;
        }
        // drawText takes the baseline, not the top of the line, hence the added ascent; without it
        // the first line would stick out above the printable area.
        painter_.drawText(QPointF(0, y_ + ascent_), line);
        y_ += lineHeight_;
    }

    void end() override
    {
        if (!painter_.end())
            throw PrintError(QString::fromUtf8("A impressão não pôde ser concluída."));
    }

private:
    // Declared before the painter so that it is destroyed after it: a painter must not outlive the
    // device it paints on.
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    double lineHeight_ = 0;
    double ascent_ = 0;
    double pageHeight_ = 0;
    double y_ = 0;
};

// Raw bytes for a matrix or receipt printer: the lines in its code page,
// handed to the print spooler untouched ("lp -o raw"). The printer feeds
// its own pages; the job ends with a form feed.
class RawTextJob : public TextJob
{
public:
    RawTextJob(QString queue, QString title, TextPrinterSettings::CodePage codePage)
        : queue_(std::move(queue)), title_(std::move(title)), codePage_(codePage)
    {
    }

    void printLine(const QString& line) override { lines_ << line; }

    // Nothing reaches the queue before this call, so a job dropped without it prints nothing. The
    // call blocks while lp starts and runs, up to 10 seconds for the start and 60 for the finish.
    void end() override
    {
        QProcess lp;
        // Arguments, never a command line: the queue and title reach lp as
        // they are, whatever characters they hold.
        lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), queue_, QStringLiteral("-o"), QStringLiteral("raw"),
                                        QStringLiteral("-t"), title_});
        if (!lp.waitForStarted(10000))
            throw PrintError(QString::fromUtf8("Não foi possível enviar a impressão à fila \"%1\": %2")
                                 .arg(queue_, lp.errorString()));
        lp.write(encodeText(lines_, codePage_));
        // Tells lp that its input is complete. It would otherwise go on waiting for more data
        // until the wait below ran out.
        lp.closeWriteChannel();
        // Three outcomes count as failure: no finish within the time limit, a crash, and a
        // non-zero exit code. What lp wrote to its error output is added to the message on a line
        // of its own, if there is any.
        if (!lp.waitForFinished(60000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
            const QString detail = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
            lp.kill();
            throw PrintError(QString::fromUtf8("A fila de impressão \"%1\" recusou a impressão.%2")
                                 .arg(queue_, detail.isEmpty() ? QString() : QStringLiteral("\n") + detail));
        }
    }

private:
    QString queue_;
    QString title_;
    TextPrinterSettings::CodePage codePage_;
    QStringList lines_;
};

} // namespace

TextPrinterSettings TextPrinterSettings::load(const QString& iniPath)
{
    TextPrinterSettings settings;
    settings.rawQueue = os::readSetting(iniPath, QStringLiteral("Impressao"), QStringLiteral("FilaTexto"));
    const QString page = os::readSetting(iniPath, QStringLiteral("Impressao"), QStringLiteral("CodigoPagina"));
    // Any value containing "860" selects Cp860; everything else, an empty value included, falls
    // back to Cp850.
    settings.codePage = page.contains(QStringLiteral("860")) ? CodePage::Cp860 : CodePage::Cp850;
    return settings;
}

// One object, built on first use and shared by every caller, so a text printer set on it applies
// to the jobs started later.
SystemPrinting& systemPrinting()
{
    static SystemPrinting system;
    return system;
}

} // namespace report

template <>
report::PrintService& ui::Replaceable<report::PrintService>::standard()
{
    return report::systemPrinting();
}

namespace report {

// The dialog keeps a reference to the document, not a copy, so the document must stay alive until
// the preview closes.
void SystemPrinting::preview(const Document& document)
{
    ReportPreview dialog(document, QApplication::activeWindow());
    ui::showModal(dialog);
}

bool SystemPrinting::choosePrinter(QPrinter& printer, const QString& jobTitle)
{
    printer.setDocName(jobTitle);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    return dialog.exec() == QDialog::Accepted;
}

QString SystemPrinting::saveFileName(const QString& caption, const QString& suggestedName, const QStringList& filters,
                                     QString* chosenFilter)
{
    return ui::SystemDesktop().saveFileName(caption, suggestedName, filters, chosenFilter);
}

// A queue name takes precedence: the default printer is then not even looked up, and the font is
// ignored because only bytes are sent.
std::unique_ptr<TextJob> SystemPrinting::startTextJob(const QString& title, const QFont& font)
{
    if (!settings_.rawQueue.isEmpty())
        return std::make_unique<RawTextJob>(settings_.rawQueue, title, settings_.codePage);
    return textJobOn(std::make_unique<QPrinter>(defaultPrinter(), QPrinter::HighResolution), title, font);
}

std::unique_ptr<TextJob> textJobOn(std::unique_ptr<QPrinter> printer, const QString& title, const QFont& font)
{
    return std::make_unique<PrinterTextJob>(std::move(printer), title, font);
}

// A file name in printToPdf wins over printerChosen: the answer is then true even if printerChosen
// is false. The call is counted in both cases.
bool RecordingPrinting::choosePrinter(QPrinter& printer, const QString&)
{
    ++printerDialogs;
    if (printToPdf.isEmpty())
        return printerChosen;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printToPdf);
    return true;
}

// Without a scripted filter the first one offered is reported, or an empty string if none was
// offered. An empty savePath plays the cancelled dialog.
QString RecordingPrinting::saveFileName(const QString&, const QString&, const QStringList& filters, QString* chosenFilter)
{
    saveFilters = filters;
    if (chosenFilter)
        *chosenFilter = saveFilter.isEmpty() ? filters.value(0) : saveFilter;
    return savePath;
}

// The scripted failure is thrown before the append, so a job that failed to start leaves no entry
// in textJobs.
std::unique_ptr<TextJob> RecordingPrinting::startTextJob(const QString& title, const QFont& font)
{
    if (!failToStart.isEmpty())
        throw PrintError(failToStart);
    textJobs.append({title, font, {}, false});
    return std::make_unique<RecordedTextJob>(textJobs, textJobs.size() - 1);
}

} // namespace report
