#pragma once

#include <QByteArrayView>

#include <vector>

// The floors our figures are measured against: the least work any program must do
// for the same result, each written the simplest correct way. They are neither our
// own optimised code nor made slow on purpose.
namespace Floor {

// Split the bytes where they lie into lines at CR LF, a lone CR or a lone LF: each
// line without its break, pointing into text, which must outlive them.
std::vector<QByteArrayView> splitLines(QByteArrayView text);

struct Table
{
    std::vector<QByteArrayView> lines;
    std::vector<size_t> rows; // the line each shown row shows: the header, then every member
};

// Load and first fill: splitLines(), then a table listing every line as a row, the
// least a table showing the whole register must hold.
Table splitAndList(QByteArrayView text);

// Search: for each member line (all but the header), the bytes of field `field`
// found by splitting at "|", tested for needle with ASCII letters folded. Returns
// how many lines match.
int scanField(const std::vector<QByteArrayView> &lines, int field, QByteArrayView needle);

// One frame or tick: a copy of `bytes` bytes of pixels.
void copyPixels(const uchar *from, uchar *to, qsizetype bytes);

} // namespace Floor
