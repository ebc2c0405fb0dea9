/*
 * Tests Platform::readRegularFile, which returns a file's bytes only when the name leads to a
 * regular file no larger than the given limit, and an empty optional otherwise. readRegularFile
 * builds each row's case in a fresh temporary folder: a plain file, a symbolic link, a FIFO, a
 * folder, a missing name or an absolute device path. It then compares the outcome with the row. A
 * second slot checks that the limit holds on the bytes actually read from a /proc file whose stat
 * size is zero.
 */
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Reading a file a page names: never blocking, never beyond the bound.
class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void readRegularFile_data();
    void readRegularFile();
    void procFileThatClaimsNoSize();
};

void TestFiles::readRegularFile_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("file within the bound") << QByteArray("abc") << qint64(10) << true << QByteArray("abc");
    // Ten bytes pass a limit of 10 and eleven fail, so the limit is inclusive.
    QTest::newRow("file exactly at the bound") << QByteArray("abcdefghij") << qint64(10) << true
                                               << QByteArray("abcdefghij");
    QTest::newRow("file one byte beyond the bound") << QByteArray("abcdefghijk") << qint64(10) << false << QByteArray();
    // An empty regular file still counts as a successful read of zero bytes.
    QTest::newRow("empty file") << QByteArray("") << qint64(10) << true << QByteArray();
    QTest::newRow("link to a file") << QByteArray("link") << qint64(10) << true << QByteArray("abc");
    // Nothing ever opens this FIFO for writing, so a reader that waited on it would hang the row
    // instead of finishing it.
    QTest::newRow("FIFO without a writer") << QByteArray("fifo") << qint64(10) << false << QByteArray();
    QTest::newRow("folder") << QByteArray("folder") << qint64(10) << false << QByteArray();
    // Reading /dev/zero never reaches an end, so this row ends only if the call stops on the kind
    // of file or on the bytes read.
    QTest::newRow("device that never ends") << QByteArray("/dev/zero") << qint64(10) << false << QByteArray();
    QTest::newRow("missing") << QByteArray("missing") << qint64(10) << false << QByteArray();
}

void TestFiles::readRegularFile()
{
    QFETCH(QByteArray, kind);
    QFETCH(qint64, limit);
    QFETCH(bool, read);
    QFETCH(QByteArray, bytes);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("entry")));
    const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("file")));
    QFile target(QFile::decodeName(file));
    QVERIFY(target.open(QIODevice::WriteOnly));
    // The kind text becomes the file's content, except in the link row, whose target holds the
    // expected "abc". For the other special kinds, this file only sits beside the entry.
    target.write(kind == "link" ? QByteArray("abc") : kind);
    target.close();
    // Rows with an ordinary kind read the plain file itself; the branches below redirect to the
    // entry path or to an absolute path.
    QByteArray named = file;
    if (kind == "link") {
        QVERIFY(QFile::link(QFile::decodeName(file), QFile::decodeName(path)));
        named = path;
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        named = path;
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(QFile::decodeName(path)));
        named = path;
    } else if (kind == "missing") {
        named = path;
    } else if (kind.startsWith('/')) {
        named = kind;
    }

    const std::optional<QByteArray> result = Platform::readRegularFile(named, limit);
    QCOMPARE(result.has_value(), read);
    // Bytes are compared only on success, since a refused read has nothing to compare.
    if (read)
        QCOMPARE(*result, bytes);
}

void TestFiles::procFileThatClaimsNoSize()
{
    // Its size reads as 0, yet it has content: the bound holds on what is read.
    const QByteArray status = "/proc/self/status";
    struct stat info {};
    QCOMPARE(::stat(status.constData(), &info), 0);
    // Asserting the zero size first makes sure the case under test really arises on this system.
    QCOMPARE(qint64(info.st_size), qint64(0));
    const std::optional<QByteArray> whole = Platform::readRegularFile(status, 1024 * 1024);
    // With a 1 MiB limit the whole status text is read, and it begins with its Name: line.
    QVERIFY(whole);
    QVERIFY2(whole->startsWith("Name:"), whole->constData());
    // A 16-byte limit is below what the read returns, so the call must refuse even though stat
    // reports 0 bytes.
    QVERIFY(!Platform::readRegularFile(status, 16));
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
