#pragma once

#include <QByteArray>

#include <optional>

namespace Platform {

// The bytes of the regular file at path (file-system bytes), at most limit of them;
// nothing when it cannot be opened, is no regular file or holds more. The file is
// opened non-blocking and its type is checked on what was opened, so a FIFO, a
// device or a folder bearing the name is refused at once. The bound holds on what is
// read, not on the size the file claims: some files in /proc claim none and stream.
std::optional<QByteArray> readRegularFile(const QByteArray &path, qint64 limit);

} // namespace Platform
