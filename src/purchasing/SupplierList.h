#pragma once

#include "platform/db/dataset/Dataset.h"

#include <QString>

class QObject;

namespace db {
class Connection;
}

// The suppliers a purchase or a product may name: the creditors marked as
// suppliers, by name, read-only.
inline db::Dataset* openSupplierList(db::Connection* connection, QObject* owner, const QString& name)
{
    auto* suppliers = new db::Dataset(connection, owner, name);
    suppliers->setTableName(QStringLiteral("Cedente"));
    suppliers->setFilter(QStringLiteral("Fornecedor = True"));
    suppliers->setIndexFieldNames(QStringLiteral("Nome"));
    suppliers->setReadOnly(true);
    return suppliers;
}
