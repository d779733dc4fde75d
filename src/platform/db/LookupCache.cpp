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
    if (generation_ != list->generation() || source_ != list)
        fill(*list, keyName, resultName);
    return results_.value(lookupKeyText(key));
}

void LookupCache::fill(const Dataset& list, const QString& keyName, const QString& resultName)
{
    results_.clear();
    const Field* listKey = list.findField(keyName);
    const Field* listResult = list.findField(resultName);
    if (listKey && listResult) {
        for (int p = 0; p < list.recordCount(); ++p) {
            list.atPosition(p, [&] {
                const QString keyText = lookupKeyText(listKey->value());
                if (!results_.contains(keyText))
                    results_.insert(keyText, listResult->value());
            });
        }
    }
    generation_ = list.generation();
    source_ = &list;
}

} // namespace db
