#include "platform/ui/DuplicateNameCheck.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/ui/Messages.h"

#include <QStringList>

namespace ui {
namespace {

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

DuplicateNameCheck::DuplicateNameCheck(db::Connection* connection, const QString& table, const QString& message,
                                       Rows rows, QObject* parent, const QString& keyColumn, const QString& nameColumn)
    : QObject(parent)
    , query_(new db::Dataset(connection, this, QStringLiteral("Qry") + table))
    , table_(table)
    , message_(message)
    , keyColumn_(keyColumn)
    , nameColumn_(nameColumn)
    , rows_(rows)
{
    query_->setReadOnly(true);
}

bool DuplicateNameCheck::save(db::Dataset& dataset, const QString& keyText, const QString& name)
{
    // The query is built anew on every save, from what the screen shows,
    // and asks for the rows of that name only: the database's '=' on the
    // name column compares as the program does (case does not count,
    // accents do) and its index over the name answers, however long the
    // table. The code and the name are bound, never written into the SQL.
    QStringList conditions;
    query_->close();
    query_->clearParams();
    if (rows_ == Rows::OtherRows) {
        const QString key = keyText.trimmed();
        if (key.isEmpty()) {
            conditions << QStringLiteral("%1 > 0").arg(quoted(keyColumn_));
        } else {
            bool isNumber = false;
            const qint64 number = key.toLongLong(&isNumber);
            conditions << QStringLiteral("%1 <> :Cod").arg(quoted(keyColumn_));
            query_->setParam(QStringLiteral("Cod"), isNumber ? db::Value(number) : db::Value(key));
        }
    }
    conditions << QStringLiteral("%1 = :Nome").arg(quoted(nameColumn_));
    query_->setParam(QStringLiteral("Nome"), db::Value(name));
    query_->setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                       .arg(quoted(table_), conditions.join(QStringLiteral(" AND ")), quoted(nameColumn_)));
    query_->open();

    if (query_->locate(nameColumn_, db::Value(name), {.caseInsensitive = true, .partialKey = false})) {
        messages().information(message_);
        return false;
    }
    dataset.post();
    query_->close();
    return true;
}

} // namespace ui
