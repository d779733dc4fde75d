#pragma once

#include <QString>

namespace widgets {

class DatasetModel;
class DbGrid;

// A grid's rows, as the grid shows them (its columns, headings and order),
// written for a spreadsheet: every row of the dataset, not only those on
// screen. Numbers stay numbers and dates are dates; money and quantities
// are their stored values, never the rounded text shown, so that a
// column's sum in the spreadsheet is the sum the screen shows.
//
// CSV: UTF-8 with a byte-order mark, ';' between cells and a decimal comma,
// as spreadsheets in Brazil read them; numbers with the column's decimals,
// more when the value has them ("12,3456"); a text a spreadsheet would run
// as a formula (starting with =, +, -, @) after an apostrophe. XLSX:
// numbers and dates as cell values with their formats ("#,##0.00" for
// money, dd/mm/yyyy for dates), texts as texts. Both files are readable by
// their owner only, as the database is.
// Either file is written whole under a temporary name and then put in
// place, so a failure never leaves half a list under the chosen name.
// Both throw db::Error with the reason when the file cannot be written.
void writeCsv(const DatasetModel& model, const QString& path);
void writeXlsx(const DatasetModel& model, const QString& path, const QString& sheetName);

// "Exportar…" of a read-only grid: asks where (the desktop service's file
// dialog, proposing "<screen caption> <date>.xlsx" in the last folder used
// or the user's documents) and writes the file in the format chosen; a
// failure is told in a message.
void exportGrid(DbGrid& grid);

// The caption of the screen the grid is on, made fit for a file name, with
// the date: "Consulta de Produtos 2026-12-21".
QString proposedExportName(const DbGrid& grid);

} // namespace widgets
