#pragma once

#include <QString>

namespace db {
class Connection;
struct ServerSettings;
}

namespace data {

// What a new shop says of itself in its company record, which the
// printouts carry. ImgLogo names the logo's file (relative: in the
// database's folder).
struct Company
{
    QString Nome, Cnpj, Endereco, Fone, ImgLogo;
};

// Creates a new database file with the full schema and the rows a shop
// starts with (the company record filled from company, when given).
// Refuses, changing nothing, when the file exists; throws
// db::DatabaseError.
void createDatabase(const QString& path, const QString& password, const Company* company = nullptr);

// Gives an empty database on a server the shop's tables and starting rows
// (schema::serverCreateStatements(), schema::startingRowStatements()), in
// one transaction. A database that already holds tables is refused with
// nothing written; throws db::DatabaseError.
void initServerDatabase(const db::ServerSettings& server);

// Gives an open database of this program (a file, or on a server) the
// tables added since it was made
// (schema::addedTables()), empty, in one transaction; a file that has them
// all is not written. Throws db::DatabaseError.
void addMissingTables(db::Connection& connection);

// Gives an open database of this program the columns added since it was made
// (schema::addedColumns(), empty in every row) and declares 64 bits wide the
// integer columns widened since (schema::widenedColumns(): the stored values
// are already whole on both engines, only the declared kind changes), in one
// transaction; a database that has them all is not written. Runs before any
// dataset reads the tables it changes. True when anything changed: what the
// connection knows of the tables' columns (the file engine's schema, read
// again only by a connection opened after the declarations were rewritten;
// the server's, kept since the tables were recognised) is of before, and it
// is to be opened again. Throws db::DatabaseError.
bool upgradeColumns(db::Connection& connection);

} // namespace data
