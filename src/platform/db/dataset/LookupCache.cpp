/*
 * Turns lookup keys into a common text form and answers lookups by passing them to the list
 * dataset. No results are stored here, so each call reflects the list as it is now.
 */
#include "platform/db/dataset/LookupCache.h"

#include "platform/db/dataset/Dataset.h"

#include <cmath>

namespace db {

QString lookupKeyText(const Value& v)
{
    if (v.isText())
        return v.toText().trimmed();
    if (v.isReal()) {
        // A whole number inside 64 bits is the integer key it stands for;
        // anything else (fractions, huge values, NaN) keeps its own digits.
        const double d = v.toReal();
        // The bound is 2 to the 63rd, the first double too large for qint64, so the cast cannot
        // overflow. 7.0 gives "7".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9223372036854775808.0)
            return QString::number(qint64(d));
        // Seventeen digits keep any two different finite doubles apart as text.
        return QString::number(d, 'g', 17);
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

bool LookupCache::lists(const Value& key, const Dataset* list, const QString& keyName) const
{
    if (!list || !list->isActive() || key.isNull())
        return false;
    const Field* listKey = list->findField(keyName);
    return listKey && list->positionOfKey(*listKey, key) >= 0;
}

} // namespace db
