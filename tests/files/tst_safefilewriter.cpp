// What replacing a file keeps of the old one: its permissions and the link
// that named it; and that a new file is written whole, in pieces, with nothing
// left beside it.
#include "files/textfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace pavlune;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t permissions(const QString &path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

class TestSafeFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void keepsPermissions_data();
    void keepsPermissions();
    void replacesWhatALinkNames();
    void writesInPieces();
};

void TestSafeFileWriter::keepsPermissions_data()
{
    QTest::addColumn<int>("old"); // 0 for no old file
    QTest::newRow("new file") << 0;
    QTest::newRow("private file") << 0600;
    QTest::newRow("shared file") << 0664;
}

void TestSafeFileWriter::keepsPermissions()
{
    QFETCH(int, old);
    QTemporaryDir dir;
    const QString path = dir.filePath("record.txt");
    if (old) {
        QVERIFY(writeFileSafely(path, "old\r\n").isEmpty());
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(old)), 0);
    }
    QVERIFY(writeFileSafely(path, "new\r\n").isEmpty());
    QCOMPARE(contents(path), QByteArray("new\r\n"));
    if (old) {
        QCOMPARE(permissions(path), mode_t(old));
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(permissions(path), mode_t(0666 & ~mask));
    }
}

void TestSafeFileWriter::replacesWhatALinkNames()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("target.txt");
    const QString link = dir.filePath("link.txt");
    QVERIFY(writeFileSafely(target, "old\r\n").isEmpty());
    QVERIFY(QFile::link(target, link));
    QVERIFY(writeFileSafely(link, "new\r\n").isEmpty());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contents(target), QByteArray("new\r\n"));
}

void TestSafeFileWriter::writesInPieces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("record.txt");
    QVERIFY(writeFileSafely(path, "earlier\r\n").isEmpty());
    {
        SafeFileWriter file(path);
        QVERIFY(file.open().isEmpty());
        QVERIFY(file.write("first\r\n").isEmpty());
        // Until the commit the earlier file stays as it was.
        QCOMPARE(contents(path), QByteArray("earlier\r\n"));
        QVERIFY(file.write(QByteArray(3 << 20, 'x')).isEmpty());
        QVERIFY(file.commit().isEmpty());
    }
    QCOMPARE(contents(path), "first\r\n" + QByteArray(3 << 20, 'x'));
    {
        // A writer given up before its commit leaves the file as it was.
        SafeFileWriter file(path);
        QVERIFY(file.open().isEmpty());
        QVERIFY(file.write("abandoned").isEmpty());
    }
    QCOMPARE(contents(path).size(), 7 + (3 << 20));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"record.txt"});
}

QTEST_GUILESS_MAIN(TestSafeFileWriter)
#include "tst_safefilewriter.moc"
