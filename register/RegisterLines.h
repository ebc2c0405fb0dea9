#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// The register's lines, as loaded from its text: the bytes, either a copy of its
// own or bytes that last as long as the program, and where each line lies in them.
// Never changed once loaded.
class RegisterLines final
{
public:
    RegisterLines() = default;

    // Splits text into lines. A zero byte ends the text; CR LF, a lone CR and a lone
    // LF each end one line; a break at the very end adds no empty line.
    static RegisterLines fromText(QByteArrayView text);
    // Splits text as fromText() does without copying it: the lines point into text,
    // which must outlive them, as the program's own compiled-in bytes do.
    static RegisterLines overLastingText(QByteArrayView text);

    qsizetype count() const { return qsizetype(m_lines.size()); }
    QByteArrayView line(qsizetype index) const;

    // Bytes held of its own: the line table, and the text when it keeps a copy.
    qsizetype memoryUsed() const;

private:
    // 32-bit offsets keep the table small; a text beyond 4 GiB is cut at the
    // last line that starts and ends below that.
    struct Span
    {
        quint32 start;
        quint32 length;
    };

    void split();

    // m_text points into m_copy when there is one: its shared buffer stays put
    // when the lines are copied or moved.
    QByteArray m_copy;
    QByteArrayView m_text;
    std::vector<Span> m_lines;
};

// Field n of a register line: the text before its closing "|", or empty when the
// line runs out first, the field has no closing "|", or n is negative.
QByteArrayView fieldOf(QByteArrayView line, qint32 n);

// Field n of line l, empty past the last line.
QByteArrayView LeggiCampo(const RegisterLines &lines, qint32 l, qint32 n);
