/*
 * Simplest correct versions of the work the benchmarks compare against: splitting bytes into line
 * views, listing every line as a table row, counting lines whose bar-separated field holds a
 * case-folded needle, and copying pixels. Every view points into the caller's text, and no bytes
 * are copied.
 */
#include "Floors.h"

#include <cstring>

namespace Floor {

std::vector<QByteArrayView> splitLines(QByteArrayView text)
{
    std::vector<QByteArrayView> lines;
    const char *const p = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != '\r' && p[i] != '\n')
            continue;
        lines.emplace_back(p + start, i - start);
        // A CR directly followed by LF is one break; skipping the LF keeps it from ending an empty
        // line, so "a\r\nb" gives "a" and "b".
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.emplace_back(p + start, n - start);
    return lines;
}

Table splitAndList(QByteArrayView text)
{
    Table table;
    table.lines = splitLines(text);
    for (size_t i = 0; i < table.lines.size(); ++i)
        table.rows.push_back(i);
    return table;
}

namespace {

char fold(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// The field's bytes: past `field` bars, up to the next bar; empty when the line
// runs out first.
QByteArrayView field(QByteArrayView line, int field)
{
    qsizetype i = 0;
    for (int bars = 0; bars < field; ++i) {
        if (i == line.size())
            return {};
        if (line[i] == '|')
            ++bars;
    }
    qsizetype end = i;
    while (end < line.size() && line[end] != '|')
        ++end;
    // A field ends at its closing bar, so a last field with no bar after it gives an empty view:
    // field 1 of "x|y" is empty, while field 1 of "x|y|" is "y".
    return end < line.size() ? line.sliced(i, end - i) : QByteArrayView();
}

bool contains(QByteArrayView haystack, QByteArrayView needle)
{
    for (qsizetype i = 0; i + needle.size() <= haystack.size(); ++i) {
        qsizetype k = 0;
        while (k < needle.size() && fold(haystack[i + k]) == fold(needle[k]))
            ++k;
        if (k == needle.size())
            return true;
    }
    return false;
}

} // namespace

int scanField(const std::vector<QByteArrayView> &lines, int fieldIndex, QByteArrayView needle)
{
    int matches = 0;
    // Starting at 1 skips the header line.
    for (size_t i = 1; i < lines.size(); ++i) {
        if (contains(field(lines[i], fieldIndex), needle))
            ++matches;
    }
    return matches;
}

void copyPixels(const uchar *from, uchar *to, qsizetype bytes)
{
    std::memcpy(to, from, size_t(bytes));
}

} // namespace Floor
