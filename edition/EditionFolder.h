#pragma once

#include "edition/EditionCheck.h"

#include <QByteArray>
#include <QString>

#include <optional>

// An edition folder on disk: read into memory for the check, and what the program is
// built from written out for the resource compiler.
namespace Edition {

// The folder at path: its own entries, the files of html/ and pictures/ with their
// contents (links followed), and the entries of Documenti/ with their sizes, taken
// as they are (a link there is no regular file). Nothing when path is no folder;
// error then says why.
std::optional<Folder> readFolder(const QByteArray &path, QString *error);

// Writes into output: ALBO.txt, html/<NAME>.htm, heading.txt, caption.txt and
// documents.txt as the program holds them, and resources.qrc, the resource list,
// which names those files and the edition's pictures by their paths in edition.
// False, with error saying why, when a file cannot be written.
bool writeBuilt(const Built &built, const QByteArray &edition, const QString &output, QString *error);

} // namespace Edition
