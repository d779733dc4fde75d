#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Connection;
}
namespace jet {
class File;
}
namespace os {
struct DatabaseSettings;
}

namespace data {
namespace schema {
struct Table;
}

// What the import did with one table of the shop's schema.
struct ImportedTable
{
    QString table;
    qint64 rows = 0;
    bool inOldFile = true;        // false: a table this program added, left empty
    QStringList columnsLeft;      // columns of the old file this program does not know
};

struct ImportSummary
{
    QList<ImportedTable> tables;
    QStringList tablesLeft;       // tables of the old file this program does not know
    qint64 rows() const;
    // One Portuguese line per table, then what was not imported.
    QStringList lines() const;
};

// Writes the database of the program this one replaces (a Jet 4 file with
// the same tables) into a new database of this program: every table and
// row, keys kept (every reference depends on them), each value converted
// exactly into the column's kind, each table's numbering going on past the
// highest key the old file ever gave. The old file's own starting rows
// (company, states, account types, statuses, settings) are the new
// database's. Tables and columns this program added start empty or with
// their defaults; those of the old file that it does not know are named in
// the summary, never dropped in silence.
//
// Checked before it is committed: the rows and money sums of each table,
// old file against new. Every refusal is a db::Error whose message names
// the file and the reason and ends with "Nada foi gravado."
class JetImport
{
public:
    // Told the table being read, and how many of the tables come before it.
    using Progress = std::function<void(const QString& table, int done, int total)>;

    JetImport(jet::File& old, Progress progress = {});

    // Refuses, before anything is written, a file that is not a shop's
    // database: the tables of the shop it lacks are named.
    void checkTables();
    // Into a target that has no tables yet, inside the caller's
    // transaction: the schema, the rows, the numbering, the check.
    void writeInto(db::Connection& target);

    const ImportSummary& summary() const { return summary_; }

private:
    void importTable(db::Connection& target, const schema::Table& table, int done, int total);
    [[noreturn]] void refuse(const QString& why) const;

    jet::File& old_;
    Progress progress_;
    ImportSummary summary_;
    QHash<QString, QList<QPair<QString, qint64>>> moneySums_; // per table, as read from the old file
};

// The import into the database of the settings: a new file at its path
// (0600, under the settings' password, a new password stored when none is
// set), or the empty database of its server. Refuses (db::Error, nothing
// written) an existing file or a server database that holds tables, and
// every refusal of JetImport.
ImportSummary importJetFile(os::DatabaseSettings& settings, const QString& oldPath, const JetImport::Progress& progress = {});

// The import into a new file at target (which must not exist).
ImportSummary importJetFileInto(const QString& oldPath, const QString& target, const QString& password,
                                const JetImport::Progress& progress = {});

} // namespace data
