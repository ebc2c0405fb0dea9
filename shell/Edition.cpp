/*
 * Decodes a named EDITION resource as UTF-8, giving an empty string when it is missing; the
 * document list is the DOCUMENTS text split into lines.
 */
#include "shell/Edition.h"

#include "platform/Resources.h"

#include <optional>

namespace Edition {

QString text(QStringView name)
{
    const std::optional<Platform::Resource> resource = Platform::Resource::find(u"EDITION", name);
    if (!resource)
        return {};
    const QByteArrayView bytes = resource->bytes();
    return QString::fromUtf8(bytes.data(), bytes.size());
}

QStringList localDocumentList()
{
    QStringList lines = text(u"DOCUMENTS").split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines) {
        // Removes the carriage return that a CRLF ending leaves, so a blank CRLF line survives the
        // split as "\r" and ends up as an empty entry.
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace Edition
