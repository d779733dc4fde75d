#pragma once

#include <QByteArray>
#include <QString>

namespace db::cipherKey {

// The key the engine (SQLCipher 3) derives from a password to open a file
// made with its default settings: PBKDF2-HMAC-SHA1 over the password and
// the salt the file begins with, 64 000 rounds, 32 bytes; given to
// sqlite3_key as the engine's raw-key text x'...'. The engine's own
// derivation (through OpenSSL 3's EVP calls, each round paying for their
// set-up) takes about 40 ms, the longest part of a start; this one hashes
// the HMAC's pads once and each round as a single compression: with the
// processor's SHA instructions where it has them, the state in registers
// and the two blocks interleaved on one thread (about 6 ms), else with
// OpenSSL's plain SHA-1 calls, the two blocks side by side on two threads
// (about 10 ms). The same key for the same file: the file opens as before
// in the sqlcipher shell with the password alone.
//
// Empty (the engine derives the key itself) when the engine is not
// SQLCipher 3 or the file has no salt to read. A file keyed with other
// settings does not open with it: the caller then gives the engine the
// password. The result is the password's equal: it is wiped after use and
// never kept.
//
// Portable asks for OpenSSL's calls whatever the processor (the same key;
// for the tests of both).
enum class Hashing { Fastest, Portable };
QByteArray rawKeyText(const QString& path, const QByteArray& password, const QByteArray& cipherVersion,
                      Hashing hashing = Hashing::Fastest);

// Overwrites a secret before its memory is given back.
void wipe(QByteArray& secret);

} // namespace db::cipherKey
