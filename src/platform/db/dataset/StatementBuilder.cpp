/*
 * Writes the SQL of a dataset's reads and writes and binds the values of the reads. A non-empty
 * table_ decides that a read is composed by tableSelect() from columns, filter, master link and
 * order; otherwise the query's lines are used as they stand. The reads carry named parameters,
 * which bind() and bindFilterCheck() look up by name, so their texts and the names tested there
 * must change together. The writes are static, use numbered parameters and depend on no state of
 * the object.
 */
#include "platform/db/dataset/StatementBuilder.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/engine/SqlText.h"

namespace db {

using sql::quoted;

void StatementBuilder::setTable(const QString& table)
{
    // A table and a query exclude each other, so setting one clears the other.
    table_ = table;
    sql_.clear();
}

void StatementBuilder::setSqlLines(const QStringList& lines)
{
    sql_ = lines;
    table_.clear();
}

void StatementBuilder::setSqlLine(int index, const QString& line)
{
    // Missing lines are filled with empty ones: index 3 on a list of one line appends three. The
    // index counts from 0 and must not be negative.
    while (sql_.size() <= index)
        sql_.append(QString());
    sql_[index] = line;
}

QString StatementBuilder::select(const QString& extraCondition) const
{
    // A query's text is returned whole: extraCondition, the filter, the detail fields and the
    // index order have no effect on it.
    if (table_.isEmpty())
        return sql_.join(QLatin1Char('\n'));
    return tableSelect(columnList(), extraCondition, false);
}

QString StatementBuilder::selectInStoredOrder() const
{
    return table_.isEmpty() ? select() : tableSelect(columnList(), {}, true);
}

QString StatementBuilder::columnList() const
{
    if (columns_.isEmpty())
        return QStringLiteral("*");
    QStringList list;
    for (const QString& c : columns_)
        list.append(quoted(c));
    return list.join(QStringLiteral(", "));
}

QString StatementBuilder::selectKeysInOrder(const QString& keyColumn) const
{
    // The conditions are those of selectInStoredOrder(), so both statements pick the same rows and
    // take the same parameters from bind(). Needs a table.
    return tableSelect(quoted(keyColumn), {}, false);
}

QString StatementBuilder::tableSelect(const QString& columns, const QString& extraCondition, bool storedOrder) const
{
    QStringList conditions;
    // The parentheses keep an OR inside the filter from combining with the conditions joined after
    // it by AND.
    if (hasFilter())
        conditions.append(QLatin1Char('(') + sql::translateFilter(filter_) + QLatin1Char(')'));
    // The number in the name is the field's position, by which bind() picks the master's value.
    for (int i = 0; i < detailFields_.size(); ++i)
        conditions.append(QStringLiteral("%1 = :__master%2").arg(quoted(detailFields_[i])).arg(i));
    // Joined without parentheses, so a caller's condition with an OR must bring its own.
    if (!extraCondition.isEmpty())
        conditions.append(extraCondition);

    QString text = QStringLiteral("SELECT %1 FROM %2").arg(columns, quoted(table_));
    if (!conditions.isEmpty())
        text += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    const QStringList order = sql::splitNames(indexFieldNames_);
    // With no index fields the rows come in rowid order even when stored order was not asked for.
    if (!order.isEmpty() && !storedOrder) {
        QStringList list;
        for (const QString& o : order)
            list.append(quoted(o));
        text += QStringLiteral(" ORDER BY ") + list.join(QStringLiteral(", "));
    } else {
        text += QStringLiteral(" ORDER BY rowid"); // stored order
    }
    return text;
}

QString StatementBuilder::keyIn(const QString& keyColumn, int count)
{
    // Built at every reading of rows by key (an action reads again the
    // rows it wrote): numbers appended rather than arg()'d.
    QString text = quoted(keyColumn) + QStringLiteral(" IN (");
    // 14 characters a key: two for the separator, nine for :__rowkey and three for the digits,
    // enough up to key 999; the last 1 is the closing parenthesis.
    text.reserve(text.size() + count * 14 + 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += QStringLiteral(":__rowkey");
        text += QString::number(i);
    }
    text += QLatin1Char(')');
    return text;
}

void StatementBuilder::bind(Statement& stmt, const QList<Value>& master, const QList<Value>& keys) const
{
    for (int i = 1; i <= stmt.parameterCount(); ++i) {
        const QString name = stmt.parameterName(i);
        // Names arrive here without their colon, and both prefixes are 8 characters long:
        // __rowkey12 gives keys[12]. A position past the end of the list binds a default Value.
        if (name.startsWith(QLatin1String("__rowkey")))
            stmt.bind(i, keys.value(name.mid(8).toInt()));
        else if (name.startsWith(QLatin1String("__master")))
            stmt.bind(i, master.value(name.mid(8).toInt()));
        else if (const auto masterParam = masterParams_.indexOf(name.toLower()); masterParam >= 0)
            stmt.bind(i, master.value(masterParam));
        else
            stmt.bind(i, params_.value(name.toLower()));
    }
}

void StatementBuilder::setMasterParams(const QStringList& names)
{
    masterParams_.clear();
    // Lower-cased because bind() searches with the lower-case name; the order must be that of the
    // master's values.
    for (const QString& name : names)
        masterParams_.append(name.toLower());
}

QString StatementBuilder::insert(const QString& table, const QStringList& columns)
{
    // An empty column list with an empty VALUES list is not valid SQL in SQLite or PostgreSQL,
    // hence this form.
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table));
    QStringList names, marks;
    for (int i = 0; i < columns.size(); ++i) {
        names.append(quoted(columns[i]));
        marks.append(QStringLiteral("?%1").arg(i + 1));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

QString StatementBuilder::update(const QString& table, const QStringList& columns, const QString& keyColumn,
                                 const QList<ReadValue>& checked)
{
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i)
        sets.append(QStringLiteral("%1 = ?%2").arg(quoted(columns[i])).arg(i + 1));
    // With two columns the sets take ?1 and ?2, the key ?3 and the checked values start at ?4. The
    // column list must not be empty. A column may be both set and checked, as WHERE sees the value
    // from before the update.
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
               .arg(quoted(table), sets.join(QStringLiteral(", ")), quoted(keyColumn))
               .arg(columns.size() + 1)
           + unchanged(checked, int(columns.size()) + 2);
}

QString StatementBuilder::remove(const QString& table, const QString& keyColumn, const QList<ReadValue>& checked)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(quoted(table), quoted(keyColumn)) + unchanged(checked, 2);
}

QString StatementBuilder::unchanged(const QList<ReadValue>& checked, int first)
{
    // Null-safe equality written out, the same text on every engine (the
    // file's engine is older than IS NOT DISTINCT FROM). ucs_basic is
    // code-point order, exact equality, under PostgreSQL's name for it,
    // registered under that name on the file.
    QString text;
    for (int i = 0; i < checked.size(); ++i) {
        const QString column = quoted(checked[i].column);
        const int n = first + i;
        // In SQL NULL = NULL is not true, so without the second half a value read as null would
        // never match. ?n stands twice but is one parameter, bound once.
        text += QStringLiteral(" AND (%1 = ?%2%3 OR (%1 IS NULL AND ?%2 IS NULL))")
                    .arg(column)
                    .arg(n)
                    .arg(checked[i].text ? QStringLiteral(" COLLATE ucs_basic") : QString());
    }
    return text;
}

QString StatementBuilder::filterCheck(const QString& keyColumn) const
{
    // Needs a non-empty filter, since AND () is not valid SQL; hasFilter() tells.
    return QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :__key AND (%3)")
        .arg(quoted(table_), quoted(keyColumn), sql::translateFilter(filter_));
}

void StatementBuilder::bindFilterCheck(Statement& stmt, const Value& key) const
{
    for (int i = 1; i <= stmt.parameterCount(); ++i) {
        const QString name = stmt.parameterName(i);
        // The filter's own parameters come from those set by setParam(); one that was not set gets
        // a default Value.
        stmt.bind(i, name == QLatin1String("__key") ? key : params_.value(name.toLower()));
    }
}

bool StatementBuilder::filterNames(const QString& column) const
{
    return sql::namesColumn(filter_, column);
}

} // namespace db
