#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace db::server {

// The program's SQL as the server reads it with the same meaning. The
// program writes its statements as the file's engine reads them; the
// server differs in a few places that this translation covers:
//
// - parameters: ":Name" (the same name is the same parameter), "?N" and
//   "?" become "$n", numbered as the file's engine numbers them;
// - names: the file's engine compares names without regard to case, the
//   server folds names it is given without quotes to lower case and takes
//   quoted ones as written; quoted names are folded too, so that
//   "Produtos" and Produtos name the same table (the server's tables and
//   columns are made with lower-case names, their program spelling kept as
//   comments, see PgEngine);
// - LIKE: the file's LIKE ignores case and counts accents; the server's
//   text columns compare through a collation that its LIKE refuses, so
//   "a LIKE p" becomes "a COLLATE "und-x-icu" ILIKE p" (ILIKE under a
//   deterministic ICU collation: case folded, accents kept);
// - rowid: found, for the engine to name the table's key instead;
// - ORDER BY: the file sorts NULL before every value, the server after:
//   each term gets NULLS FIRST (NULLS LAST when DESC), and the server's
//   indexes are made NULLS FIRST to serve it.
//
// String literals, comments, the server's own "::" casts and its
// dollar-quoted bodies ($$ ... $$) are left as they are.
struct Translation
{
    QString text;
    // The name of each parameter $1..$n as the file's engine gives it:
    // "Name" for ":Name", "N" for "?N", empty for a bare "?".
    QStringList parameterNames;
    // The spelling of each name given after AS ("SUM(x) AS Total"), by its
    // lower-case form: the server reports result columns folded.
    QHash<QString, QString> aliases;
    // For INSERT: the table (lower case) and the columns named (lower
    // case; empty when the statement names none).
    QString insertTable;
    QStringList insertColumns;
    bool insertHasReturning = false;
    // Where the file's "rowid" (a table's key, in the order rows were
    // added) stands in the text, and the first table after FROM: the
    // engine puts that table's key there.
    QList<qsizetype> rowidAt;
    QString fromTable;
    // More than one statement (separated by ';'), and each of them as the
    // program wrote it.
    bool several = false;
    QStringList statements;
};

Translation translate(const QString& sql);

} // namespace db::server
