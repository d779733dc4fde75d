#pragma once

#include <QString>
#include <QTextStream>

#include <optional>

// Passwords typed on the terminal the program was started from: read from
// the controlling terminal (/dev/tty), never from a pipe or a file, with
// the echo off, so that nothing of them is shown or kept in a script.
namespace terminal {

// Whether there is a terminal to ask on.
bool available();
// The line typed after prompt, echo off; nothing without a terminal (or at
// its end).
std::optional<QString> readSecret(const QString& prompt);

// A new password typed twice ("Senha nova:", "Repita a senha nova:"),
// refused and asked again while too short or the two differ (three tries);
// nothing when there is no terminal or the operator gave up. The refusals
// go to err.
std::optional<QString> readNewPassword(QTextStream& err);

} // namespace terminal
