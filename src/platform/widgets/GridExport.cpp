/*
 * Writes the rows of a grid to a CSV file or a spreadsheet. exportGrid asks for the path, settles
 * the format and calls writeCsv or writeXlsx under the error guard, which receives the db::Error
 * they throw. Both writers work out the columns once from the fields, then walk the rows with the
 * dataset placed on each in turn, so a field reads the value of the row being written. The
 * finished file replaces its target only when it is complete. The folder last chosen is kept for
 * the next export.
 */
#include "platform/widgets/GridExport.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/values/Formats.h"
#include "platform/os/FileCopy.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DbGrid.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <vector>

namespace widgets {
namespace {

// How a column's cells are written: the first four kinds as typed values, Text as the field
// displays itself. A masked integer or date counts as Text.
enum class ColumnKind { Text, Integer, Float, Money, DateTime };

// What an exported column writes, worked out once from its field.
struct ExportColumn
{
    // The model's column, which can differ from the place in the export: columns without a field
    // are left out, so model columns 0, 2 and 3 become sheet columns 0, 1 and 2.
    int column = 0;
    QString heading;
    ColumnKind kind = ColumnKind::Text;
    QString excelFormat; // the cells' number format in the spreadsheet
    QString csvPattern;  // the display pattern of a number in the CSV (no grouping)
    // Zero or less leaves the spreadsheet's default width.
    int widthPixels = 0;
};

// A display pattern of the screens (",0.00", "R$ ,0.00", "00000") as a
// spreadsheet's number format: ',' anywhere groups thousands, other text
// is literal.
QString excelFormatOf(const QString& pattern)
{
    // Sections between ';' are converted one by one and joined again. For example ",0.00" becomes
    // #,##0.00, and "R$ ,0.00" first gives three quoted characters, merged at the end into "R$
    // "#,##0.00.
    QStringList sections;
    for (const QString& section : pattern.split(QLatin1Char(';'))) {
        QString out;
        bool grouped = false;
        bool placeholders = false;
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            // Text in either kind of quote becomes a double-quoted literal. Without a closing
            // quote it runs to the end of the section; otherwise i stops on the closing quote and
            // the loop steps past it.
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const qsizetype end = section.indexOf(c, i + 1);
                out += QLatin1Char('"') + section.mid(i + 1, end < 0 ? -1 : end - i - 1) + QLatin1Char('"');
                i = end < 0 ? section.size() : end;
            } else if (c == QLatin1Char(',')) {
                grouped = true;
            } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.')) {
                if (!placeholders && grouped)
                    out += QStringLiteral("#,##");
                placeholders = true;
                out += c;
            } else {
                out += QLatin1Char('"') + QString(c) + QLatin1Char('"');
            }
        }
        // Literal characters one after another make one literal: "R$ ".
        sections << out.replace(QStringLiteral("\"\""), QString());
    }
    return sections.join(QLatin1Char(';'));
}

// The decimals of a display pattern, as a plain pattern for the CSV.
QString csvPatternOf(const QString& pattern)
{
    // Only the first section counts, and only its decimals: ",0.00;-,0.00" gives "0.00", "0.###"
    // gives "0.000" and ",0" gives "0". Grouping and literals are dropped so that the cell can be
    // read back as a number.
    const QString first = pattern.section(QLatin1Char(';'), 0, 0);
    const qsizetype point = first.indexOf(QLatin1Char('.'));
    if (point < 0)
        return QStringLiteral("0");
    int decimals = 0;
    for (qsizetype i = point + 1; i < first.size() && (first[i] == QLatin1Char('0') || first[i] == QLatin1Char('#')); ++i)
        ++decimals;
    return decimals ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
}

std::vector<ExportColumn> exportColumns(const DatasetModel& model)
{
    std::vector<ExportColumn> columns;
    for (int c = 0; c < model.columnCount(); ++c) {
        const db::Field* field = model.fieldAt(c);
        if (!field)
            continue;
        ExportColumn column;
        column.column = c;
        column.heading = model.titleAt(c);
        column.widthPixels = model.columns().value(c).width;
        const QString& pattern = field->displayFormat();
        // A mask makes an integer or a date a formatted text, such as a code with separators, so
        // it is exported as displayed. Float and Currency columns stay numbers even with a mask.
        const bool masked = !field->editMask().isEmpty();
        switch (field->kind()) {
        case db::FieldKind::AutoInc:
        case db::FieldKind::Integer:
        case db::FieldKind::Word:
        case db::FieldKind::SmallInt:
        case db::FieldKind::LargeInt:
            column.kind = masked ? ColumnKind::Text : ColumnKind::Integer;
            column.excelFormat = pattern.isEmpty() ? QStringLiteral("0") : excelFormatOf(pattern);
            break;
        case db::FieldKind::Float:
            column.kind = ColumnKind::Float;
            column.excelFormat = pattern.isEmpty() ? QStringLiteral("General") : excelFormatOf(pattern);
            column.csvPattern = pattern.isEmpty() ? QString() : csvPatternOf(pattern);
            break;
        case db::FieldKind::Currency:
            column.kind = ColumnKind::Money;
            // Without a display format, money still gets grouping and two decimals in the
            // spreadsheet, and two decimals without grouping in the CSV.
            column.excelFormat = excelFormatOf(pattern.isEmpty() ? QStringLiteral(",0.00") : pattern);
            column.csvPattern = pattern.isEmpty() ? QStringLiteral("0.00") : csvPatternOf(pattern);
            break;
        case db::FieldKind::DateTime:
            column.kind = masked ? ColumnKind::Text : ColumnKind::DateTime;
            break;
        default:
            column.kind = ColumnKind::Text;
        }
        columns.push_back(column);
    }
    return columns;
}

bool isPureDate(const QDateTime& when)
{
    // Exactly midnight counts as a date without a time, so a moment that really fell on 00:00:00
    // is written without its time.
    return when.time() == QTime(0, 0);
}

db::Error writeFailure(const QString& path, const QString& detail = {})
{
    // Builds the error and leaves the throwing to the caller; an empty detail adds nothing to the
    // text.
    QString text = QStringLiteral("Não foi possível gravar o arquivo:\n") + QDir::toNativeSeparators(path);
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    return db::Error(text);
}

// One CSV cell: quoted when it holds the separator, a quote, a line break
// or blanks at its ends.
QString csvCell(const QString& text)
{
    // The separator is ';' because the decimals are written with a comma. The text a;"b" comes out
    // as "a;""b""", with the inner quotes doubled and the whole enclosed.
    const bool quote = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"'))
                       || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
                       || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A text a spreadsheet would take for a formula ("=HYPERLINK(...)",
// "+55 19...", "@SUM(...)", a tab or a line break in front) is written
// after an apostrophe, so that it shows the text and runs nothing. Only
// texts: the number columns stay numbers, negative ones included.
QString csvTextCell(const QString& text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The apostrophe goes on before the quoting, so it ends up inside the quotes: =A;B becomes
    // "'=A;B".
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return csvCell(QLatin1Char('\'') + text);
    return csvCell(text);
}

// The stored value, never rounded, so that a column's sum in the
// spreadsheet is the sum the screen shows: with the column's decimals when
// they hold it, with all of its own otherwise ("12,3456").
QString csvMoney(const QString& pattern, db::Money value)
{
    // The text is parsed back to see whether the pattern lost anything. With "0.00", 12.5 gives
    // "12,50" and is kept; 12.3456 gives "12,35", which is another value, so the general text is
    // written.
    const QString shown = db::formatMoney(pattern, value);
    return db::parseMoney(shown) == value ? shown : db::generalMoneyText(value);
}

QString csvFloat(const QString& pattern, double value)
{
    if (pattern.isEmpty())
        return db::generalFloatText(value);
    // The same test as for money, on doubles compared exactly: two thirds shown as "0,67" does not
    // read back as the same value and is written in full.
    const QString shown = db::formatFloat(pattern, value);
    return db::parseFloat(shown) == value ? shown : db::generalFloatText(value);
}

QString csvText(const ExportColumn& column, const db::Field& field)
{
    // A null gives an empty cell, so it stays distinct from a zero. The field reads the row the
    // dataset is placed on, so this must run inside forEachRow.
    if (field.isNull())
        return {};
    switch (column.kind) {
    case ColumnKind::Integer:
        // The display format is not used for integers: one shown as 00012 is written as 12.
        return QString::number(field.asInteger());
    case ColumnKind::Float:
        return csvFloat(column.csvPattern, field.asFloat());
    case ColumnKind::Money:
        return csvMoney(column.csvPattern, field.asMoney());
    case ColumnKind::DateTime: {
        const QDateTime when = field.asDateTime();
        return isPureDate(when) ? when.date().toString(QStringLiteral("dd/MM/yyyy"))
                                : when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case ColumnKind::Text:
        break;
    }
    return field.displayText();
}

// The dataset is read row by row in the grid's order; the current row and
// what is being edited stay as they are.
template <typename Fn>
void forEachRow(const DatasetModel& model, Fn fn)
{
    // Rows go in ascending order, which writeXlsx needs because its rows cannot be revisited once
    // written.
    for (int row = 0; row < model.rowCount(); ++row)
        model.atRow(row, [&] { fn(row); });
}

QString sheetNameOf(QString name)
{
    // Excel refuses these characters in a sheet's name, and names longer than 31 characters.
    // "Vendas 01/05" becomes "Vendas 01-05", and a name left empty becomes "Lista".
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar& c : name)
        if (forbidden.contains(c))
            c = QLatin1Char('-');
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Lista") : name;
}

QByteArray nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toUtf8(); // libxlsxwriter opens UTF-8 names on Windows
#else
    return QFile::encodeName(path);
#endif
}

// The last folder an export went to, proposed again for the next.
QString& lastExportFolder()
{
    // Lasts as long as the program runs and is empty until the first export.
    static QString folder;
    return folder;
}

// exportGrid compares the filter the dialog hands back with these texts, so the dialog must be
// given these same constants.
const QString XlsxFilter = QStringLiteral("Planilha do Excel (*.xlsx)");
const QString CsvFilter = QString::fromUtf8("Texto separado por ponto e vírgula (*.csv)");

} // namespace

void writeCsv(const DatasetModel& model, const QString& path)
{
    const std::vector<ExportColumn> columns = exportColumns(model);
    // QSaveFile writes beside the target and replaces it only on commit, so an error thrown before
    // that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !os::ownerOnly(file))
        throw writeFailure(path, file.errorString());
    // The UTF-8 byte order mark lets a spreadsheet recognise the encoding; without it accented
    // letters may be misread.
    QByteArray line = "\xEF\xBB\xBF";
    QStringList cells;
    for (const ExportColumn& column : columns)
        cells << csvTextCell(column.heading);
    line += cells.join(QLatin1Char(';')).toUtf8() + "\r\n";
    file.write(line);
    forEachRow(model, [&](int) {
        cells.clear();
        for (const ExportColumn& column : columns) {
            const QString text = csvText(column, *model.fieldAt(column.column));
            // The column's kind decides, not the look of the text: "-5,00" from a money column
            // stays a number, while the same characters from a text column get the apostrophe.
            cells << (column.kind == ColumnKind::Text ? csvTextCell(text) : csvCell(text));
        }
        file.write(cells.join(QLatin1Char(';')).toUtf8() + "\r\n");
    });
    // The writes above are not checked one by one: QSaveFile remembers a failed write, and
    // commit() then returns false and drops the new file.
    if (!file.commit())
        throw writeFailure(path, file.errorString());
}

void writeXlsx(const DatasetModel& model, const QString& path, const QString& sheetName)
{
    // A sheet holds 1 048 576 rows, the headings' row included.
    constexpr int MaxRows = 1048575;
    // Checked before anything is created. A list of exactly 1048575 rows still fits, its last row
    // taking the last row of the sheet.
    if (model.rowCount() > MaxRows)
        throw db::Error(QString::fromUtf8("A lista tem %1 linhas, mais do que uma planilha do Excel comporta (1.048.575).\n"
                                          "Exporte-a em CSV.")
                            .arg(model.rowCount()));
    const std::vector<ExportColumn> columns = exportColumns(model);

    // Built in a temporary file, then copied whole into place.
    QTemporaryFile built(QDir::temp().filePath(QStringLiteral("ostrel-XXXXXX.xlsx")));
    if (!built.open())
        throw writeFailure(path, built.errorString());
    // Opening gave the file its name; it is closed so that the library can open it by that name.
    // It stays on disk until built goes out of scope.
    built.close();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to the file as they are written
    // Lets the package grow past the 4 GB limit of the plain ZIP format.
    options.use_zip64 = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(nativePath(built.fileName()).constData(), &options);
    if (!workbook)
        throw writeFailure(path);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, sheetNameOf(sheetName).toUtf8().constData());
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(workbook);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
    // Runs parallel to columns, with null where a column has no number format. The formats belong
    // to the workbook and are freed with it.
    std::vector<lxw_format*> numberFormats;
    for (const ExportColumn& column : columns) {
        lxw_format* format = nullptr;
        if (!column.excelFormat.isEmpty()) {
            format = workbook_add_format(workbook);
            format_set_num_format(format, column.excelFormat.toUtf8().constData());
        }
        numberFormats.push_back(format);
    }

    lxw_error error = LXW_NO_ERROR;
    // Keeps the first error and does not throw, so a cell that fails does not skip workbook_close
    // below.
    const auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && error == LXW_NO_ERROR)
            error = e;
    };
    // Widths before any row: with constant memory the columns go first.
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].widthPixels > 0)
            check(worksheet_set_column_pixels(sheet, lxw_col_t(c), lxw_col_t(c), uint32_t(columns[c].widthPixels), nullptr));
    for (size_t c = 0; c < columns.size(); ++c)
        check(worksheet_write_string(sheet, 0, lxw_col_t(c), columns[c].heading.toUtf8().constData(), bold));
    forEachRow(model, [&](int row) {
        // Sheet row 0 holds the headings, so the model's row 0 goes to sheet row 1.
        const lxw_row_t r = lxw_row_t(row + 1);
        for (size_t c = 0; c < columns.size(); ++c) {
            const ExportColumn& column = columns[c];
            const db::Field& field = *model.fieldAt(column.column);
            // The cell is left unwritten, so formulas see it as empty and not as zero.
            if (field.isNull())
                continue;
            const lxw_col_t col = lxw_col_t(c);
            switch (column.kind) {
            case ColumnKind::Integer:
                check(worksheet_write_number(sheet, r, col, double(field.asInteger()), numberFormats[c]));
                break;
            case ColumnKind::Float:
                check(worksheet_write_number(sheet, r, col, field.asFloat(), numberFormats[c]));
                break;
            case ColumnKind::Money:
                // raw() counts ten-thousandths: 123456 becomes 12.3456. All four decimals go into
                // the cell, and the number format only rounds what is shown.
                check(worksheet_write_number(sheet, r, col, double(field.asMoney().raw()) / 10000.0, numberFormats[c]));
                break;
            case ColumnKind::DateTime: {
                const QDateTime when = field.asDateTime();
                if (when.date().year() < 1900) { // before the spreadsheet's calendar: as written
                    check(worksheet_write_string(sheet, r, col, csvText(column, field).toUtf8().constData(), nullptr));
                    break;
                }
                // Whole seconds only; a fraction of a second is dropped.
                lxw_datetime value{when.date().year(), when.date().month(), when.date().day(), when.time().hour(),
                                   when.time().minute(), double(when.time().second())};
                // The format is chosen cell by cell, so one column can hold plain dates and dates
                // with a time.
                check(worksheet_write_datetime(sheet, r, col, &value, isPureDate(when) ? dateFormat : dateTimeFormat));
                break;
            }
            case ColumnKind::Text:
                // Written as a string cell, so a text starting with '=' is not taken for a formula
                // and needs no apostrophe, unlike in the CSV.
                check(worksheet_write_string(sheet, r, col, field.displayText().toUtf8().constData(), nullptr));
                break;
            }
        }
    });
    const lxw_error closed = workbook_close(workbook); // frees the workbook whatever happens
    // Closing is when the library assembles the file, so it can fail even though the cells went
    // well.
    check(closed);
    if (error != LXW_NO_ERROR)
        throw writeFailure(path, QString::fromUtf8(lxw_strerror(error)));

    QFile source(built.fileName());
    QSaveFile file(path);
    if (!source.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly) || !os::ownerOnly(file))
        throw writeFailure(path, file.errorString());
    while (!source.atEnd()) {
        // Copied in pieces of 1 MiB, so the whole file is not held in memory.
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || file.write(chunk) != chunk.size())
            break;
    }
    // Stopping early leaves source short of its end and raises the error. If the write of the last
    // piece failed, source is already at its end, and commit() reports the failure instead.
    if (!source.atEnd() || !file.commit())
        throw writeFailure(path, file.errorString());
}

// The caption of the screen the grid is on, fit for a file name.
static QString screenCaption(const DbGrid& grid)
{
    // Climbs from the grid through its parents to the nearest widget with a title that is not
    // blank; a grid in an untitled panel takes the title of the window around it.
    QString caption;
    for (const QWidget* w = &grid; w && caption.isEmpty(); w = w->parentWidget())
        caption = w->windowTitle().trimmed();
    // Characters that file names may not hold, and control characters, become '-': "Vendas: maio"
    // gives "Vendas- maio".
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : caption)
        if (forbidden.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    return caption.isEmpty() ? QStringLiteral("Lista") : caption;
}

QString proposedExportName(const DbGrid& grid)
{
    // The ISO date puts the year first, so files of one screen sort by day.
    return screenCaption(grid) + QLatin1Char(' ') + QDate::currentDate().toString(Qt::ISODate);
}

void exportGrid(DbGrid& grid)
{
    const DatasetModel* model = grid.datasetModel();
    // Without an open dataset there is nothing to write, so no dialog appears.
    if (!model->dataset() || !model->dataset()->isActive())
        return;
    QString folder = lastExportFolder();
    // The remembered folder may have been deleted or unplugged since, so it is used only while it
    // still exists.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = proposedExportName(grid);
    QString filter;
    QString path = ui::desktop().saveFileName(QString::fromUtf8("Exportar"), QDir(folder).filePath(name + QStringLiteral(".xlsx")),
                                              {XlsxFilter, CsvFilter}, &filter);
    // An empty path means that the operator cancelled.
    if (path.isEmpty())
        return;
    // A known suffix typed by the operator wins over the chosen filter, in capitals too. Otherwise
    // the filter decides and its suffix is added: "lista.v2" with the spreadsheet filter becomes
    // "lista.v2.xlsx".
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool csv = suffix == QLatin1String("csv");
    if (suffix != QLatin1String("csv") && suffix != QLatin1String("xlsx")) {
        csv = filter == CsvFilter;
        path += csv ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    }
    // Remembered before the writing, so the next export proposes this folder even if this one
    // fails.
    lastExportFolder() = QFileInfo(path).absolutePath();
    ui::runGuarded([&] {
        if (csv)
            writeCsv(*model, path);
        else
            writeXlsx(*model, path, screenCaption(grid));
    });
}

} // namespace widgets
