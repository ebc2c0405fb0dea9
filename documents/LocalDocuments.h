#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Rules for the local documents that the document pages link to: which links
// name one, how a name is looked up in the local document list (lines of the
// form name=size) and whether the file is present in the documents folder with
// exactly its listed size. The folder is a parameter so that any folder can be
// examined.
namespace Documents {

// The text with the ASCII letters a to z upper-cased; every other character unchanged.
QString asciiUpper(QStringView text);

// Whether "HTTP://" occurs anywhere in the link, ASCII letters compared without
// regard to case. "HTTPS://" is not one: the S stands before the colon.
bool isWebLink(QStringView link);

// The text after the link's last "/": all of it without "/", empty when it ends
// with "/". Only "/" separates; "?", "#", ":" and "\" belong to the name.
QString documentName(QStringView link);

// A listed size: a plain decimal number of digits only, no sign and no blanks.
std::optional<qint64> parseListedSize(QStringView value);

// The size listed for name: lines are examined from the first, a line without
// "=" is skipped, the key is the text before the first "=", and the first key
// equal to name ignoring ASCII case decides. A value that is not a plain
// decimal number gives no size.
std::optional<qint64> listedSize(const QStringList &list, QStringView name);

// The path of folder's entry named name ignoring ASCII case, as a Windows file
// system would find it; an entry of exactly that name comes first, otherwise the
// first in name order. Empty when there is none.
QString findEntryIgnoringCase(const QString &folder, QStringView name);

// The size of a regular file (a link to one counts), or nothing. Folders, FIFOs,
// sockets and devices are refused without being read, so the check never blocks.
// The file is opened for reading only, so a read-only file or medium is no obstacle.
std::optional<qint64> regularFileSize(const QString &path);

// Whether path, every link along it followed, leads to an entry inside folder or
// one of its subfolders. A dangling link, a loop of links or a missing entry does not.
bool resolvesWithin(const QString &folder, const QString &path);

// The path of the listed document name when folder holds it as a regular file of
// exactly its listed size; empty otherwise. An entry that is a link counts only when
// it leads to a file inside folder: a name in the folder must not open a file kept
// elsewhere.
QString validDocumentPath(const QStringList &list, const QString &folder, QStringView name);

// The folder "Documenti" beside the program file, unless a test has named another.
QString documentsFolder();
// Names the folder that documentsFolder() gives; an empty folder restores the default.
void setDocumentsFolder(const QString &folder);

} // namespace Documents
