#include "platform/db/LookupCache.h"

#include "platform/db/Dataset.h"

namespace db {

QString lookupKeyText(const Value& v)
{
    if (v.isText())
        return v.toText().trimmed();
    if (v.isReal()) {
        const double d = v.toReal();
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
    }
    return QString::number(v.toInt());
}

Value LookupCache::resultFor(const Value& key, const Dataset* list, const QString& keyName, const QString& resultName)
{
    if (!list || !list->isActive() || key.isNull())
        return {};
    const Field* listKey = list->findField(keyName);
    const Field* listResult = list->findField(resultName);
    if (!listKey || !listResult)
        return {};
    return list->lookup(*listKey, key, *listResult);
}

} // namespace db
