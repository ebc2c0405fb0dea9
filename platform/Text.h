#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The program's text is single-byte Windows code page 1252. These helpers keep
// the byte-level rules (ASCII-only case folding) apart from display decoding.
namespace Platform {

constexpr char asciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Upper-cases the ASCII letters a to z only; every other byte, or character, stays as it is.
QByteArray asciiUpper(QByteArrayView text);
QString asciiUpper(QStringView text);

// Whether two names are equal when only ASCII letters are folded.
bool equalsIgnoringAsciiCase(QStringView a, QStringView b);
bool equalsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b);

// Whether needle occurs in haystack at any position, folding ASCII letters only.
// An empty needle occurs nowhere.
bool containsIgnoringAsciiCase(QByteArrayView haystack, QByteArrayView needle);

// The letter an ampersand marks in a caption ("&Albo" gives 'A'; "&&" is a plain
// ampersand), upper-cased; a null QChar when there is none.
QChar mnemonicLetter(QStringView caption);
// The caption as it reads, without the ampersand that marks its letter ("&&" reads "&").
QString withoutMnemonic(QStringView caption);

// Code page 1252 bytes as display text, and back. A character outside the code page
// becomes a zero byte, which no loaded text holds, so it can never match by accident.
QString decodeAnsi(QByteArrayView bytes);
QByteArray encodeAnsi(QStringView text);

} // namespace Platform
