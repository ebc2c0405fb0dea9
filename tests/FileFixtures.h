#pragma once

#include <QByteArray>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <ftw.h>
#include <sys/stat.h>

// Helpers for fixture folders whose names need not be UTF-8, given as file-system bytes.

// path with every link followed and no "." or ".." left; empty when that fails.
inline QByteArray realPath(const QByteArray &path)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path.toStdString(), error);
    return error ? QByteArray() : QByteArray::fromStdString(resolved.native());
}

// Removes a tree that QDir could not name to remove.
inline void removeTree(const QByteArray &path)
{
    ::nftw(
        path.constData(),
        [](const char *entry, const struct stat *, int, struct FTW *) {
            std::remove(entry);
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}
