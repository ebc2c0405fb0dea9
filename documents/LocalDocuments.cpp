/*
 * Finds and checks local documents with POSIX calls on raw path bytes. findDocument first reads
 * the listed size from the list. It then lists the program folder for spellings of Documenti, and
 * each resolved folder for spellings of the name, and passes each candidate to checkEntry.
 * checkEntry resolves the candidate with realpath, requires it to lie inside the folder, and
 * examines the file after opening it one path step at a time. The CheckedDocument it returns
 * records device, inode and size, so isUnchanged can later reopen the path the same way and
 * confirm it is still that file.
 */
#include "documents/LocalDocuments.h"

#include "platform/Text.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Documents {

namespace {

// A function-local static; an empty value means no override is in force.
QByteArray &folderOverride()
{
    static QByteArray folder;
    return folder;
}

// Refuses any name that openat would read as the folder itself or its parent, or that a join with
// "/" would turn into more than one step; a zero byte would cut the C string short.
bool isPlainEntryName(QByteArrayView name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\0');
}

// Opens an absolute path without following a link at any step: each folder along it
// is entered by itself, so a link swapped into the path after it was resolved is
// refused rather than followed. The file is opened read-only and non-blocking.
int openWithoutLinks(const QByteArray &path)
{
    // Only absolute paths are walked, since the walk always starts from "/".
    if (!path.startsWith('/'))
        return -1;
    int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    // For "/a/b/c.pdf" the steps are a, b and c.pdf; a doubled or trailing slash yields an empty
    // step, which isPlainEntryName refuses, so the walk fails.
    const QByteArrayList steps = path.mid(1).split('/');
    for (qsizetype i = 0; i < steps.size() && at >= 0; ++i) {
        // Only the last step opens the file itself; O_DIRECTORY makes every earlier step fail
        // unless it is a folder.
        const bool last = i == steps.size() - 1;
        int next = -1;
        if (isPlainEntryName(steps[i])) {
            // O_NONBLOCK keeps a FIFO from blocking the open, O_NOCTTY keeps a terminal from
            // becoming the controlling one, and O_NOFOLLOW makes a link at this step fail.
            const int flags = last ? O_RDONLY | O_NONBLOCK | O_NOCTTY : O_PATH | O_DIRECTORY;
            next = ::openat(at, steps[i].constData(), flags | O_NOFOLLOW | O_CLOEXEC);
        }
        ::close(at);
        // The previous descriptor is already closed, so at most two are open at once; a failed
        // step leaves -1, which ends the loop and is returned.
        at = next;
    }
    return at;
}

// The status of what path leads to without a link, or nothing.
std::optional<struct stat> statusWithoutLinks(const QByteArray &path)
{
    // fstat runs on the descriptor just opened, so the status describes what was opened, not
    // whatever the path names a moment later.
    const int fd = openWithoutLinks(path);
    if (fd < 0)
        return std::nullopt;
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    return status;
}

// Whether target lies inside root or a folder below it, both canonical paths; an
// empty one, from a path that could not be resolved, lies nowhere.
bool liesInside(const QByteArray &root, const QByteArray &target)
{
    if (root.isEmpty() || target.isEmpty())
        return false;
    // The added slash keeps "/docs" from matching "/docsX/file"; a root of "/" stays "/".
    const QByteArray prefix = root.endsWith('/') ? root : root + '/';
    // Strictly longer, so the root does not count as lying inside itself.
    return target.size() > prefix.size() && target.startsWith(prefix);
}

QByteArray joined(const QByteArray &folder, QByteArrayView entry)
{
    // Adds a slash only when folder lacks one: "/" and "x" give "/x".
    return (folder.endsWith('/') ? folder : folder + '/') + entry.toByteArray();
}

} // namespace

bool isWebLink(QStringView link)
{
    return Platform::asciiUpper(link).contains(u"HTTP://");
}

QString documentName(QStringView link)
{
    const qsizetype slash = link.lastIndexOf(u'/');
    return (slash < 0 ? link : link.mid(slash + 1)).toString();
}

std::optional<qint64> parseListedSize(QStringView value)
{
    if (value.isEmpty())
        return std::nullopt;
    // Checked digit by digit so that a sign or a blank is refused whatever toLongLong accepts; ok
    // then catches a value beyond qint64, such as twenty nines.
    for (const QChar c : value) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 size = value.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return size;
}

std::optional<qint64> listedSize(const QStringList &list, QStringView name)
{
    for (const QString &line : list) {
        // Only the first "=" splits: "a=b=3" has key "a" and value "b=3", which gives no size.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        if (Platform::equalsIgnoringAsciiCase(QStringView(line).left(equals), name))
            return parseListedSize(QStringView(line).mid(equals + 1));
    }
    return std::nullopt;
}

QByteArrayList entrySpellings(const QByteArray &folder, QByteArrayView name)
{
    if (!isPlainEntryName(name) || folder.isEmpty())
        return {};
    // readdir also returns "." and "..", which isPlainEntryName drops below.
    DIR *const dir = ::opendir(folder.constData());
    if (!dir)
        return {};
    const auto closeDir = qScopeGuard([dir] { ::closedir(dir); });
    QByteArrayList found;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView entryName(entry->d_name);
        if (isPlainEntryName(entryName) && Platform::equalsIgnoringAsciiCase(entryName, name))
            found << entryName.toByteArray();
    }
    // For name "Doc", ["DOC","doc","Doc"] becomes ["Doc","DOC","doc"]: the exact spelling first,
    // then byte order, where 'D' sorts before 'd'.
    std::sort(found.begin(), found.end(), [name](const QByteArray &a, const QByteArray &b) {
        if ((a == name) != (b == name))
            return a == name;
        return a < b;
    });
    return found;
}

QByteArray canonicalPath(const QByteArray &path)
{
    if (path.isEmpty() || path.contains('\0'))
        return {};
    // With a null buffer realpath allocates its result with malloc, hence the free below.
    char *const resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return {};
    const QByteArray result(resolved);
    ::free(resolved);
    return result;
}

bool resolvesWithin(const QByteArray &folder, const QByteArray &path)
{
    // Both sides with every link resolved, so neither a linked folder nor ".." can mislead.
    return liesInside(canonicalPath(folder), canonicalPath(path));
}

std::optional<CheckedDocument> checkEntry(const QByteArray &folder, const QByteArray &path, qint64 listed)
{
    // The folder must already be canonical, as findDocument passes it, for liesInside to compare
    // like with like.
    const QByteArray canonical = canonicalPath(path);
    if (!liesInside(folder, canonical))
        return std::nullopt;
    const std::optional<struct stat> status = statusWithoutLinks(canonical);
    if (!status || !S_ISREG(status->st_mode) || qint64(status->st_size) != listed)
        return std::nullopt;
    // Device and inode together identify the file that isUnchanged compares against later.
    return CheckedDocument{canonical, quint64(status->st_dev), quint64(status->st_ino), qint64(status->st_size)};
}

std::optional<CheckedDocument> findDocument(const QStringList &list, const QByteArray &programFolder,
                                            QStringView name)
{
    // An unlisted name is refused before the file system is touched.
    const std::optional<qint64> listed = listedSize(list, name);
    if (!listed)
        return std::nullopt;
    const QByteArray entryName = name.toUtf8();
    if (!isPlainEntryName(entryName))
        return std::nullopt;
    for (const QByteArray &spelling : entrySpellings(programFolder, "Documenti")) {
        // A spelling that does not resolve to a path is skipped, and the next one is tried.
        const QByteArray folder = canonicalPath(joined(programFolder, spelling));
        if (folder.isEmpty())
            continue;
        for (const QByteArray &entry : entrySpellings(folder, entryName)) {
            if (std::optional<CheckedDocument> checked = checkEntry(folder, joined(folder, entry), *listed))
                return checked;
        }
    }
    return std::nullopt;
}

bool isUnchanged(const CheckedDocument &checked)
{
    const std::optional<struct stat> status = statusWithoutLinks(checked.path);
    // A replacement file has another inode or device, so it fails here even with the same size.
    return status && S_ISREG(status->st_mode) && quint64(status->st_dev) == checked.device
        && quint64(status->st_ino) == checked.inode && qint64(status->st_size) == checked.size;
}

QUrl fileUrl(const QByteArray &path)
{
    // Only "/" and unreserved bytes stay literal; StrictMode makes fromEncoded reject a malformed
    // result.
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

QByteArray programFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    QByteArray program(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlink("/proc/self/exe", program.data(), size_t(program.size()));
    // A result that fills the whole buffer may be truncated, so it is treated as a failure.
    if (length <= 0 || length >= program.size()) // no /proc: Qt's own answer, exact for UTF-8 paths
        return QFile::encodeName(QCoreApplication::applicationDirPath());
    program.truncate(length);
    const qsizetype slash = program.lastIndexOf('/');
    // For "/prog" the slash is at 0, which gives "/"; otherwise the folder is the text before the
    // last slash.
    return slash <= 0 ? QByteArray("/") : program.left(slash);
}

void setProgramFolder(const QByteArray &folder)
{
    folderOverride() = folder;
}

} // namespace Documents
