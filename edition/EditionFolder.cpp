/*
 * Reads an edition folder from disk into a Folder keyed by relative path, and writes what a build
 * needs for the resource compiler. readFolder lists the top level with links followed and file
 * contents loaded. It then adds the entries of html, pictures and Documenti, under "sub/name"
 * keys, but only for those that turned out to be folders. writeBuilt makes output/html and writes
 * each text and page through QSaveFile, collecting address/file pairs as it goes. It then adds the
 * edition's pictures by their absolute paths and writes resources.qrc last from that list.
 */
#include "edition/EditionFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>

#include <tuple>

#include <dirent.h>
#include <sys/stat.h>

namespace Edition {

namespace {

enum class Links { Follow, Keep };

// Only regular files and folders are told apart; devices, pipes, sockets and, under lstat, links
// themselves all come out as Other.
Entry::Kind kindOf(const struct stat &status)
{
    if (S_ISREG(status.st_mode))
        return Entry::Kind::File;
    if (S_ISDIR(status.st_mode))
        return Entry::Kind::Folder;
    return Entry::Kind::Other;
}

// The names in folder, without "." and "..", as the file system spells them.
std::optional<QByteArrayList> namesIn(const QByteArray &folder)
{
    // Returns nullopt when the folder cannot be opened (missing, not a folder, no permission);
    // once it is open, the scope guard closes the stream on every return.
    DIR *const dir = ::opendir(folder.constData());
    if (!dir)
        return std::nullopt;
    const auto closeDir = qScopeGuard([dir] { ::closedir(dir); });
    QByteArrayList names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    return names;
}

// Adds the entries of the folder relative (the edition folder itself when empty) in
// base, with the contents of its files when read is set; false when it cannot be listed.
bool addEntries(Folder &folder, const QByteArray &base, const QByteArray &relative, Links links, bool read)
{
    // With base "ed" and relative "html", entries are looked up in "ed/html", and a file NORME.htm
    // there gets the key "html/NORME.htm".
    const QByteArray path = relative.isEmpty() ? base : base + '/' + relative;
    const std::optional<QByteArrayList> names = namesIn(path);
    if (!names)
        return false;
    for (const QByteArray &name : *names) {
        const QByteArray entryPath = path + '/' + name;
        struct stat status {};
        // stat reports a link's target, lstat the link itself, so under Keep a link comes out as
        // Other with the link's own size.
        const int result = links == Links::Follow ? ::stat(entryPath.constData(), &status)
                                                  : ::lstat(entryPath.constData(), &status);
        Entry entry;
        // An entry whose stat fails, such as a dangling link under Follow, is still added as Other
        // with size 0, so the check can see its name.
        entry.kind = result == 0 ? kindOf(status) : Entry::Kind::Other;
        entry.size = result == 0 ? qint64(status.st_size) : 0;
        if (read && entry.kind == Entry::Kind::File) {
            // A file that cannot be opened keeps empty bytes; nothing here reports it.
            QFile file(QFile::decodeName(entryPath));
            if (file.open(QIODevice::ReadOnly))
                entry.bytes = file.readAll();
        }
        folder.emplace(relative.isEmpty() ? name : relative + '/' + name, std::move(entry));
    }
    return true;
}

// QSaveFile writes to a temporary file and replaces path only on commit, so a failed write leaves
// any earlier file at path as it was; error then reads "path: reason".
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
}

} // namespace

std::optional<Folder> readFolder(const QByteArray &path, QString *error)
{
    Folder folder;
    // Failing to list the top level is the only case in which nothing is returned.
    if (!addEntries(folder, path, {}, Links::Follow, true)) {
        *error = QStringLiteral("%1: not a folder that can be read").arg(QFile::decodeName(path));
        return std::nullopt;
    }
    // What the program takes in is read whole; the local documents are only listed,
    // and a link among them is no regular file.
    for (const auto &[name, links, read] : {std::tuple{"html", Links::Follow, true},
                                            std::tuple{"pictures", Links::Follow, true},
                                            std::tuple{"Documenti", Links::Keep, false}}) {
        // A subfolder is listed only when its top-level entry is a Folder; with links followed
        // there, a link to a folder counts. A subfolder that cannot be listed is passed over, and
        // only its top-level entry remains.
        const auto found = folder.find(name);
        if (found != folder.end() && found->second.kind == Entry::Kind::Folder)
            addEntries(folder, path, name, links, read);
    }
    return folder;
}

bool writeBuilt(const Built &built, const QByteArray &edition, const QString &output, QString *error)
{
    const QDir out(output);
    // mkpath also creates output itself, and succeeds when the folders already exist.
    if (!out.mkpath(QStringLiteral("html"))) {
        *error = QStringLiteral("%1: cannot make the folder").arg(output);
        return false;
    }
    // Each resource: its address in the program and the file it is made of.
    QList<std::pair<QString, QString>> resources;
    // The pair is recorded before the file is written; any failed write makes the function return
    // false before the list is used.
    const auto write = [&](const QString &name, const QByteArray &bytes, const QString &address) {
        resources << std::pair{address, out.filePath(name)};
        return writeFile(out.filePath(name), bytes, error);
    };
    // && stops at the first failed write, whose message stays in error; the page loop tests ok in
    // the same way. A page named NORME goes to html/NORME.htm under the address HTML/NORME.
    bool ok = write(QStringLiteral("ALBO.txt"), built.registerText, QStringLiteral("TEXT/ALBO"))
        && write(QStringLiteral("heading.txt"), built.heading.toUtf8(), QStringLiteral("EDITION/HEADING"))
        && write(QStringLiteral("caption.txt"), built.caption.toUtf8(), QStringLiteral("EDITION/CAPTION"))
        && write(QStringLiteral("documents.txt"), built.documents.join(u'\n').toUtf8(),
                 QStringLiteral("EDITION/DOCUMENTS"));
    for (auto page = built.pages.begin(); ok && page != built.pages.end(); ++page)
        ok = write(QStringLiteral("html/%1.htm").arg(page->first), page->second,
                   QStringLiteral("HTML/%1").arg(page->first));
    if (!ok)
        return false;
    const QDir source(QFile::decodeName(edition));
    // Pictures are not copied: the list names them by absolute path inside the edition, so they
    // must still be there when the resource compiler runs. Their names are taken as Latin-1.
    for (const QByteArray &picture : built.pictures)
        resources << std::pair{QString::fromLatin1(picture), source.absoluteFilePath(QString::fromLatin1(picture))};

    // Aliases and paths are HTML-escaped, so a name holding & or < still leaves the list
    // well-formed XML.
    QByteArray list = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const auto &[address, file] : resources)
        list += QStringLiteral("  <file alias=\"%1\">%2</file>\n")
                    .arg(address.toHtmlEscaped(), file.toHtmlEscaped())
                    .toUtf8();
    list += "</qresource>\n</RCC>\n";
    return writeFile(out.filePath(QStringLiteral("resources.qrc")), list, error);
}

} // namespace Edition
