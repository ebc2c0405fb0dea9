#pragma once

#include "edition/Problem.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// The rules an edition folder must meet before the program is built from it, as pure
// functions over the folder held in memory, and what the folder then becomes in the
// program. README, "Making an edition", describes the folder.
namespace Edition {

// The ten pages, one per home-pane link, in the order the build lists them.
const QStringList &pageNames();

// The six titles the register's first line must hold.
inline constexpr char RegisterHeader[] = "Matr.|Nome|Indirizzo Studio|E-Mail|Tel / Fax|Stato Prof/le|";

// An entry of the folder. Paths are the file system's bytes, "/" between folders,
// relative to the edition folder.
struct Entry
{
    enum class Kind { File, Folder, Other };

    Kind kind = Kind::File;
    qint64 size = 0;
    // The contents of a file the program takes in; the local documents are only
    // listed, never read.
    QByteArray bytes;
};

using Folder = std::map<QByteArray, Entry>;

// What the program is built from: the texts converted to Windows-1252 with the
// register's lines ended by CR LF, the names in UTF-8, and the pictures' paths in the
// folder.
struct Built
{
    QString name;
    QString heading;
    QString caption;
    QStringList documents; // the local document list, name=size lines in order
    QByteArray registerText;
    std::map<QString, QByteArray> pages; // by link name
    QByteArrayList pictures;             // "pictures/logo.jpg", ...
};

struct Checked
{
    Problems problems;
    // Only when there is no error.
    std::optional<Built> built;
};

// Every problem of the edition at once, errors and notes, file by file; and what the
// program is built from when nothing is wrong.
Checked check(const Folder &folder);

// The edition.txt rules alone: the three keys, each once, and their values.
Problems checkSettings(QByteArrayView bytes, Built *built = nullptr);

// The register rules alone, on the bytes as the program will hold them.
Problems checkRegister(QByteArrayView bytes);

// The links and pictures of a page (Windows-1252 bytes) that would fail at run time,
// against the local document list; file names the page.
Problems checkPage(QByteArrayView bytes, const QString &file, const QStringList &documents);

// A link or picture of a page: the attribute's text with its character references
// resolved, and the line it stands on.
struct PageReference
{
    enum class Kind { Link, Picture };

    Kind kind = Kind::Link;
    QString target;
    int line = 0;
};

// The targets of the page's <a href> and <img src>, outside comments, in page order.
QList<PageReference> pageReferences(const QString &page);

} // namespace Edition
