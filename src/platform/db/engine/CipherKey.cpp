#include "platform/db/engine/CipherKey.h"

#include <QFile>

#include <array>
#include <cstring>

// The low-level SHA-1 calls are the ones that run on the processor's SHA
// instructions without the per-call cost of OpenSSL 3's EVP layer.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace db::cipherKey {
namespace {

constexpr int Rounds = 64000; // SQLCipher 3's kdf_iter
constexpr int KeyBytes = 32;
constexpr int SaltBytes = 16;
constexpr int Digest = SHA_DIGEST_LENGTH;

// HMAC-SHA1 keyed with the password, its inner and outer pads hashed once.
class Hmac
{
public:
    explicit Hmac(const QByteArray& password)
    {
        std::array<unsigned char, SHA_CBLOCK> key{};
        if (password.size() > SHA_CBLOCK)
            SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), key.data());
        else
            std::memcpy(key.data(), password.constData(), size_t(password.size()));
        std::array<unsigned char, SHA_CBLOCK> pad{};
        for (size_t i = 0; i < pad.size(); ++i)
            pad[i] = key[i] ^ 0x36;
        SHA1_Init(&inner_);
        SHA1_Update(&inner_, pad.data(), pad.size());
        for (size_t i = 0; i < pad.size(); ++i)
            pad[i] = key[i] ^ 0x5c;
        SHA1_Init(&outer_);
        SHA1_Update(&outer_, pad.data(), pad.size());
        OPENSSL_cleanse(key.data(), key.size());
        OPENSSL_cleanse(pad.data(), pad.size());
    }
    ~Hmac()
    {
        OPENSSL_cleanse(&inner_, sizeof inner_);
        OPENSSL_cleanse(&outer_, sizeof outer_);
    }
    Hmac(const Hmac&) = delete;
    Hmac& operator=(const Hmac&) = delete;

    // out = HMAC(message), message of any length.
    void of(const unsigned char* message, size_t size, unsigned char* out) const
    {
        SHA_CTX c = inner_;
        SHA1_Update(&c, message, size);
        SHA1_Final(out, &c);
        c = outer_;
        SHA1_Update(&c, out, Digest);
        SHA1_Final(out, &c);
        OPENSSL_cleanse(&c, sizeof c);
    }

private:
    SHA_CTX inner_{};
    SHA_CTX outer_{};
};

// Block number of PBKDF2's output (from 1): the XOR of its rounds.
void block(const Hmac& hmac, const unsigned char* salt, unsigned number, unsigned char* out)
{
    std::array<unsigned char, SaltBytes + 4> first{};
    std::memcpy(first.data(), salt, SaltBytes);
    first[SaltBytes] = static_cast<unsigned char>(number >> 24);
    first[SaltBytes + 1] = static_cast<unsigned char>(number >> 16);
    first[SaltBytes + 2] = static_cast<unsigned char>(number >> 8);
    first[SaltBytes + 3] = static_cast<unsigned char>(number);
    std::array<unsigned char, Digest> u{};
    hmac.of(first.data(), first.size(), u.data());
    std::memcpy(out, u.data(), Digest);
    for (int round = 1; round < Rounds; ++round) {
        hmac.of(u.data(), u.size(), u.data());
        for (int i = 0; i < Digest; ++i)
            out[i] ^= u[size_t(i)];
    }
    OPENSSL_cleanse(u.data(), u.size());
}

} // namespace

void wipe(QByteArray& secret)
{
    if (!secret.isEmpty())
        OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    secret.clear();
}

QByteArray rawKeyText(const QString& path, const QByteArray& password, const QByteArray& cipherVersion)
{
    if (!cipherVersion.startsWith("3.") || password.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(SaltBytes);
    if (salt.size() != SaltBytes)
        return {};
    const auto* saltBytes = reinterpret_cast<const unsigned char*>(salt.constData());

    const Hmac hmac(password);
    std::array<unsigned char, 2 * Digest> key{};
    block(hmac, saltBytes, 1, key.data());
    block(hmac, saltBytes, 2, key.data() + Digest);

    static const char hex[] = "0123456789ABCDEF";
    QByteArray text(3 + 2 * KeyBytes, Qt::Uninitialized);
    text[0] = 'x';
    text[1] = '\'';
    for (int i = 0; i < KeyBytes; ++i) {
        text[2 + 2 * i] = hex[key[size_t(i)] >> 4];
        text[3 + 2 * i] = hex[key[size_t(i)] & 0xF];
    }
    text[2 + 2 * KeyBytes] = '\'';
    OPENSSL_cleanse(key.data(), key.size());
    return text;
}

} // namespace db::cipherKey
