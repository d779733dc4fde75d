#pragma once

#include <QDate>
#include <QString>

namespace os {
struct DatabaseSettings;
}

namespace backup {

// The backup a scheduler makes every night (ostrel --backup PASTA): the
// same checked copy as the backup screen's, of the file or of the server's
// database, into folder under the day's name (Ostrel_AAAA-MM-DD.bkp, or
// .dump on a server), replacing that day's earlier copy only once the new
// one has passed its check. Returns the copy's path; throws db::Error
// saying what failed.
QString backupInto(const os::DatabaseSettings& settings, const QString& folder, const QDate& today);

} // namespace backup
