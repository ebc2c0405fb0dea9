/*
 * Folds case for ASCII letters only, through a 256-entry table built at compile time. On that rule
 * it builds byte and UTF-16 comparisons, a case-folding substring search and ampersand mnemonic
 * handling. Conversion between code page 1252 and QString uses per-thread stateless converters.
 */
#include "platform/Text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace Platform {

namespace {

// Built at compile time from asciiUpper: the 26 entries for a to z change, and the other 230 bytes
// map to themselves.
constexpr std::array<unsigned char, 256> makeUpperTable()
{
    std::array<unsigned char, 256> table {};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(asciiUpper(char(i)));
    return table;
}

constexpr auto UpperTable = makeUpperTable();

inline unsigned char up(char c)
{
    // The cast to unsigned char makes bytes above 0x7F index 128 to 255 instead of a negative
    // position.
    return UpperTable[static_cast<unsigned char>(c)];
}

} // namespace

QByteArray asciiUpper(QByteArrayView text)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), result.begin(), [](char c) { return char(up(c)); });
    return result;
}

QString asciiUpper(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), result.begin(), [](QChar c) {
        // Characters above 0x7F are kept whole. Narrowing U+0161 to char would give 0x61, 'a', and
        // wrongly fold it to 'A'.
        return c.unicode() > 0x7F ? c : QChar(asciiUpper(char(c.unicode())));
    });
    return result;
}

bool equalsIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // The same guard applies here, so a non-ASCII character only ever equals itself.
        if (x > 0x7F || y > 0x7F || asciiUpper(char(x)) != asciiUpper(char(y)))
            return false;
    }
    return true;
}

bool equalsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b)
{
    // The lengths are compared first, so views of different sizes are never equal.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return up(x) == up(y); });
}

bool containsIgnoringAsciiCase(QByteArrayView haystack, QByteArrayView needle)
{
    const qsizetype n = needle.size();
    // An empty needle, or one longer than the haystack, gives false.
    if (n == 0 || n > haystack.size())
        return false;
    // last is the final position where the needle still fits. Example: a haystack of 10 and a
    // needle of 3 put last at index 7.
    const char *const last = haystack.data() + (haystack.size() - n);
    const unsigned char first = up(needle[0]);
    // lower comes from the upper-cased first byte. For a non-letter, lower equals upper, and only
    // one cursor is used.
    const char lower = char(first >= 'A' && first <= 'Z' ? first + ('a' - 'A') : first);
    const char upper = char(first);
    // Jump between the candidates for the first byte with memchr, the common fast path;
    // each of the two cursors moves only forward, so the scan stays linear.
    const char *nextUpper = haystack.data();
    const char *nextLower = lower == upper ? nullptr : haystack.data();
    auto advance = [last](const char *from, char c) -> const char * {
        // memchr searches from from up to and including last. A cursor past last has no further
        // candidates.
        return from > last ? nullptr : static_cast<const char *>(std::memchr(from, c, size_t(last - from) + 1));
    };
    nextUpper = advance(nextUpper, upper);
    if (nextLower)
        nextLower = advance(nextLower, lower);
    while (nextUpper || nextLower) {
        // The earlier of the two candidates is tried first, so start positions are tested in
        // order.
        const char *p = !nextUpper ? nextLower : (!nextLower ? nextUpper : std::min(nextUpper, nextLower));
        // Comparison starts at 1, because memchr already matched the first byte.
        qsizetype i = 1;
        while (i < n && up(p[i]) == up(needle[i]))
            ++i;
        if (i == n)
            return true;
        // Only the cursor that produced p moves on. The other still points at an untried
        // candidate.
        if (p == nextUpper)
            nextUpper = advance(p + 1, upper);
        else
            nextLower = advance(p + 1, lower);
    }
    return false;
}

QChar mnemonicLetter(QStringView caption)
{
    // The loop stops before the last character, so a trailing '&' marks nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        // "&&" is skipped as a pair, so its second ampersand cannot mark the letter after it.
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        // Example: "Save &as" gives 'A', and "Tom && &Jerry" skips the pair and gives 'J'.
        return caption[i + 1].toUpper();
    }
    return {};
}

QString withoutMnemonic(QStringView caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An ampersand with a character after it is dropped, and that character is kept. "&&"
        // reads "&", "&Albo" reads "Albo", and a trailing '&' stays.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain.append(caption[i]);
    }
    return plain;
}

QString decodeAnsi(QByteArrayView bytes)
{
    // Each thread gets its own decoder, created on first use. Stateless means no bytes carry over
    // from one call to the next.
    thread_local QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray encodeAnsi(QStringView text)
{
    thread_local QStringEncoder encoder(
        "windows-1252", QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInvalidToNull);
    return encoder.encode(text);
}

} // namespace Platform
