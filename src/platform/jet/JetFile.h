#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

// Reading a Jet 4 (Access 2000) database file, for the import of the data
// of the program this one replaces. The file is opened read-only and its
// bytes never change.
//
// Values are taken from the stored row itself, never through libmdb's
// display text: a currency is the file's scaled 64-bit integer (the
// ten-thousandths as they are), a double and a date are the stored 8 bytes,
// a yes/no is its null flag, and NULL is told apart from an empty text.
// libmdb's text would print dates as "%m/%d/%y" (1900 and 2000 alike),
// doubles with 16 digits and singles with 8, and would cut long texts at
// its bind buffer without a word. Only texts and memos go through libmdb's
// conversion to UTF-8, with a buffer sized from their stored length.
namespace jet {

// What failed while reading, in Portuguese, naming the file (and the table
// being read, when there was one).
class ReadError : public std::runtime_error
{
public:
    explicit ReadError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

enum class Kind { Boolean, Byte, Integer, LongInteger, Money, Single, Double, DateTime, Text, Memo, Other };

struct Column
{
    QString name;
    Kind kind = Kind::Other;
    int size = 0; // a text's width, in characters (the file keeps two bytes each)
};

// One cell of the current row. Which member holds the value depends on the
// column's kind: integer for Boolean (0/1), Byte, Integer, LongInteger and
// Money (ten-thousandths); real for Single (widened, exact), Double and
// DateTime (days since 30/12/1899, see dateTimeText()); text for Text and
// Memo.
struct Cell
{
    bool null = true;
    qint64 integer = 0;
    double real = 0;
    QString text;
};

// "YYYY-MM-DD HH:MM:SS" of a Jet date: whole days since 30/12/1899, the
// fraction the time of day (before that day, the days negative and the
// time still counted forward). Rounded to the second; the result is the
// same whatever the machine's time zone. Empty for a value out of the
// years 100 to 9999.
QString dateTimeText(double days);

// Whether a file's header says it is a Jet (or ACE) database. Reads its
// first bytes only.
bool isJetFile(const QString& path);

class File;

// The rows of one table, read forward once.
class Table
{
public:
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const QString& name() const { return name_; }
    const QList<Column>& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // case-insensitive; -1 when absent
    // The rows the table's definition counts.
    qint64 declaredRows() const { return declaredRows_; }
    // The last number the table's auto-increment column gave (its
    // definition page keeps it), 0 when it has none.
    qint64 lastAutoNumber() const { return lastAutoNumber_; }

    // Steps to the next row; false at the end. Throws ReadError for a row
    // that cannot be read, and at the end when fewer rows were found than
    // the definition counts (a cut or damaged file).
    bool next();
    const Cell& cell(int column) const { return cells_[column]; }
    qint64 rowsRead() const { return rowsRead_; }

private:
    friend class File;
    struct Raw;
    Table(File& file, void* entry);
    void decode();
    [[noreturn]] void fail(const QString& why) const;

    File& file_;
    std::unique_ptr<Raw> raw_;
    QString name_;
    QList<Column> columns_;
    std::vector<Cell> cells_;
    qint64 declaredRows_ = 0;
    qint64 lastAutoNumber_ = 0;
    qint64 rowsRead_ = 0;
};

class File
{
public:
    // Opens the file read-only; throws ReadError when it is missing, cannot
    // be read, is no Jet file, or is cut (not a whole number of pages).
    explicit File(const QString& path);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const QString& path() const { return path_; }
    // The user's tables (the engine's own MSys tables left out), in the
    // order of the catalogue.
    QStringList tableNames() const;
    // The table of that name (case-insensitive); throws ReadError.
    std::unique_ptr<Table> table(const QString& name);

private:
    friend class Table;
    QString path_;
    void* mdb_ = nullptr; // MdbHandle
};

} // namespace jet
