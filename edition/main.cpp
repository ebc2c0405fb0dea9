// velmora_edition: checks an edition folder, and writes what the program is built
// from. Every problem is printed at once, one a line, "file:line: what is wrong";
// notes say "note:" after the place. Exits 1 when there is an error, 2 on wrong use.
//
//   velmora_edition check <edition folder>
//   velmora_edition build <edition folder> <output folder>
#include "edition/EditionCheck.h"
#include "edition/EditionFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: velmora_edition check <edition folder>\n"
               "       velmora_edition build <edition folder> <output folder>\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // Image plugins (JPEG, GIF) are found through the application's library paths.
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool build = arguments.size() == 4 && arguments[1] == u"build";
    if (!build && !(arguments.size() == 3 && arguments[1] == u"check"))
        return usage();
    const QByteArray edition = QFile::encodeName(arguments[2]);
    if (build)
        QFile::remove(arguments[3] + QStringLiteral("/resources.qrc")); // never built from a faulty edition

    QString error;
    const std::optional<Edition::Folder> folder = Edition::readFolder(edition, &error);
    if (!folder) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const Edition::Checked checked = Edition::check(*folder);
    for (const Edition::Problem &problem : checked.problems)
        std::fprintf(stderr, "%s\n", Edition::formatted(problem, arguments[2]).toUtf8().constData());
    if (!checked.built)
        return 1;
    if (build && !Edition::writeBuilt(*checked.built, edition, arguments[3], &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
