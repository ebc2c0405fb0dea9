#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <span>
#include <vector>

// The register's lines, as loaded from its text: one contiguous copy of the bytes
// and where each line lies in it. Never changed once loaded.
class RegisterLines final
{
public:
    RegisterLines() = default;

    // Splits text into lines. A zero byte ends the text; CR LF, a lone CR and a lone
    // LF each end one line; a break at the very end adds no empty line.
    static RegisterLines fromText(QByteArrayView text);

    qsizetype count() const { return qsizetype(m_lines.size()); }
    QByteArrayView line(qsizetype index) const;

    // Bytes held: the text plus the line table.
    qsizetype memoryUsed() const;

private:
    // 32-bit offsets keep the table small; a text beyond 4 GiB is cut at the
    // last line that starts and ends below that.
    struct Span
    {
        quint32 start;
        quint32 length;
    };

    QByteArray m_text;
    std::vector<Span> m_lines;
};

// Field n of a register line: the text before its closing "|", or empty when the
// line runs out first, the field has no closing "|", or n is negative.
QByteArrayView fieldOf(QByteArrayView line, qint32 n);

// Fields 0 to fields.size() - 1 of a line in one pass, each as fieldOf() gives it.
void fieldsOf(QByteArrayView line, std::span<QByteArrayView> fields);

// Field n of line l, empty past the last line.
QByteArrayView LeggiCampo(const RegisterLines &lines, qint32 l, qint32 n);
