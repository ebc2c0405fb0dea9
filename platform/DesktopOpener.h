#pragma once

#include <QUrl>

#include <functional>

namespace Platform {

// The one way the program hands something to the desktop: "open" a local file or a
// web address with its default application. Never a command line built from text.
// Tests replace the handler to record what would be opened.
class DesktopOpener final
{
public:
    using Handler = std::function<bool(const QUrl &)>;

    static bool open(const QUrl &url);

    // Installs a handler in place of the desktop's; returns the one it replaces.
    // An empty handler restores the desktop's.
    static Handler setHandler(Handler handler);

private:
    static Handler &handler();
};

} // namespace Platform
