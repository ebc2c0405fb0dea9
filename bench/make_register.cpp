// Writes a synthetic register to a file, for the bench-only build that compiles
// large registers in:  bench_make_register <members> <file>
#include "SyntheticRegister.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_make_register <members> <file>\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    const QByteArray text = syntheticRegister(QByteArray(argv[1]).toInt());
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        std::fprintf(stderr, "bench_make_register: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
