#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>

// Rules for the local documents that the document pages link to: which links name
// one, how a name is looked up in the local document list (lines of the form
// name=size), and how the file is found in the folder "Documenti" beside the program,
// checked and handed over. Paths are the file system's own bytes throughout, so a
// folder whose name is not UTF-8 (an old CD image's Latin-1 accent) still works.
// The program's folder is a parameter so that any folder can be examined.
namespace Documents {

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

// The entries of folder whose names equal name ignoring ASCII case, from one listing
// of the folder: the exact spelling first, then the others in byte order. Nothing
// for a name that is no plain entry name (empty, ".", "..", or holding "/" or a zero
// byte) or a folder that cannot be listed.
QByteArrayList entrySpellings(const QByteArray &folder, QByteArrayView name);

// path with every link followed and no "." or ".." left; empty when that fails
// (a missing entry, a dangling link, a loop of links).
QByteArray canonicalPath(const QByteArray &path);

// Whether path, every link along it followed, leads to an entry inside folder or one
// of its subfolders. A dangling link, a loop of links or a missing entry does not.
bool resolvesWithin(const QByteArray &folder, const QByteArray &path);

// A local document that passed the check: the file's canonical path, with no link
// left in it, and what identifies the file that was checked.
struct CheckedDocument
{
    QByteArray path;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
};

// Checks the entry at path of the documents folder, given by its canonical path:
// the entry is resolved to its canonical path, which must lie inside the folder,
// then opened read-only and non-blocking without following any link, and examined
// on what was opened: a regular file of exactly listed bytes.
std::optional<CheckedDocument> checkEntry(const QByteArray &folder, const QByteArray &path, qint64 listed);

// The listed document name, looked for in "Documenti" inside programFolder. Both the
// folder and the entry are found ignoring ASCII case: for each, the exact spelling is
// tried first, then the other spellings in byte order, and the first that passes the
// check counts, so a decoy differing only in case cannot hide the document. Each
// folder is listed once. Entry names are the name's UTF-8 bytes.
std::optional<CheckedDocument> findDocument(const QStringList &list, const QByteArray &programFolder,
                                            QStringView name);

// Whether the checked path still leads, without a link, to the very file that was
// checked: the same device and inode, still a regular file of the checked size.
bool isUnchanged(const CheckedDocument &checked);

// A file:// URL percent-encoded from the path's bytes, so that no byte is lost to a
// text encoding on the way to the desktop.
QUrl fileUrl(const QByteArray &path);

// The folder that holds the program file, as the file system names it (read from
// /proc/self/exe, so a program started through a link finds its real folder), unless
// a test has named another.
QByteArray programFolder();
// Names the folder that programFolder() gives; an empty folder restores the default.
void setProgramFolder(const QByteArray &folder);

} // namespace Documents
