#pragma once

#include <QObject>
#include <QString>

namespace db {
class Connection;
class Dataset;
} // namespace db

namespace ui {

// Duplicate-name check on save: before the row being edited is posted, a
// query of its own on the connection asks for the table's rows whose name
// equals the name field's text as a whole value (equal as the database
// compares text: case does not count, accents do), through the index over
// the name.
//
// - OtherRows: a row with a code is an existing row being saved, and the
//   query takes the rows whose code differs from it; without a code (a new
//   row) every row whose code is above 0. The code is bound, never
//   written into the SQL.
// - AllRows: every row, the one being saved included (an existing row
//   saved under its own unchanged name is refused).
//
// A name found shows the message as an information box: nothing is saved,
// the row stays in editing and the query stays open. Otherwise the row is
// posted and the query closed. Errors of the post reach the caller.
class DuplicateNameCheck : public QObject
{
    Q_OBJECT

public:
    enum class Rows { OtherRows, AllRows };

    // table, keyColumn, nameColumn: names of the database; the query is
    // named "Qry" + table.
    DuplicateNameCheck(db::Connection* connection, const QString& table, const QString& message,
                       Rows rows = Rows::OtherRows, QObject* parent = nullptr,
                       const QString& keyColumn = QStringLiteral("Cod"),
                       const QString& nameColumn = QStringLiteral("Nome"));

    // keyText: the code the screen shows for the row, empty for a new row;
    // name: the text of its name field. True when the row was posted.
    bool save(db::Dataset& dataset, const QString& keyText, const QString& name);

    db::Dataset& query() const { return *query_; }
    const QString& message() const { return message_; }

private:
    db::Dataset* query_;
    QString table_, message_, keyColumn_, nameColumn_;
    Rows rows_;
};

} // namespace ui
