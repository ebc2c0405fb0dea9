/*
 * Reads a whole file into memory, but only a regular file whose byte count stays within a limit.
 * The type is checked with fstat on the descriptor that was opened, and the data is read in 64 KiB
 * chunks until read reports end of file.
 */
#include "platform/Files.h"

#include <QScopeGuard>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

std::optional<QByteArray> readRegularFile(const QByteArray &path, qint64 limit)
{
    // A path with an embedded zero byte would be cut short by open(), so it is refused.
    if (path.isEmpty() || path.contains('\0') || limit < 0)
        return std::nullopt;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The guard closes the descriptor on every return path, including each refusal below.
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status {};
    // The claimed size is only a first check. A file that claims zero bytes is still bounded by
    // the loop.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit)
        return std::nullopt;

    QByteArray bytes;
    constexpr qint64 Chunk = 64 * 1024;
    for (;;) {
        // One byte beyond the bound is asked for, to learn that the file goes on.
        const qint64 wanted = std::min(Chunk, limit + 1 - bytes.size());
        const qsizetype at = bytes.size();
        bytes.resize(at + wanted);
        const ssize_t got = ::read(fd, bytes.data() + at, size_t(wanted));
        if (got < 0 && errno == EINTR) {
            // An interrupted read drops the space reserved for it and tries again.
            bytes.resize(at);
            continue;
        }
        if (got < 0) // a file that would block counts as unreadable
            return std::nullopt;
        bytes.resize(at + got);
        // Example: with limit 100 and nothing read yet, wanted is min(65536, 101) = 101. A read of
        // 101 bytes makes the size 101 > 100, and the file is refused.
        if (bytes.size() > limit)
            return std::nullopt;
        if (got == 0)
            return bytes;
    }
}

} // namespace Platform
