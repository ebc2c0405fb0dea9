/*
 * Converts edition text into the Windows-1252 bytes and CR LF line ends the program reads, and
 * records a Problem for each thing it cannot convert. toWindows1252 decodes UTF-8 and re-encodes
 * it one character at a time, counting lines and columns as it goes. withCrLf then adds the
 * missing CRs, and lineAt counts lines with the same rule for a byte offset.
 */
#include "edition/Conversion.h"

#include "platform/Text.h"

#include <QStringDecoder>

#include <algorithm>

namespace Edition {

bool isUtf8(QByteArrayView bytes)
{
    // The decoded text is not used; only hasError after decoding matters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool isUtf8Text(QByteArrayView bytes)
{
    // Pure ASCII is both UTF-8 and Windows-1252, so toWindows1252 leaves it as it is.
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; }) && isUtf8(bytes);
}

QByteArray toWindows1252(QByteArrayView bytes, const QString &file, Problems &problems)
{
    if (!isUtf8Text(bytes))
        return bytes.toByteArray();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    QByteArray converted;
    converted.reserve(text.size());
    int line = 1;
    int column = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character and takes one column.
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView character = QStringView(text).mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        ++column;
        const char16_t unit = character[0].unicode();
        if (unit < 0x80) {
            converted += char(unit);
        } else if (const QByteArray encoded = Platform::encodeAnsi(character);
                   encoded.size() == 1 && encoded[0] != '\0') {
            converted += encoded;
        } else {
            // U+3A9 prints as 03A9 after padding to four digits; U+1F600 keeps all five.
            const char32_t code = pair ? QChar::surrogateToUcs4(character[0], character[1]) : unit;
            const QString hex = QString::number(uint(code), 16).toUpper().rightJustified(4, u'0');
            problems << Problem{file, line,
                                QStringLiteral("column %1: \"%2\" (U+%3) has no Windows-1252 character")
                                    .arg(column)
                                    .arg(character, hex)};
            converted += '?';
        }
        // In CR LF only the LF ends the line, so the pair counts once.
        const bool crBeforeLf = unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        if ((unit == u'\r' && !crBeforeLf) || unit == u'\n') {
            ++line;
            column = 0;
        }
    }
    return converted;
}

QByteArray withCrLf(QByteArrayView bytes, const QString &file, Problems &problems)
{
    QByteArray converted;
    converted.reserve(bytes.size());
    qsizetype firstLoneLf = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // An LF at offset 0, or after any byte but CR, gets a CR inserted before it; existing CR
        // LF pairs are copied unchanged.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            if (firstLoneLf < 0)
                firstLoneLf = i;
            converted += '\r';
        }
        converted += bytes[i];
    }
    // Only the first lone LF is reported, at the line lineAt gives for its offset.
    if (firstLoneLf >= 0)
        problems << Problem{file, lineAt(bytes, firstLoneLf),
                            QStringLiteral("lines ended by LF alone are converted to CR LF"), true};
    return converted;
}

int lineAt(QByteArrayView bytes, qsizetype offset)
{
    int line = 1;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        // A CR followed by LF is counted at the LF, matching toWindows1252's count.
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++line;
    }
    return line;
}

} // namespace Edition
