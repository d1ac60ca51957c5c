// SPDX-License-Identifier: MIT
// Saving a file: what replacing it keeps of the old one (its permissions and
// the link that named it), a new file written whole, in pieces, with nothing
// left beside it, the bytes as given, and a failed save that leaves the old
// file as it was.
#include "files/savefile.h"

#include "common/filesizelimit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace pavlune;

namespace {

// A missing file reads as empty bytes, so the checks below compare against the expected text,
// never against empty content.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The result of stat is not checked; the zeroed struct then yields 0. The 07777 mask drops the
// file-type bits, so a regular file with mode 0100644 gives 0644.
mode_t permissions(const QString &path)
{
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void keepsPermissions_data();
    void keepsPermissions();
    void replacesWhatALinkNames();
    void writesInPieces();
    void writesTheBytesGiven();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void syncFolderTellsWhyNot_data();
    void syncFolderTellsWhyNot();
};

void TestSaveFile::keepsPermissions_data()
{
    QTest::addColumn<int>("old"); // 0 for no old file
    QTest::newRow("new file") << 0;
    QTest::newRow("private file") << 0600;
    QTest::newRow("shared file") << 0664;
}

// The old file is chmodded to the row's mode and the replacement must carry that mode. A new file
// must get 0666 less the umask, so a umask of 022 gives 0644.
void TestSaveFile::keepsPermissions()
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
        // The umask can only be read by setting it, so it is set to 0 and restored at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(permissions(path), mode_t(0666 & ~mask));
    }
}

// Writing through a symlink must change the target's bytes and leave the link still a link.
void TestSaveFile::replacesWhatALinkNames()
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

void TestSaveFile::writesInPieces()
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
        // 3 << 20 is 3145728 bytes, enough to need many writes.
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
    // 7 is the length of "first\r\n", so the file must still be 3145735 bytes long. The listing
    // shows that the abandoned writer left no stray file beside it.
    QCOMPARE(contents(path).size(), 7 + (3 << 20));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"record.txt"});
}

void TestSaveFile::writesTheBytesGiven()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    QByteArray bytes;
    // appendLine accepts both a QStringView and a std::string_view, encodes é as UTF-8 C3 A9 and
    // ends each line with CR LF.
    appendLine(bytes, QStringView(u"Café"));
    appendLine(bytes, std::string_view("plain"));
    QVERIFY(writeFileSafely(path, bytes).isEmpty());
    QCOMPARE(contents(path), QByteArray("Caf\xC3\xA9\r\nplain\r\n"));
}

void TestSaveFile::failureKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("how");
    // The reason is text from the system's error message that the returned error must contain.
    QTest::addColumn<QString>("reason");
    QTest::newRow("the disk fills up") << "file size limit"
                                       << "File too large";
    QTest::newRow("its folder is gone") << "folder removed"
                                        << "No such file or directory";
}

void TestSaveFile::failureKeepsTheOldFile()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.filePath("records");
    const QString path = folder + "/record.txt";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFileSafely(path, "earlier\r\n").isEmpty());
    QString error;
    if (how == "file size limit") {
        // While this limit is in scope, the 1 MiB write is expected to fail with "File too large".
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        error = writeFileSafely(path, QByteArray(1 << 20, 'x'));
    } else {
        // The folder "gone" never exists, so open must already fail, before any write.
        SafeFileWriter file(dir.filePath("gone/record.txt"));
        error = file.open();
    }
    QVERIFY2(error.contains(reason), qPrintable(error));
    // After either failure the earlier bytes must be intact, and the records folder must hold
    // nothing beside record.txt.
    QCOMPARE(contents(path), QByteArray("earlier\r\n"));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"record.txt"});
}

// A sync cannot be seen from here; a folder that cannot be synced is reported.
void TestSaveFile::syncFolderTellsWhyNot_data()
{
    QTest::addColumn<QString>("name");
    // Names are relative to the temporary folder; "records/record.txt" is a file, so syncing it as
    // a folder must fail.
    QTest::addColumn<QString>("reason"); // empty for success
    QTest::newRow("a folder") << "records" << QString();
    QTest::newRow("a missing folder") << "gone"
                                      << "No such file or directory";
    QTest::newRow("a file") << "records/record.txt"
                            << "Not a directory";
}

void TestSaveFile::syncFolderTellsWhyNot()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("records"));
    QVERIFY(writeFileSafely(dir.filePath("records/record.txt"), "row\r\n").isEmpty());
    // The comparison is exact: the error must equal the reason, and success must be an empty
    // string.
    QCOMPARE(syncFolder(dir.filePath(name)), reason);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
