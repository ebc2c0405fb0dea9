#include "documents/LocalDocuments.h"

#include "platform/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Documents {

namespace {

QString &folderOverride()
{
    static QString folder;
    return folder;
}

// path with every link followed and no "." or ".." left, in the file system's own
// bytes; empty when that fails (a missing entry, a dangling link, a loop of links).
QByteArray resolvedPath(const QString &path)
{
#ifdef Q_OS_UNIX
    // realpath itself, since QFileInfo hands back the path unresolved for a loop of links.
    char *const resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QByteArray result(resolved);
    ::free(resolved);
    return result;
#else
    return QFile::encodeName(QFileInfo(path).canonicalFilePath());
#endif
}

} // namespace

QString asciiUpper(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return result;
}

bool isWebLink(QStringView link)
{
    return asciiUpper(link).contains(u"HTTP://");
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
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        if (Platform::equalsIgnoringAsciiCase(QStringView(line).left(equals), name))
            return parseListedSize(QStringView(line).mid(equals + 1));
    }
    return std::nullopt;
}

QString findEntryIgnoringCase(const QString &folder, QStringView name)
{
    // Only a plain entry name of the folder itself is looked for.
    if (name.isEmpty() || folder.isEmpty() || name.contains(u'/') || name.contains(QChar(0)) || name == u"."
        || name == u"..")
        return {};
    const QDir dir(folder);
    const QString exact = dir.filePath(name.toString());
    // A dangling link still counts as the entry: it is then refused as no regular file.
    if (QFileInfo(exact).exists() || QFileInfo(exact).isSymLink())
        return exact;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (Platform::equalsIgnoringAsciiCase(entry, name))
            return dir.filePath(entry);
    }
    return {};
}

std::optional<qint64> regularFileSize(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
#ifdef Q_OS_UNIX
    // Should the entry have been swapped for a FIFO since the look, a non-blocking
    // open still returns at once and the type is checked again on what was opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    if (!regular)
        return std::nullopt;
    return qint64(status.st_size);
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.size();
#endif
}

bool resolvesWithin(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    // Both sides with every link resolved, so neither a linked folder nor ".." can mislead.
    const QByteArray root = resolvedPath(folder);
    const QByteArray target = resolvedPath(path);
    if (root.isEmpty() || target.isEmpty())
        return false;
    const QByteArray prefix = root.endsWith('/') ? root : root + '/';
    return target.size() > prefix.size() && target.startsWith(prefix);
}

QString validDocumentPath(const QStringList &list, const QString &folder, QStringView name)
{
    const std::optional<qint64> listed = listedSize(list, name);
    if (!listed)
        return {};
    const QString path = findEntryIgnoringCase(folder, name);
    if (!resolvesWithin(folder, path))
        return {};
    const std::optional<qint64> size = regularFileSize(path);
    if (!size || *size != *listed)
        return {};
    return path;
}

QString documentsFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Documenti"));
}

void setDocumentsFolder(const QString &folder)
{
    folderOverride() = folder;
}

} // namespace Documents
