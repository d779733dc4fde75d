#pragma once

#include <QString>

namespace db {

// Where the database file is and the password that opens it.
//
// Read from ostrel.ini beside the program ([Banco] Pasta=, Senha=), each
// overridden by the environment (OSTREL_DATA_DIR, OSTREL_DB_PASSWORD). The
// folder defaults to the program's own. The password is never logged or
// shown; the settings file that holds it is readable by its owner only.
struct DatabaseSettings
{
    static constexpr const char* FileName = "bd_Ostrel.mdb";

    QString folder;
    QString password;
    QString iniPath;

    QString databasePath() const;

    static DatabaseSettings load(const QString& programFolder);
    // A strong random password, stored in the settings file, for the first
    // database of an installation that has none configured.
    void storeNewPassword();
};

// One value of the program's settings file: the rest of the line after
// "key=" in [section]; fallback when the file, the section or the key is
// missing or the value is empty.
QString readSetting(const QString& iniPath, const QString& section, const QString& key, const QString& fallback = {});

} // namespace db
