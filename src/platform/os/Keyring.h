#pragma once

#include <QString>

#include <optional>

namespace os {

// The desktop's keyring, through QtKeychain: the Secret Service on Linux
// (GNOME Keyring, KWallet), the Credential Manager on Windows. Secrets are
// kept under the service "Ostrel" and an account name of the caller's.
//
// Each call waits for the keyring's answer (it runs an event loop, so a
// QCoreApplication must exist). With no keyring reachable every call
// fails: nothing ever falls back to a plain file here, the caller decides.
// OSTREL_KEYRING=0 turns the keyring off (the tests do, so that they never
// write into the keyring of the desktop they run on).
namespace keyring {

bool enabled();
// The secret of account; nothing when there is none or no keyring.
std::optional<QString> read(const QString& account);
// Whether the keyring took the secret.
bool write(const QString& account, const QString& secret);
bool remove(const QString& account);

} // namespace keyring
} // namespace os
