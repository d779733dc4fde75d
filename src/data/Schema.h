#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The tables of the shop's database, column by column, and what a new
// database starts with. Names are spelled exactly as they are in the shop's
// existing data, odd spellings included (VrToral, CdFatric, Decircao, ...).
//
// Each column's kind is written into its declared SQL type, which is where
// the field layer reads it back from (PRAGMA table_info):
//   auto-increment  INTEGER PRIMARY KEY AUTOINCREMENT
//   integer         INTEGER
//   large integer   BIGINT             (64 bits: a product code that is a barcode)
//   word            WORD INTEGER
//   smallint        SMALLINT
//   float           FLOAT
//   currency        CURRENCY INTEGER   (ten-thousandths)
//   date-time       DATETIME TEXT      ('YYYY-MM-DD HH:MM:SS', a date at 00:00:00)
//   boolean         BOOLEAN INTEGER NOT NULL DEFAULT 0
//   text(n)         VARCHAR(n) COLLATE PTBR
//   memo            MEMO TEXT COLLATE PTBR
// PTBR is the program's Portuguese text order (platform/db/engine/TextSql.h).
// Files made before it had that name declare their text columns NOCASE;
// the program reads them with NOCASE taken as the same order.
// A required column is also NOT NULL. Nothing enforces references between
// tables: there are no foreign keys.
namespace db {
class Connection;
}

namespace data::schema {

// The mark a new database carries in its header (PRAGMA application_id):
// "OSTR".
inline constexpr qint64 ApplicationId = 0x4F535452;

enum class ColumnType { AutoIncrement, Integer, LargeInt, Word, SmallInt, Float, Currency, DateTime, Boolean, Text, Memo };

struct Column {
    QString name;
    ColumnType type;
    int size = 0;           // width of a Text column, in characters; 0 otherwise
    bool required = false;  // NOT NULL in the database
};

struct Table {
    QString name;
    QList<Column> columns;
};

// Every table with its columns in their stored order; the list itself always
// comes in the same order (registers, cash book, orders, purchases, payables).
const QList<Table>& tables();

// CREATE TABLE for every table, in the order of tables(), then CREATE INDEX.
QStringList createStatements();

// The same tables on a PostgreSQL server, with the same kinds: names in
// lower case (the program's SQL names them without quotes, which the server
// folds), the program's spelling and each column's declared type above kept
// as comments, which the server engine reports them by; identity keys;
// integers, words, smallints, money and booleans as bigint or integer
// (booleans 0/1, NOT NULL DEFAULT 0); float as double precision; date-times
// as the same text in the byte order (ucs_basic); texts and memos under PTBR, the
// server's ICU collation of the Portuguese order (case ignored, accents
// breaking ties), which the name indexes take too. The collation comes
// first.
QStringList serverCreateStatements();
// The same for one table of tables(), on a server whose collation exists.
QStringList serverCreateStatements(const QString& table);
// The server's rule that keeps cash entries and a closing in order (a
// trigger on Caixa): part of serverCreateStatements(), and given to a
// database made before it when it is opened.
QStringList serverRuleStatements();

// Tables added since the first shops' files were made. A file of this
// program that lacks one gets it, empty, when it is opened.
const QStringList& addedTables();
// Columns added to a table since the first shops' files were made, and
// integer columns widened to 64 bits since (their stored values stay as
// they are; only the declared kind changes). A file or server database that
// lacks one, or declares it narrower, is brought up to date when opened.
struct ColumnRef {
    QString table;
    QString column;
};
const QList<ColumnRef>& addedColumns();
const QList<ColumnRef>& widenedColumns();
// The column of tables() (which must exist).
const Column& columnOf(const ColumnRef& ref);
// ALTER TABLE ... ADD COLUMN for an added column, on the file or a server.
QString addColumnStatement(const ColumnRef& ref, bool server);
// On a server: the column's comment (serverCommentOf) set, and an integer
// column widened to bigint.
QString serverCommentStatement(const ColumnRef& ref);
QString serverWidenStatement(const ColumnRef& ref);
// The column's declared type on a file, as the engine reports it (PRAGMA
// table_info), and the comment a server keeps it in ("Cod BIGINT").
QString fileTypeOf(const Column& column);
QString serverCommentOf(const Column& column);

// CREATE TABLE and CREATE INDEX of one table of tables().
QStringList createStatements(const QString& table);

// The INSERTs that give a new database its starting rows: account types,
// states, the configuration and company rows, the first open cash period,
// the order statuses and the walk-in customer. today dates the cash period
// and the customer.
QStringList startingRowStatements(const QDate& today);

// Whether an opened database is the shop's: a file carries the mark, or,
// made before the mark, it has the shop's tables, as a server database must
// have them. Reads only.
bool isShopDatabase(db::Connection& connection);

}  // namespace data::schema
