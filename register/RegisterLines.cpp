#include "register/RegisterLines.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The text up to its first zero byte, if it has one.
QByteArrayView beforeZero(QByteArrayView text)
{
    // An empty view may have no data at all, which memchr must not be given.
    const char *zero =
        text.isEmpty() ? nullptr : static_cast<const char *>(std::memchr(text.data(), '\0', size_t(text.size())));
    return zero ? text.first(zero - text.data()) : text;
}

} // namespace

RegisterLines RegisterLines::fromText(QByteArrayView text)
{
    RegisterLines lines;
    lines.m_copy = beforeZero(text).toByteArray();
    lines.m_text = lines.m_copy;
    lines.split();
    return lines;
}

RegisterLines RegisterLines::overLastingText(QByteArrayView text)
{
    RegisterLines lines;
    lines.m_text = beforeZero(text);
    lines.split();
    return lines;
}

void RegisterLines::split()
{
    const char *const begin = m_text.data();
    const qsizetype size = std::min<qsizetype>(m_text.size(), std::numeric_limits<quint32>::max());

    // Count first, so the line table is allocated once at its exact size. Each break
    // is found with memchr, one cursor for CR and one for LF, each only moving
    // forward, so a pass stays linear whichever breaks the text uses.
    auto scan = [begin, size](auto &&onLine) {
        const char *const end = begin + size;
        auto next = [end](const char *from, char c) {
            const void *found = from < end ? std::memchr(from, c, size_t(end - from)) : nullptr;
            return found ? static_cast<const char *>(found) : end;
        };
        const char *cr = next(begin, '\r');
        const char *lf = next(begin, '\n');
        const char *pos = begin;
        while (pos < end) {
            if (cr < pos)
                cr = next(pos, '\r');
            if (lf < pos)
                lf = next(pos, '\n');
            const char *lineEnd = std::min(cr, lf);
            onLine(pos - begin, lineEnd - begin);
            pos = lineEnd;
            if (pos < end && *pos == '\r')
                ++pos;
            if (pos < end && *pos == '\n')
                ++pos;
        }
    };
    size_t count = 0;
    scan([&count](qsizetype, qsizetype) { ++count; });
    m_lines.reserve(count);
    scan([this](qsizetype start, qsizetype end) { m_lines.push_back({quint32(start), quint32(end - start)}); });
}

QByteArrayView RegisterLines::line(qsizetype index) const
{
    if (index < 0 || index >= count())
        return {};
    const Span &span = m_lines[size_t(index)];
    return m_text.sliced(span.start, span.length);
}

qsizetype RegisterLines::memoryUsed() const
{
    return m_copy.capacity() + qsizetype(m_lines.capacity() * sizeof(Span));
}

QByteArrayView fieldOf(QByteArrayView line, qint32 n)
{
    // Skip n fields; a line without any further "|" cannot reach field n.
    while (n > 0 && !line.isEmpty()) {
        const qsizetype bar = line.indexOf('|');
        if (bar < 0)
            return {};
        line = line.sliced(bar + 1);
        --n;
    }
    if (n != 0)
        return {};
    const qsizetype bar = line.indexOf('|');
    return bar < 0 ? QByteArrayView() : line.first(bar);
}

QByteArrayView LeggiCampo(const RegisterLines &lines, qint32 l, qint32 n)
{
    if (l < 0 || l > lines.count() - 1)
        return {};
    return fieldOf(lines.line(l), n);
}
