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
#include <openssl/evp.h>
#include <openssl/sha.h>

// The processor's SHA instructions called directly, on x86 with GCC or Clang.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define OSTREL_SHA_INSTRUCTIONS 1
#include <immintrin.h>
#endif

namespace db::cipherKey {
namespace {

constexpr int Rounds = 64000; // SQLCipher 3's kdf_iter
constexpr int KeyBytes = 32;
constexpr int SaltBytes = 16;
constexpr int Digest = SHA_DIGEST_LENGTH;

// The HMAC's key block: the password, or its hash when longer than a block.
std::array<unsigned char, SHA_CBLOCK> hmacKey(const QByteArray& password)
{
    std::array<unsigned char, SHA_CBLOCK> key{};
    if (password.size() > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), key.data());
    else
        std::memcpy(key.data(), password.constData(), size_t(password.size()));
    return key;
}

// HMAC-SHA1 keyed with the password, its inner and outer pads hashed once.
class Hmac
{
public:
    explicit Hmac(const QByteArray& password)
    {
        std::array<unsigned char, SHA_CBLOCK> key = hmacKey(password);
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

#ifdef OSTREL_SHA_INSTRUCTIONS
// Both blocks of the key with the processor's SHA instructions, each hash a
// compression whose state and message stay in registers from round to
// round, and the two blocks' rounds interleaved on one thread: the
// instructions of one run while those of the other wait for their results.
// The same key as block(), in about a third of its time on two threads.
namespace instructions {

#define OSTREL_SHA __attribute__((target("sha,sse4.1")))

bool available()
{
    return __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1");
}

// The state: abcd holds h0..h3 (h0 in the top lane), e holds h4 in its top
// lane. The message's sixteen words in four registers, its first word in
// the top lane of m0 (the words as SHA-1 reads them, big-endian).
OSTREL_SHA inline void compress(__m128i& abcd, __m128i& e, __m128i m0, __m128i m1, __m128i m2, __m128i m3)
{
    const __m128i abcdBefore = abcd;
    const __m128i eBefore = e;
    __m128i e0 = _mm_add_epi32(e, m0);
    __m128i e1 = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
    e1 = _mm_sha1nexte_epu32(e1, m1);
    e0 = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e1, 0);
    m0 = _mm_sha1msg1_epu32(m0, m1);
    e0 = _mm_sha1nexte_epu32(e0, m2);
    e1 = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
    m1 = _mm_sha1msg1_epu32(m1, m2);
    m0 = _mm_xor_si128(m0, m2);
    e1 = _mm_sha1nexte_epu32(e1, m3);
    e0 = abcd;
    m0 = _mm_sha1msg2_epu32(m0, m3);
    abcd = _mm_sha1rnds4_epu32(abcd, e1, 0);
    m2 = _mm_sha1msg1_epu32(m2, m3);
    m1 = _mm_xor_si128(m1, m3);
    // Four rounds: the next words of the schedule made as they are used.
#define OSTREL_SHA_ROUNDS(ea, eb, ma, mb, mc, md, f)                                                                  \
    ea = _mm_sha1nexte_epu32(ea, ma);                                                                                  \
    eb = abcd;                                                                                                         \
    mb = _mm_sha1msg2_epu32(mb, ma);                                                                                   \
    abcd = _mm_sha1rnds4_epu32(abcd, ea, f);                                                                           \
    md = _mm_sha1msg1_epu32(md, ma);                                                                                   \
    mc = _mm_xor_si128(mc, ma);
    OSTREL_SHA_ROUNDS(e0, e1, m0, m1, m2, m3, 0) // rounds 16 to 19
    OSTREL_SHA_ROUNDS(e1, e0, m1, m2, m3, m0, 1)
    OSTREL_SHA_ROUNDS(e0, e1, m2, m3, m0, m1, 1)
    OSTREL_SHA_ROUNDS(e1, e0, m3, m0, m1, m2, 1)
    OSTREL_SHA_ROUNDS(e0, e1, m0, m1, m2, m3, 1)
    OSTREL_SHA_ROUNDS(e1, e0, m1, m2, m3, m0, 1)
    OSTREL_SHA_ROUNDS(e0, e1, m2, m3, m0, m1, 2) // rounds 40 to 43
    OSTREL_SHA_ROUNDS(e1, e0, m3, m0, m1, m2, 2)
    OSTREL_SHA_ROUNDS(e0, e1, m0, m1, m2, m3, 2)
    OSTREL_SHA_ROUNDS(e1, e0, m1, m2, m3, m0, 2)
    OSTREL_SHA_ROUNDS(e0, e1, m2, m3, m0, m1, 2)
    OSTREL_SHA_ROUNDS(e1, e0, m3, m0, m1, m2, 3) // rounds 60 to 63
    OSTREL_SHA_ROUNDS(e0, e1, m0, m1, m2, m3, 3)
#undef OSTREL_SHA_ROUNDS
    e1 = _mm_sha1nexte_epu32(e1, m1); // rounds 68 to 71
    e0 = abcd;
    m2 = _mm_sha1msg2_epu32(m2, m1);
    abcd = _mm_sha1rnds4_epu32(abcd, e1, 3);
    m3 = _mm_xor_si128(m3, m1);
    e0 = _mm_sha1nexte_epu32(e0, m2); // rounds 72 to 75
    e1 = abcd;
    m3 = _mm_sha1msg2_epu32(m3, m2);
    abcd = _mm_sha1rnds4_epu32(abcd, e0, 3);
    e1 = _mm_sha1nexte_epu32(e1, m3); // rounds 76 to 79
    e0 = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e1, 3);
    e = _mm_sha1nexte_epu32(e0, eBefore);
    abcd = _mm_add_epi32(abcd, abcdBefore);
}

int bigEndian(const unsigned char* p)
{
    return int(unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | unsigned(p[3]));
}

OSTREL_SHA __m128i words(const unsigned char* p)
{
    return _mm_set_epi32(bigEndian(p), bigEndian(p + 4), bigEndian(p + 8), bigEndian(p + 12));
}

// The state after hashing the HMAC key's block XORed with a pad's byte.
OSTREL_SHA void padState(const std::array<unsigned char, SHA_CBLOCK>& key, unsigned char pad, __m128i& abcd, __m128i& e)
{
    abcd = _mm_set_epi32(0x67452301, int(0xEFCDAB89u), int(0x98BADCFEu), 0x10325476);
    e = _mm_set_epi32(int(0xC3D2E1F0u), 0, 0, 0);
    std::array<unsigned char, SHA_CBLOCK> block{};
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = key[i] ^ pad;
    compress(abcd, e, words(block.data()), words(block.data() + 16), words(block.data() + 32), words(block.data() + 48));
    OPENSSL_cleanse(block.data(), block.size());
}

// Blocks 1 and 2 of PBKDF2-HMAC-SHA1 into out (a digest's length each).
// Each round's message is the last round's digest (the salt and the block's
// number in the first), padded as SHA-1 pads a message of a pad's block and
// a digest: its fifth word in the top lane of the second register, then
// the padding bit; the third register zero; the length in the fourth.
OSTREL_SHA void bothBlocks(const std::array<unsigned char, SHA_CBLOCK>& key, const unsigned char* salt, unsigned char* out)
{
    __m128i innerAbcd, innerE, outerAbcd, outerE;
    padState(key, 0x36, innerAbcd, innerE);
    padState(key, 0x5c, outerAbcd, outerE);
    const __m128i zero = _mm_setzero_si128();
    const __m128i length = _mm_set_epi32(0, 0, 0, (SHA_CBLOCK + Digest) * 8);
    const __m128i topLane = _mm_set_epi32(-1, 0, 0, 0);
    const __m128i padding = _mm_set_epi32(0, int(0x80000000u), 0, 0);
    const auto fifthWord = [&](__m128i e) { return _mm_or_si128(_mm_and_si128(e, topLane), padding); };
    __m128i head[2] = {words(salt), words(salt)};
    __m128i tail[2] = {_mm_set_epi32(1, int(0x80000000u), 0, 0), _mm_set_epi32(2, int(0x80000000u), 0, 0)};
    __m128i sumAbcd[2] = {zero, zero};
    __m128i sumE[2] = {zero, zero};
    for (int round = 0; round < Rounds; ++round) {
        __m128i a1 = innerAbcd, e1 = innerE, a2 = innerAbcd, e2 = innerE;
        compress(a1, e1, head[0], tail[0], zero, length);
        compress(a2, e2, head[1], tail[1], zero, length);
        head[0] = outerAbcd;
        tail[0] = outerE;
        head[1] = outerAbcd;
        tail[1] = outerE;
        compress(head[0], tail[0], a1, fifthWord(e1), zero, length);
        compress(head[1], tail[1], a2, fifthWord(e2), zero, length);
        for (size_t b = 0; b < 2; ++b) {
            sumAbcd[b] = _mm_xor_si128(sumAbcd[b], head[b]);
            sumE[b] = _mm_xor_si128(sumE[b], tail[b]);
            tail[b] = fifthWord(tail[b]);
        }
    }
    for (size_t b = 0; b < 2; ++b) {
        const unsigned w[] = {unsigned(_mm_extract_epi32(sumAbcd[b], 3)), unsigned(_mm_extract_epi32(sumAbcd[b], 2)),
                              unsigned(_mm_extract_epi32(sumAbcd[b], 1)), unsigned(_mm_extract_epi32(sumAbcd[b], 0)),
                              unsigned(_mm_extract_epi32(sumE[b], 3))};
        for (size_t i = 0; i < 5; ++i)
            for (size_t k = 0; k < 4; ++k)
                out[b * Digest + 4 * i + k] = static_cast<unsigned char>(w[i] >> (24 - 8 * k));
    }
}

#undef OSTREL_SHA

} // namespace instructions
#endif

// What the engine fetches from the cipher library to read a page: the
// page cipher and the digest of its HMAC and key derivation.
void setUpCipherLibrary()
{
    EVP_CIPHER_free(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
    EVP_MD_free(EVP_MD_fetch(nullptr, "SHA1", nullptr));
}

// Both blocks with OpenSSL's SHA-1, the second on a thread of its own.
void bothBlocksPortably(const QByteArray& password, const unsigned char* salt, unsigned char* out)
{
    // The key's two blocks do not depend on each other: the second is
    // derived on a thread of its own meanwhile, which halves the wait.
    const Hmac hmac(password);
    std::thread second;
    try {
        second = std::thread([&] { block(hmac, salt, 2, out + Digest); });
    } catch (const std::system_error&) {
    }
    block(hmac, salt, 1, out);
    if (second.joinable())
        second.join();
    else
        block(hmac, salt, 2, out + Digest);
}

} // namespace

void wipe(QByteArray& secret)
{
    if (!secret.isEmpty())
        OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    secret.clear();
}

QByteArray rawKeyText(const QString& path, const QByteArray& password, const QByteArray& cipherVersion, Hashing hashing)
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

    std::array<unsigned char, 2 * Digest> key{};
#ifdef OSTREL_SHA_INSTRUCTIONS
    if (hashing == Hashing::Fastest && instructions::available()) {
        // Meanwhile the engine's cipher library sets itself up (its first
        // use loads its providers and their tables, a good part of the
        // first read of the file), on the thread the portable hashing
        // would have taken for the second block.
        std::thread setUp;
        try {
            setUp = std::thread(setUpCipherLibrary);
        } catch (const std::system_error&) {
        }
        std::array<unsigned char, SHA_CBLOCK> hmac = hmacKey(password);
        instructions::bothBlocks(hmac, saltBytes, key.data());
        OPENSSL_cleanse(hmac.data(), hmac.size());
        if (setUp.joinable())
            setUp.join();
    } else
#endif
        bothBlocksPortably(password, saltBytes, key.data());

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
