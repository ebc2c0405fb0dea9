#pragma once

#include "edition/Problem.h"

#include <QByteArray>
#include <QByteArrayView>

// What an edition's texts become on their way into the program, which reads
// Windows-1252 bytes only.
namespace Edition {

// Whether bytes are valid UTF-8.
bool isUtf8(QByteArrayView bytes);

// Whether bytes are valid UTF-8 holding a byte above 0x7F (a byte-order mark counts):
// text an editor saved as UTF-8, which is not Windows-1252 as it stands.
bool isUtf8Text(QByteArrayView bytes);

// The bytes as Windows-1252: UTF-8 text (isUtf8Text) converted, without its
// byte-order mark, with an error for each character the code page lacks, naming its
// line and column (characters from 1) and stored as "?" meanwhile, so that the rules
// for the text still see its lines as they are; any other
// bytes are taken as Windows-1252 already and returned as they are. file names the
// problems.
QByteArray toWindows1252(QByteArrayView bytes, const QString &file, Problems &problems);

// The bytes with every LF that no CR precedes turned into CR LF, with a note naming
// the first such line, so that the register's lines end as the program expects.
QByteArray withCrLf(QByteArrayView bytes, const QString &file, Problems &problems);

// The line, from 1, on which the byte at offset lies: CR LF, a lone CR and a lone LF
// each end one line, as the register's loader splits them.
int lineAt(QByteArrayView bytes, qsizetype offset);

} // namespace Edition
