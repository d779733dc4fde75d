#pragma once

#include <QDateTime>
#include <QString>

class TTab;

// The end of the program's use of its database: closes the connection and,
// when the settings ask for it ([Backup] AoFechar=Sim in ostrel.ini), copies
// the closed file into the backup folder of the company record, keeping the
// last copies (Manter=N). A copy that cannot be made or checked is told to
// the operator.
void closeWithBackup(TTab& tab, const QString& iniPath, const QDateTime& now = QDateTime::currentDateTime());
