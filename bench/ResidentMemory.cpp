/*
 * Reads the second field of /proc/self/statm, the resident page count, and multiplies it by the
 * page size.
 */
#include "ResidentMemory.h"

#include <QFile>
#include <QList>

#include <unistd.h>

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * qint64(sysconf(_SC_PAGESIZE));
}
