#pragma once

#include "platform/db/values/Errors.h"
#include "platform/report/Layout.h"
#include "platform/ui/Replaceable.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QPrinter;

namespace report {

// A printer, a PDF file or a print queue that refused the work. Its text is
// what the error box shows.
class PrintError : public db::Error
{
public:
    using Error::Error;
};

// A print job of plain text lines, in one fixed-pitch font, moving to a new
// page by itself when a page is full.
class TextJob
{
public:
    virtual ~TextJob() = default;
    virtual void printLine(const QString& line) = 0;
    // Ends the job and hands it to the printer; throws PrintError.
    virtual void end() = 0;
};

// A plain-text job on a printer already set up: the system's default
// printer, or (in tests) a PDF file. Throws PrintError when the printer
// cannot start.
std::unique_ptr<TextJob> textJobOn(std::unique_ptr<QPrinter> printer, const QString& title, const QFont& font);

// Where the 80-column texts go: the system's default printer through its
// driver, or raw bytes to a named queue (matrix and receipt printers) in a
// Portuguese code page.
struct TextPrinterSettings
{
    enum class CodePage { Cp850, Cp860 };

    QString rawQueue; // empty: the default printer
    CodePage codePage = CodePage::Cp850;

    // [Impressao] FilaTexto= (the queue) and CodigoPagina= (850 or 860) of
    // the program's settings file.
    static TextPrinterSettings load(const QString& iniPath);
};

// Text lines as bytes of the code page: CR LF after each line, a form feed
// at the end. Letters the code page lacks lose their accent ("ŕ" gives
// "r"); anything else becomes '?'.
QByteArray encodeText(const QStringList& lines, TextPrinterSettings::CodePage codePage);
QByteArray encodeText(const QString& text, TextPrinterSettings::CodePage codePage);

// What the program asks of printers and of the dialogs around them.
// Screens and reports speak through printing(); tests put a recording
// service in its place, so that no test opens a dialog or reaches a printer.
class PrintService
{
public:
    virtual ~PrintService() = default;

    // The modal, maximised preview of a laid-out report, which prints and
    // saves it.
    virtual void preview(const Document& document) = 0;

    // The system's printer dialog for a report; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer, const QString& jobTitle) = 0;

    // Asks where to save; the first filter is the one offered. Returns the
    // path chosen and the filter it was chosen with, or an empty path.
    virtual QString saveFileName(const QString& caption, const QString& suggestedName, const QStringList& filters,
                                 QString* chosenFilter) = 0;

    // Starts a plain-text job; throws PrintError when no job can be started.
    virtual std::unique_ptr<TextJob> startTextJob(const QString& title, const QFont& font) = 0;
};

} // namespace report

// The service in place: the program's own (systemPrinting()) unless a test
// put its stand-in in place.
template <>
report::PrintService& ui::Replaceable<report::PrintService>::standard();

namespace report {

inline PrintService& printing()
{
    return ui::Replaceable<PrintService>::current();
}

// Replaces the print service while it lives.
using ScopedPrintService = ui::Replaceable<PrintService>::Scoped;

// The real thing: the preview dialog, Qt's printer and file dialogs, the
// default printer or the raw queue of the settings.
class SystemPrinting : public PrintService
{
public:
    explicit SystemPrinting(TextPrinterSettings settings = {}) : settings_(std::move(settings)) {}
    void setTextPrinter(const TextPrinterSettings& settings) { settings_ = settings; }

    void preview(const Document& document) override;
    bool choosePrinter(QPrinter& printer, const QString& jobTitle) override;
    QString saveFileName(const QString& caption, const QString& suggestedName, const QStringList& filters,
                         QString* chosenFilter) override;
    std::unique_ptr<TextJob> startTextJob(const QString& title, const QFont& font) override;

private:
    TextPrinterSettings settings_;
};

// The program's own service, whose text printer the shell sets from the
// settings file at start.
SystemPrinting& systemPrinting();

// Records what was asked, for tests: previews, text jobs with their lines,
// and answers the dialogs from a script.
class RecordingPrinting : public PrintService
{
public:
    struct TextPrintout
    {
        QString title;
        QFont font;
        QStringList lines;
        bool ended = false;
    };

    std::vector<Document> previews;
    QList<TextPrintout> textJobs;
    // When set, starting a text job fails with this text.
    QString failToStart;
    // The dialogs' answers. The printer dialog says "OK" when printerChosen
    // is set or when printToPdf names a file, which the "printer" then
    // writes as PDF.
    bool printerChosen = false;
    QString printToPdf;
    QString savePath;
    QString saveFilter;
    int printerDialogs = 0;
    QStringList saveFilters; // as the last file dialog offered them

    void preview(const Document& document) override { previews.push_back(document); }
    bool choosePrinter(QPrinter& printer, const QString& jobTitle) override;
    QString saveFileName(const QString& caption, const QString& suggestedName, const QStringList& filters,
                         QString* chosenFilter) override;
    std::unique_ptr<TextJob> startTextJob(const QString& title, const QFont& font) override;
};

} // namespace report
