#pragma once

#include "platform/db/values/Value.h"

#include <QString>

namespace db {
class Dataset;
}

namespace data {

// Lists one level of the chart of accounts again under another condition:
// line 1 of the level's SQL is its WHERE, and a condition naming :Pai (the
// account of the level above) takes parent for it.
void relistAccounts(db::Dataset& level, const QString& condition, const db::Value& parent = {});

} // namespace data
