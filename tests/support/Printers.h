#pragma once

#include "platform/db/values/Money.h"

#include <QDateTime>
#include <QString>

#include <ostream>

// How GoogleTest prints the program's values in a failure message.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QDateTime& value, std::ostream* out);

namespace db {
void PrintTo(const Money& value, std::ostream* out);
} // namespace db
