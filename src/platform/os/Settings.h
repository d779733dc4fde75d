#pragma once

#include "platform/db/engine/ServerSettings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace os {

// Where the database file is and the password that opens it, or the
// server that holds the database.
//
// Read from ostrel.ini ([Banco] Pasta=, Senha=), each overridden by the
// environment (OSTREL_DATA_DIR, OSTREL_DB_PASSWORD). The password is never
// logged or shown; the settings file that holds it is readable by its owner
// only.
//
// Where ostrel.ini and the data live: beside the program, as a program run
// from its build folder or copied to a folder of its own has always kept
// them; but an installed program (its folder is the bin/ of a prefix that
// holds share/metainfo/InstalledMarker, as `cmake --install` and the
// packages lay it out) cannot write its own folder, so unless an ostrel.ini
// beside it says otherwise, both live in the user's data folder
// (QStandardPaths::AppDataLocation, ~/.local/share/Ostrel on Linux).
struct DatabaseSettings
{
    static constexpr const char* FileName = "bd_Ostrel.mdb";
    static constexpr const char* InstalledMarker = "org.ostrel.Ostrel.metainfo.xml";

    // Where the key of the file is kept on this computer ([Banco]
    // SenhaEm=Chaveiro or SenhaEm=Arquivo): in the desktop's keyring
    // (ostrel.ini then holds no password), or in ostrel.ini, readable by its
    // owner only. OSTREL_DB_PASSWORD overrides both.
    enum class KeyPlace { None, Keyring, File };

    QString folder;
    QString password;
    QString iniPath;
    // The settings file that keeps the key: iniPath, or with OSTREL_DATA_DIR
    // the ostrel.ini of that folder, so that a database made there carries
    // its settings with it.
    QString keyIniPath;
    KeyPlace keyPlace = KeyPlace::None;
    bool passwordFromEnvironment = false;
    db::ServerSettings server;
    // Opened only to read (the command line's printouts, beside a program
    // that has the file open).
    bool readOnly = false;
    // What the settings hold that the program could not use and set aside
    // (a Porta= that is no number), for the operator to be told.
    QStringList notices;

    QString databasePath() const;
    // The keyring's account of this database: its file, or its server.
    QString keyringAccount() const;

    static DatabaseSettings load(const QString& programFolder);
    // True for a program laid out by an installation (see above).
    static bool isInstalled(const QString& programFolder);
    // A strong random password, of letters and digits that cannot be
    // mistaken for each other when copied by hand.
    static QString generatePassword();
    // Keeps password as this database's key on this computer: in the
    // keyring when there is one, else in ostrel.ini (0600); the settings
    // file says which. Throws db::DatabaseError when it cannot be written.
    void storePassword(const QString& newPassword);
    // Takes a generated password and stores it (storePassword).
    void storeNewPassword();
    // Writes the server's [Banco] settings (Servidor, Porta, Nome, Usuario,
    // TLS) into ostrel.ini, and keeps its password (storePassword). Throws
    // db::DatabaseError when it cannot be written.
    void storeServer(const db::ServerSettings& newServer);
};

// One value of the program's settings file: the rest of the line after
// "key=" in [section]; fallback when the file, the section or the key is
// missing or the value is empty.
QString readSetting(const QString& iniPath, const QString& section, const QString& key, const QString& fallback = {});
// Sets key in [section] of the settings file (made when missing), every other
// line kept as it was; the file stays readable by its owner only, as it may
// hold the password. False when it could not be written (the file as before).
bool writeSetting(const QString& iniPath, const QString& section, const QString& key, const QString& value);

// The value of "key=" in [section] as written, an empty one included;
// nothing when the file, the section or the key is missing. For settings
// where an empty value means "none" rather than "the default".
std::optional<QString> writtenSetting(const QString& iniPath, const QString& section, const QString& key);

} // namespace os
