#pragma once

#include "platform/os/Settings.h"
#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

#include <functional>

// The shop's key: the password that opens its database and every backup of
// it. Its rules, without widgets: what a chosen password must be, the
// recovery sheet that writes it down, the change of it.
namespace shopkey {

constexpr int MinimumLength = 8;

// Why a password typed twice is refused (too short, the two differ);
// empty when it is taken.
QString passwordProblem(const QString& typed, const QString& again);
// A plain-language word on how hard the password is to guess.
QString strengthHint(const QString& password);

// The one page the operator keeps: the password, the shop, the file, the
// date, and that without it neither the database nor any backup opens.
struct RecoveryFacts
{
    QString password;
    QString shop;     // the company's name
    QString database; // the file, or the server's database
    QDate date = QDate::currentDate();
};
report::Document recoverySheet(const RecoveryFacts& facts);

// Gives the settings' database file the new password (db::changeFilePassword,
// atomic), then keeps it where the settings keep the key (only after the
// file has it). A database on a server is refused: its password belongs to
// the server's user. Throws db::Error with the operator's message.
void changePassword(os::DatabaseSettings& settings, const QString& newPassword);

// What the operator is told after a change.
QString changedText();
// Why a server's database keeps its password: it is the server user's, and
// its administrator changes it; nothing was changed.
QString serverPasswordText(const db::ServerSettings& server);

} // namespace shopkey
