#pragma once

#include <QStringView>

namespace db {

// The Portuguese text order of the program, case-insensitive:
// letters compare first without case and accents, then accents break ties,
// so "água" sorts with "Agua" before "Banana". Case never counts, so
// "JOSÉ" and "José" are equal, but "José" and "Jose" are not.
//
// The same order runs inside the database (as its PTBR collation) and in
// the datasets (locate, sort, "at or after" positioning), so that both agree.
int compareText(QStringView a, QStringView b);
int compareTextUtf8(const char* a, int lengthA, const char* b, int lengthB);

// Equality as the database's '=' sees it: case does not count, accents do.
inline bool sameText(QStringView a, QStringView b) { return compareText(a, b) == 0; }

// True when text begins with prefix under the same rule (for partial locate).
bool startsWithText(QStringView text, QStringView prefix);

// SQL LIKE with '%' and '_' and an optional escape character, on UTF-8,
// case-insensitive and accent-sensitive: "ma%" finds "Maçã" and "MARIA",
// "%ã%" finds "SÃO".
bool likeUtf8(const char* pattern, int patternLength, const char* text, int textLength, char32_t escape = 0);

} // namespace db
