#pragma once

#include "platform/db/values/Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {

class Statement;

// What a dataset reads (a table with its columns, filter, master link and
// index order, or a query's lines) and its parameters, and the SQL of its
// reads and writes. It only writes text and binds values: the dataset runs
// the statements.
class StatementBuilder
{
public:
    // The rows read: a table or a query.
    void setTable(const QString& table);
    const QString& table() const { return table_; }
    bool isTable() const { return !table_.isEmpty(); }
    void setColumns(const QStringList& columns) { columns_ = columns; }
    void setIndexFieldNames(const QString& names) { indexFieldNames_ = names; }
    const QString& indexFieldNames() const { return indexFieldNames_; }
    void setFilter(const QString& filter) { filter_ = filter; }
    const QString& filter() const { return filter_; }
    bool hasFilter() const { return !filter_.trimmed().isEmpty(); }
    // The detail columns of a master link, bound to the master's values.
    void setDetailFields(const QStringList& fields) { detailFields_ = fields; }
    const QStringList& detailFields() const { return detailFields_; }
    // The parameters bound to the master's values instead, by position.
    void setMasterParams(const QStringList& names);
    bool hasMasterParams() const { return !masterParams_.isEmpty(); }
    void setSqlLines(const QStringList& lines);
    void setSqlLine(int index, const QString& line);
    const QStringList& sqlLines() const { return sql_; }
    bool isEmpty() const { return table_.isEmpty() && sql_.join(QString()).trimmed().isEmpty(); }

    void setParam(const QString& name, const Value& value) { params_.insert(name.toLower(), value); }
    void clearParams() { params_.clear(); }

    // The statement that reads the rows; on a table, with a further
    // condition (the keys of rows read again) and in the index order.
    QString select(const QString& extraCondition = {}) const;
    // On a table, the same rows in the order they are stored, and the keys
    // alone of those rows in the index order: a list in name order over a
    // million rows reads its order from the name index (no row is visited)
    // and its rows page after page, instead of visiting the rows in the
    // index's order at random.
    QString selectInStoredOrder() const;
    QString selectKeysInOrder(const QString& keyColumn) const;
    // The condition "key IN (:__rowkey0, ...)" for count keys.
    static QString keyIn(const QString& keyColumn, int count);
    // Binds the parameters of a statement from select(): the program's
    // named parameters, the master's values and the keys of keyIn().
    void bind(Statement& stmt, const QList<Value>& master, const QList<Value>& keys = {}) const;

    // A column whose stored value an update or a delete checks against the
    // value the dataset read, so that a row another terminal changed since
    // is not overwritten (the write then changes no row). Texts compare
    // exactly, character for character, not in the case-blind order of the columns.
    struct ReadValue
    {
        QString column;
        bool text = false;
        bool operator==(const ReadValue&) const = default;
    };

    // Writes, with positional parameters ?1, ?2 ... in the columns' order,
    // then the key, then the values read of the checked columns.
    static QString insert(const QString& table, const QStringList& columns);
    static QString update(const QString& table, const QStringList& columns, const QString& keyColumn,
                          const QList<ReadValue>& checked = {});
    static QString remove(const QString& table, const QString& keyColumn, const QList<ReadValue>& checked = {});
    // Whether the row with :__key still meets the table's filter.
    QString filterCheck(const QString& keyColumn) const;
    // Binds a statement from filterCheck().
    void bindFilterCheck(Statement& stmt, const Value& key) const;
    // Whether the filter names this column.
    bool filterNames(const QString& column) const;

private:
    // "AND column holds ?n" for each checked column, from parameter first on.
    static QString unchanged(const QList<ReadValue>& checked, int first);
    QString columnList() const;
    QString tableSelect(const QString& columns, const QString& extraCondition, bool storedOrder) const;

    QString table_;
    QStringList columns_;
    QString indexFieldNames_;
    QString filter_;
    QStringList detailFields_;
    QStringList masterParams_; // lower-case names
    QStringList sql_;
    QHash<QString, Value> params_; // lower-case names
};

} // namespace db
