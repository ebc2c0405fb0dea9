#include "ScreenChecks.h"
#include "XSession.h"

#include "../FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ScreenChecks::HeadingBand;
using ScreenChecks::linkBox;
using ScreenChecks::MiddleBand;
using ScreenChecks::NavBar;

constexpr QSize Screen(1024, 768);
constexpr qint64 ListedSize = 584061; // "nuovatar.pdf=584061" in the local document list

// The demonstration pages link only to the producer's address, which names no
// document. The copies of the program these tests run link to a listed document
// instead, as a real edition's pages would: the same number of bytes, so the
// pages, uncompressed in the program file, keep their length.
const QByteArray ProducerLink = "href=\"http://www.velmora-software.example/\"";
const QByteArray DocumentLink = "href=\"http://www.velmora-soft/nuovatar.pdf\"";
static_assert(sizeof "href=\"http://www.velmora-software.example/\"" == sizeof "href=\"http://www.velmora-soft/nuovatar.pdf\"");

// Paths here are file-system bytes that need not be UTF-8, so POSIX calls make them.
bool writeFile(const QByteArray &path, const QByteArray &bytes, mode_t mode = 0644)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

bool makeSparseFile(const QByteArray &path, qint64 size)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool sized = ::ftruncate(fd, off_t(size)) == 0;
    return ::close(fd) == 0 && sized;
}

bool makeFolders(const QByteArray &path)
{
    for (qsizetype slash = path.indexOf('/', 1); slash >= 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0755);
    return ::mkdir(path.constData(), 0755) == 0;
}

// Whether the middle band shows the navy document page, with its link, rather than the home pane.
bool showsDocumentPage(const QImage &shot)
{
    const QRect band(Screen.width() / 3, NavBar + HeadingBand, Screen.width() / 3, MiddleBand);
    return shot.size() == Screen && ScreenChecks::navyShare(shot.copy(band)) > 0.6
           && ScreenChecks::documentPageProblem(shot).isEmpty();
}

} // namespace

// The real program opening a listed local document, from folders a CD image or an
// installation produces: the desktop's opener (a recording xdg-open first on the
// path) must receive the canonical path of the file that was checked.
class TestE2eDocuments : public QObject
{
    Q_OBJECT

private slots:
    void opensTheCheckedFile_data();
    void opensTheCheckedFile();
};

void TestE2eDocuments::opensTheCheckedFile_data()
{
    QTest::addColumn<bool>("throughLink");

    // Program in a folder named with a Latin-1 "é"; "DOCUMENTI" in capitals beside it
    // holds a decoy "NUOVATAR.PDF" of the wrong size and "nuovatar.pdf" as a link to
    // sub/vero.pdf.
    QTest::newRow("folder that is not UTF-8") << false;
    // Program in usr/lib/velmora, started as usr/bin/velmora, a relative link to it; a
    // "Documenti" beside the link holds a document of the listed size that must not open.
    QTest::newRow("started through a link") << true;
}

void TestE2eDocuments::opensTheCheckedFile()
{
    QFETCH(bool, throughLink);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QByteArray top = realPath(QFile::encodeName(root.path()));
    QVERIFY(!top.isEmpty());
    const auto removeFixture = qScopeGuard([&top] { removeTree(top); });

    QFile original(QStringLiteral(VELMORA_BINARY));
    QVERIFY2(original.open(QIODevice::ReadOnly), VELMORA_BINARY);
    QByteArray program = original.readAll();
    const qsizetype links = program.count(ProducerLink);
    QVERIFY2(links > 0, "the program holds no producer link to change");
    program.replace(ProducerLink, DocumentLink);

    QByteArray folder;   // where the program file lies
    QByteArray started;  // what is started
    QByteArray expected; // what the opener must get
    if (!throughLink) {
        folder = top + "/caf\xe9";
        QVERIFY(makeFolders(folder + "/DOCUMENTI/sub"));
        QVERIFY(makeSparseFile(folder + "/DOCUMENTI/sub/vero.pdf", ListedSize));
        QVERIFY(makeSparseFile(folder + "/DOCUMENTI/NUOVATAR.PDF", 10));
        QCOMPARE(::symlink("sub/vero.pdf", (folder + "/DOCUMENTI/nuovatar.pdf").constData()), 0);
        // The session starts a program by a name Qt can spell; this one hands over to
        // the real file by its bytes, keeping the process.
        started = top + "/start";
        QVERIFY(writeFile(started, "#!/bin/sh\nexec '" + folder + "/velmora' \"$@\"\n", 0755));
        expected = folder + "/DOCUMENTI/sub/vero.pdf";
    } else {
        folder = top + "/usr/lib/velmora";
        QVERIFY(makeFolders(folder + "/Documenti"));
        QVERIFY(makeSparseFile(folder + "/Documenti/nuovatar.pdf", ListedSize));
        QVERIFY(makeFolders(top + "/usr/bin/Documenti"));
        QVERIFY(makeSparseFile(top + "/usr/bin/Documenti/nuovatar.pdf", ListedSize));
        started = top + "/usr/bin/velmora";
        QCOMPARE(::symlink("../lib/velmora/velmora", started.constData()), 0);
        expected = folder + "/Documenti/nuovatar.pdf";
    }
    QVERIFY(writeFile(folder + "/velmora", program, 0755));
    const QByteArray log = top + "/opened.log";
    QVERIFY(makeFolders(top + "/stubs"));
    QVERIFY(writeFile(top + "/stubs/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log + "'\n", 0755));
    QVERIFY(makeFolders(top + "/runtime"));
    QCOMPARE(::chmod((top + "/runtime").constData(), 0700), 0);

    XSessionOptions options;
    options.environment.insert(QStringLiteral("PATH"), QFile::decodeName(top + "/stubs") + u':'
                                                           + qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    options.environment.insert(QStringLiteral("BROWSER"), QStringLiteral("/bin/true"));
    options.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QFile::decodeName(top + "/runtime"));
    XSession session(QFile::decodeName(started), Screen, options);
    QVERIFY2(session.error().isEmpty(), qPrintable(session.error()));

    // The first document link of the home pane shows its page.
    QVERIFY(session.click(QPoint(Screen.width() / 6, NavBar + HeadingBand + 4 + 20)));
    bool met = false;
    const QImage page = session.waitForScreen(showsDocumentPage, 10000, &met);
    QVERIFY2(met, "the document page with its link did not show");

    // Its link names nuovatar.pdf: the opener gets the one file that passed the check.
    QVERIFY(session.click(linkBox(page).center()));
    const auto opened = [&log] {
        QFile file(QFile::decodeName(log));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QVERIFY2(QTest::qWaitFor([&] { return opened().endsWith('\n'); }, 10000), "nothing reached the opener");
    const QString unsettled = session.settleOpener(page, top + "/stubs/xdg-open");
    QVERIFY2(unsettled.isEmpty(), qPrintable(unsettled));
    const QByteArrayList lines = opened().split('\n');
    QCOMPARE(lines.size(), 2); // one line and the end of it
    QVERIFY2(lines.first().startsWith("file://"), lines.first().constData());
    QCOMPARE(QByteArray::fromPercentEncoding(lines.first().mid(7)), expected);
    QVERIFY2(session.isRunning(), "the viewer ended");
}

QTEST_GUILESS_MAIN(TestE2eDocuments)
#include "tst_e2e_documents.moc"
