// libFuzzer target: pages loaded into the page view, and anchors followed in them
// (see FuzzEntries.h).
#include "tests/fuzz/FuzzEntries.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");
    static int argc = 1;
    static char name[] = "fuzz_htmlpage";
    static char *argv[] = {name, nullptr};
    // Never destroyed: the application has to outlive every page view, up to the
    // moment the fuzzer ends the process.
    static QApplication *const application = new QApplication(argc, argv);
    Q_UNUSED(application);
    // The font database and caches fill on the first page; done here, so that what
    // they keep is not taken for a leak of the first input.
    Fuzz::htmlPage("<p>x</p><pre>x</pre><b>x</b><i>x</i>");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString broken = Fuzz::htmlPage(QByteArrayView(data, qsizetype(size)));
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "broken rule: %s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
