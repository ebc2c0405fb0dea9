/*
 * Sends each open request through one stored handler. An invalid URL is refused, an installed
 * handler decides, and otherwise Qt's desktop services open the URL.
 */
#include "platform/DesktopOpener.h"

#include <QDesktopServices>

namespace Platform {

DesktopOpener::Handler &DesktopOpener::handler()
{
    // A function-local static, created on first use. While it is empty, open() falls through to
    // the desktop.
    static Handler current;
    return current;
}

bool DesktopOpener::open(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (const Handler &custom = handler())
        return custom(url);
    return QDesktopServices::openUrl(url);
}

DesktopOpener::Handler DesktopOpener::setHandler(Handler replacement)
{
    // std::exchange stores the replacement and hands back the previous handler, which may be
    // empty.
    return std::exchange(handler(), std::move(replacement));
}

} // namespace Platform
