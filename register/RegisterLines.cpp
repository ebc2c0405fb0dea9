#include "register/RegisterLines.h"

#include <algorithm>
#include <cstring>
#include <limits>

RegisterLines RegisterLines::fromText(QByteArrayView text)
{
    RegisterLines lines;
    const char *zero = static_cast<const char *>(std::memchr(text.data(), '\0', size_t(text.size())));
    if (zero)
        text = text.first(zero - text.data());
    lines.m_text = text.toByteArray();

    const char *const begin = lines.m_text.constData();
    const qsizetype size = std::min<qsizetype>(lines.m_text.size(), std::numeric_limits<quint32>::max());

    // Count first, so the line table is allocated once at its exact size.
    auto scan = [begin, size](auto &&onLine) {
        qsizetype pos = 0;
        while (pos < size) {
            qsizetype end = pos;
            while (end < size && begin[end] != '\r' && begin[end] != '\n')
                ++end;
            onLine(pos, end);
            pos = end;
            if (pos < size && begin[pos] == '\r')
                ++pos;
            if (pos < size && begin[pos] == '\n')
                ++pos;
        }
    };
    size_t count = 0;
    scan([&count](qsizetype, qsizetype) { ++count; });
    lines.m_lines.reserve(count);
    scan([&lines](qsizetype start, qsizetype end) {
        lines.m_lines.push_back({quint32(start), quint32(end - start)});
    });
    return lines;
}

QByteArrayView RegisterLines::line(qsizetype index) const
{
    if (index < 0 || index >= count())
        return {};
    const Span &span = m_lines[size_t(index)];
    return QByteArrayView(m_text.constData() + span.start, span.length);
}

qsizetype RegisterLines::memoryUsed() const
{
    return m_text.capacity() + qsizetype(m_lines.capacity() * sizeof(Span));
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
