// libFuzzer target: pages loaded into the page view, and anchors followed in them
// (see FuzzEntries.h).
#include "tests/fuzz/FuzzEntries.h"

#include "platform/Text.h"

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

// Qt lays out a table inside a table several times over, so the time to lay out a
// page grows steeply with how deeply its tables nest: eight take seconds in Qt alone.
// Such pages are left out here, or the fuzzer would report little but that; the
// pages the viewer shows hold no tables.
namespace {

constexpr int MostTables = 4;

bool tooManyTables(QByteArrayView page)
{
    return Platform::asciiUpper(page).count("<TABLE") > MostTables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (tooManyTables(QByteArrayView(data, qsizetype(size))))
        return -1; // not kept in the corpus
    const QString broken = Fuzz::htmlPage(QByteArrayView(data, qsizetype(size)));
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "broken rule: %s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
