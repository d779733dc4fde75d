#pragma once

#include "platform/db/values/Value.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {
class Connection;
class Statement;
}
namespace os {
struct DatabaseSettings;
}

namespace data {

// What the check of a copy compares, table by table: the number of rows and
// the sum of each money column (in ten-thousandths, exact).
struct TableFigures
{
    QString table;
    qint64 rows = 0;
    QList<QPair<QString, qint64>> moneySums; // column, sum

    bool operator==(const TableFigures&) const = default;
};

// Sums of money add up modulo 2^64: exact while the total stays within the
// type's range, and still a fair check for two sides that should agree
// when a column's amounts, near the top of the range, add up past it.
qint64 addMoney(qint64 sum, qint64 amount);

// The figures of every table of the schema on a connection (a table it
// lacks counts as empty).
QList<TableFigures> tableFigures(db::Connection& connection);

// The differences between the figures of the file and those of the server,
// one Portuguese line each; empty when they agree. The sides are named as
// the lines say them ("no arquivo", "no servidor").
QStringList figureDifferences(const QList<TableFigures>& file, const QList<TableFigures>& server,
                              const QString& fileSide = QStringLiteral("no arquivo"),
                              const QString& serverSide = QStringLiteral("no servidor"));

// The rows of one table written in statements of many rows each: a round
// trip to a server per row would make a large shop's copy slow, and the
// file's engine takes at most 999 parameters in one statement.
class BatchInsert
{
public:
    BatchInsert(db::Connection& target, const QString& table, const QStringList& columns);
    ~BatchInsert();
    // The cells of one row, in the order of the columns.
    void add(QList<db::Value>&& row);
    // Writes the rows still pending.
    void finish();
    qint64 written() const { return written_; }

private:
    QString statementFor(int rows) const;
    void flush(int rows);

    db::Connection& target_;
    QString head_;
    int columns_;
    int rowsPerStatement_;
    QList<db::Value> pending_;
    std::unique_ptr<db::Statement> full_;
    qint64 written_ = 0;
};

// Makes a table's auto-increment key go on past highest, on a file or a
// server, so that no number the shop ever gave is given again.
void continueNumbering(db::Connection& target, const QString& table, const QString& key, qint64 highest);

// The tables, views and other relations of a server database's schema,
// the program's or not: a copy goes only into a database that has none.
qint64 serverRelations(db::Connection& server);

// Copies the shop's encrypted file into an empty database on a server, for a
// shop that grows to more than one terminal.
//
// Every table of the file goes over with every row and column as stored,
// keys included; each auto-increment key then continues past the highest
// number the file ever gave (its deleted rows included), so that no number
// is given twice. The copy runs in one transaction on the server and is
// checked inside it (tableFigures() on both sides) before it is committed:
// a copy that fails or does not agree leaves the server as it was. The
// file is only read.
class ServerCopy
{
public:
    // Told one Portuguese line at a time as the copy goes.
    using Progress = std::function<void(const QString&)>;

    ServerCopy(db::Connection& file, db::Connection& server, Progress progress = {});

    // Throws db::Error with the operator's message: a server database that
    // already holds tables, a file with tables or columns the program does
    // not know, a failure of either side, or a check that does not agree
    // (differences() tells which).
    void run();

    // The tables copied and the rows, after run().
    int tablesCopied() const { return tables_; }
    qint64 rowsCopied() const { return rows_; }
    // What the check found different (empty when the copy agrees).
    const QStringList& differences() const { return differences_; }

private:
    void refuseUnknownTables();
    void refuseNonEmptyServer();
    void createSchema();
    qint64 copyTable(const QString& table);
    void continueNumberingOf(const QString& table, const QString& key);
    void tell(const QString& line) const;

    db::Connection& file_;
    db::Connection& server_;
    Progress progress_;
    int tables_ = 0;
    qint64 rows_ = 0;
    QStringList differences_;
};

struct CopyCount
{
    int tables = 0;
    qint64 rows = 0;
};

// The copy of the settings' file (its folder and password) into the
// database of the settings' server. Throws db::Error: no server set, no
// file, either one that does not open, or what run() throws.
CopyCount copyFileToServer(const os::DatabaseSettings& settings, const ServerCopy::Progress& progress);

} // namespace data
