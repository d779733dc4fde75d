#include "platform/db/engine/CipherKey.h"

#include <QFile>

#include <array>
#include <cstring>
#include <system_error>
#include <thread>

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

    // The HMAC of a message of one digest's length, in place: block holds
    // the message in its first bytes and the padding of a message that long
    // after a pad's block (padded()), as does outerBlock; each hash is then
    // one compression, with none of SHA1_Update's and SHA1_Final's
    // bookkeeping per round. c is the caller's, wiped once at the end.
    void ofDigest(unsigned char* block, unsigned char* outerBlock, SHA_CTX& c) const
    {
        c = inner_;
        SHA1_Transform(&c, block);
        stateInto(c, outerBlock);
        c = outer_;
        SHA1_Transform(&c, outerBlock);
        stateInto(c, block);
    }

    // A block whose first digest's length of bytes is left for the message,
    // padded as SHA-1 pads a message of a pad's block and a digest.
    static std::array<unsigned char, SHA_CBLOCK> padded()
    {
        std::array<unsigned char, SHA_CBLOCK> block{};
        block[Digest] = 0x80;
        constexpr unsigned bits = (SHA_CBLOCK + Digest) * 8;
        block[SHA_CBLOCK - 2] = static_cast<unsigned char>(bits >> 8);
        block[SHA_CBLOCK - 1] = static_cast<unsigned char>(bits);
        return block;
    }

private:
    // The hash's state as its digest (big-endian words).
    static void stateInto(const SHA_CTX& c, unsigned char* out)
    {
        const SHA_LONG words[] = {c.h0, c.h1, c.h2, c.h3, c.h4};
        for (int w = 0; w < 5; ++w)
            for (int b = 0; b < 4; ++b)
                out[4 * w + b] = static_cast<unsigned char>(words[w] >> (24 - 8 * b));
    }

    SHA_CTX inner_{};
    SHA_CTX outer_{};
};

// Block number of PBKDF2's output (from 1): the XOR of its rounds. The
// first round's message (the salt and the block's number) is a digest's
// length too.
static_assert(SaltBytes + 4 == Digest);
void block(const Hmac& hmac, const unsigned char* salt, unsigned number, unsigned char* out)
{
    std::array<unsigned char, SHA_CBLOCK> u = Hmac::padded();
    std::memcpy(u.data(), salt, SaltBytes);
    u[SaltBytes] = static_cast<unsigned char>(number >> 24);
    u[SaltBytes + 1] = static_cast<unsigned char>(number >> 16);
    u[SaltBytes + 2] = static_cast<unsigned char>(number >> 8);
    u[SaltBytes + 3] = static_cast<unsigned char>(number);
    std::array<unsigned char, SHA_CBLOCK> outer = Hmac::padded();
    SHA_CTX c{};
    hmac.ofDigest(u.data(), outer.data(), c);
    std::memcpy(out, u.data(), Digest);
    for (int round = 1; round < Rounds; ++round) {
        hmac.ofDigest(u.data(), outer.data(), c);
        for (int i = 0; i < Digest; ++i)
            out[i] ^= u[size_t(i)];
    }
    OPENSSL_cleanse(u.data(), u.size());
    OPENSSL_cleanse(outer.data(), outer.size());
    OPENSSL_cleanse(&c, sizeof c);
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

    // The key's two blocks do not depend on each other: the second is
    // derived on a thread of its own meanwhile, which halves the wait.
    const Hmac hmac(password);
    std::array<unsigned char, 2 * Digest> key{};
    std::thread second;
    try {
        second = std::thread([&] { block(hmac, saltBytes, 2, key.data() + Digest); });
    } catch (const std::system_error&) {
    }
    block(hmac, saltBytes, 1, key.data());
    if (second.joinable())
        second.join();
    else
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
