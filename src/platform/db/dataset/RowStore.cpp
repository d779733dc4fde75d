/*
 * Puts texts into a column's shared character buffer and moves an integer column to 64-bit cells.
 * Both text writers get space through grow(), add the characters a cell gives up to unused, and
 * call pack() once the waste is large. Between calls, chars.size() less unused equals the sum of
 * the cells' lengths, and pack() sizes its new buffer by that.
 */
#include "platform/db/dataset/RowStore.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace db {

void RowStore::setTextUtf8(int row, int column, const char* text, int length)
{
    Column& c = columns_[size_t(column)];
    const auto r = size_t(row);
    c.nulls[r] = false;
    const size_t old = c.texts[r].length;
    // UTF-8 takes at least as many bytes as UTF-16 takes units.
    const quint32 start = c.grow(size_t(length));
    char16_t* out = c.chars.data() + start;
    // ASCII and two-byte sequences (the accented letters of Portuguese)
    // are decoded here; anything else, well-formed or not, the whole text
    // by Qt's decoder.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t written = 0;
    int i = 0;
    while (i < length) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            out[written++] = char16_t(b);
            ++i;
        } else if (b >= 0xC2 && b < 0xE0 && i + 1 < length && (bytes[i + 1] & 0xC0) == 0x80) {
            // For example C3 A3 gives (3 << 6) | 23 hex = E3, the letter ã.
            out[written++] = char16_t(((b & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            i += 2;
        } else {
            break;
        }
    }
    if (i < length) {
        // A leading byte order mark is dropped, as fromUtf8 drops it.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoding starts again from the first byte and overwrites what the loop wrote.
        const QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(text, length));
        written = size_t(reinterpret_cast<const char16_t*>(end) - out);
    }
    c.chars.resize(start + written);
    c.unused += old;
    c.texts[r] = {start, quint32(written)};
    if (c.unused > c.chars.size() / 2 && c.unused > 4096)
        c.pack();
}

void RowStore::Column::widen()
{
    ints.assign(narrow.begin(), narrow.end());
    // The swap frees the 32-bit buffer, which clear() would keep allocated.
    std::vector<qint32>().swap(narrow);
    wide = true;
}

void RowStore::Column::writeText(size_t row, QStringView text)
{
    TextPlace& place = texts[row];
    const auto length = size_t(text.size());
    if (length <= place.length) {
        std::copy(text.utf16(), text.utf16() + length, chars.data() + place.start);
        // Writing 4 characters over 10 adds 6 to unused; a later text of 10 no longer fits here
        // and goes to the end.
        unused += place.length - length;
        place.length = quint32(length);
    } else {
        const size_t old = place.length;
        const quint32 start = grow(length);
        std::copy(text.utf16(), text.utf16() + length, chars.data() + start);
        texts[row] = {start, quint32(length)}; // grow() may have packed: place is read again
        unused += old;
    }
    if (unused > chars.size() / 2 && unused > 4096)
        pack();
}

quint32 RowStore::Column::grow(size_t length)
{
    constexpr size_t limit = std::numeric_limits<quint32>::max();
    // Places are 32-bit, so the buffer's end must fit too; packing may make enough room before
    // giving up.
    if (chars.size() + length > limit) {
        pack();
        if (chars.size() + length > limit)
            throw std::length_error("text column past 4 G characters");
    }
    const size_t start = chars.size();
    chars.resize(start + length);
    return quint32(start);
}

void RowStore::Column::pack()
{
    std::vector<char16_t> packed;
    packed.reserve(chars.size() - unused);
    for (TextPlace& t : texts) {
        const auto start = quint32(packed.size());
        packed.insert(packed.end(), chars.begin() + t.start, chars.begin() + t.start + t.length);
        t.start = start;
    }
    chars = std::move(packed);
    unused = 0;
}

} // namespace db
