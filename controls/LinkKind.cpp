/*
 * Sorts a link target into page, picture or other by the extension of its last "/" segment,
 * compared without regard to ASCII case.
 */
#include "controls/LinkKind.h"

#include "platform/Text.h"

namespace Platform {

LinkKind linkKind(QStringView file)
{
    // With no slash, lastIndexOf gives -1 and the whole name is kept; "docs/a.b.PNG" gives
    // "a.b.PNG", whose extension "PNG" makes it a Picture.
    const QStringView name = file.mid(file.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return LinkKind::Other;
    const QStringView extension = name.mid(dot + 1);
    for (const QStringView page : {u"htm", u"html"}) {
        if (equalsIgnoringAsciiCase(extension, page))
            return LinkKind::Page;
    }
    for (const QStringView picture : {u"bmp", u"gif", u"jpg", u"jpeg", u"png"}) {
        if (equalsIgnoringAsciiCase(extension, picture))
            return LinkKind::Picture;
    }
    return LinkKind::Other;
}

} // namespace Platform
