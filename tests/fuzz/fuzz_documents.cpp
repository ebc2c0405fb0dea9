// libFuzzer target: link, document name and local list rules, and the local document
// check against a hostile fixture folder (see FuzzEntries.h).
#include "tests/fuzz/FuzzEntries.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString broken = Fuzz::documentRules(QByteArrayView(data, qsizetype(size)));
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "broken rule: %s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
