#include "platform/ui/DuplicateNameCheck.h"

#include "platform/db/Dataset.h"
#include "platform/ui/Messages.h"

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
    // The query is built anew on every save, from what the screen shows.
    QString condition;
    query_->close();
    query_->clearParams();
    if (rows_ == Rows::OtherRows) {
        const QString key = keyText.trimmed();
        if (key.isEmpty()) {
            condition = QStringLiteral(" WHERE %1 > 0").arg(quoted(keyColumn_));
        } else {
            bool isNumber = false;
            const qint64 number = key.toLongLong(&isNumber);
            condition = QStringLiteral(" WHERE %1 <> :Cod").arg(quoted(keyColumn_));
            query_->setParam(QStringLiteral("Cod"), isNumber ? db::Value(number) : db::Value(key));
        }
    }
    query_->setSql(QStringLiteral("SELECT * FROM %1%2 ORDER BY %3").arg(quoted(table_), condition, quoted(nameColumn_)));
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
