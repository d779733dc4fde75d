/*
 * Replaces the WHERE line of an account level's query and runs the query again, passing the parent
 * account only to a condition that asks for it.
 */
#include "data/AccountLevels.h"

#include "platform/db/dataset/Dataset.h"

namespace data {

void relistAccounts(db::Dataset& level, const QString& condition, const db::Value& parent)
{
    level.close();
    level.setSqlLine(1, condition);
    // Drops the value left by an earlier condition; one without :Pai then runs with no parameter
    // and ignores parent.
    level.clearParams();
    if (condition.contains(QLatin1String(":Pai")))
        level.setParam(QStringLiteral("Pai"), parent);
    level.open();
}

} // namespace data
