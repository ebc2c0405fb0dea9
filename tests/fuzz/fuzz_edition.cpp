// libFuzzer target: the edition check over register and page bytes (see FuzzEntries.h).
#include "tests/fuzz/FuzzEntries.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_edition";
    static char *argv[] = {name, nullptr};
    // Never destroyed: the picture formats it finds serve every input.
    static QCoreApplication *const application = new QCoreApplication(argc, argv);
    Q_UNUSED(application);
    // The picture plugins load on the first input; done here, so that what they keep
    // is not taken for a leak of that input.
    Fuzz::editionCheck("\0\0");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString broken = Fuzz::editionCheck(QByteArrayView(data, qsizetype(size)));
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "broken rule: %s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
