#pragma once

#include <QByteArray>

// A register of `members` member lines in the shipped register's shape: header,
// CR LF between lines, six fields each followed by "|", names in capitals, e-mail
// often empty. The same count always gives the same bytes.
QByteArray syntheticRegister(int members);
