/*
 * Places the folder under the system's temporary path; QTemporaryDir makes XXXXXX unique.
 */
#include "support/TempDir.h"

#include <QDir>

TempDir::TempDir()
    : dir_(QDir::tempPath() + QStringLiteral("/ostrel teste ção-XXXXXX"))
{
}
