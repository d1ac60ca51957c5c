// SPDX-License-Identifier: MIT
#include "files/programfolder.h"

#include <QtTest>

using pavlune::provideDeliveredFiles;

namespace {

// The help text holds CR LF line ends and a UTF-8 é, so the byte-for-byte comparisons below would
// fail if a copy changed line ends or encoding.
const QString kHelp = QStringLiteral("PavluneHelp.txt");
const QString kDescription = QStringLiteral("Pavlune.project");

// A failed QVERIFY2 or QCOMPARE here marks the test as failed but returns only from this helper,
// so the caller goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as "<missing>" rather than as empty bytes, so a copy that was
// never made does not match an original.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// A package's files in share/pavlune and a user's program folder, made on
// the first start.
class TestProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStartMakesTheFolderAndCopies();
    void laterStartsKeepOrRenewCopies_data();
    void laterStartsKeepOrRenewCopies();
    void failuresAreSaidAndTheRestIsCopied();

private:
    // Runs one program start that delivers both files and returns its error text; every test
    // expects an empty string when nothing failed.
    QString start() { return provideDeliveredFiles(m_delivered, m_folder, {kHelp, kDescription}); }

    // Held by pointer so that init() can replace it before each test function and each data row,
    // which gives every run a fresh tree.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_delivered;
    // init() does not create this folder, so the first start has to make it.
    QString m_folder;
};

void TestProgramFolder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_delivered = m_dir->filePath(QStringLiteral("usr/share/pavlune"));
    m_folder = m_dir->filePath(QStringLiteral("home/.local/share/pavlune"));
    QVERIFY(QDir().mkpath(m_delivered));
    // Only the package folder is filled; the user's folder starts absent.
    writeBytes(m_delivered + "/" + kHelp, "Help\r\nwith \xc3\xa9 and CR LF\r\n");
    writeBytes(m_delivered + "/" + kDescription, "Title=\"Pavlune\"\r\n");
}

void TestProgramFolder::firstStartMakesTheFolderAndCopies()
{
    QCOMPARE(start(), QString());
    QCOMPARE(readBytes(m_folder + "/" + kHelp), readBytes(m_delivered + "/" + kHelp));
    QCOMPARE(readBytes(m_folder + "/" + kDescription), readBytes(m_delivered + "/" + kDescription));
    // The copies are the user's to change.
    QVERIFY(QFileInfo(m_folder + "/" + kHelp).isWritable());
    // A second start changes nothing.
    const QByteArray digests = readBytes(m_folder + "/" + pavlune::kDeliveredCopiesFileName);
    // A second start with unchanged originals must leave the list of copies byte-identical.
    QCOMPARE(start(), QString());
    QCOMPARE(readBytes(m_folder + "/" + pavlune::kDeliveredCopiesFileName), digests);
}

void TestProgramFolder::laterStartsKeepOrRenewCopies_data()
{
    // What is in the program folder before a start with a newer package's help.
    QTest::addColumn<QString>("before");
    // Set when the second start must replace the copy with the newer help.
    QTest::addColumn<bool>("renewed");

    QTest::newRow("the copy as made") << "copy" << true;
    QTest::newRow("the copy as the user edited it") << "edited" << false;
    QTest::newRow("a file the user put there before the first start") << "own" << false;
    QTest::newRow("the copy deleted by the user") << "deleted" << true;
    // With the list of copies gone, the test expects the untouched first copy to stay, the same as
    // for the user's own file.
    QTest::newRow("the copy as made, the list of copies lost") << "list lost" << false;
}

void TestProgramFolder::laterStartsKeepOrRenewCopies()
{
    QFETCH(QString, before);
    QFETCH(bool, renewed);
    const QString copy = m_folder + "/" + kHelp;
    const QByteArray own = "The user's own help\r\n";
    const QByteArray first = readBytes(m_delivered + "/" + kHelp);
    // The user's own file has to exist before the first start, so that start finds it already in
    // place.
    if (before == "own") {
        QVERIFY(QDir().mkpath(m_folder));
        writeBytes(copy, own);
    }
    // The edit, delete or list loss happens after this first start, so it acts on the copy that
    // start made.
    QCOMPARE(start(), QString());
    if (before == "edited")
        writeBytes(copy, own);
    if (before == "deleted")
        QVERIFY(QFile::remove(copy));
    if (before == "list lost")
        QVERIFY(QFile::remove(m_folder + "/" + pavlune::kDeliveredCopiesFileName));

    const QByteArray newer = "Help of the next version\r\n";
    writeBytes(m_delivered + "/" + kHelp, newer);
    QCOMPARE(start(), QString());
    // For example, "deleted" expects the newer help to appear, while "edited" expects the user's
    // text to survive the second start.
    if (renewed)
        QCOMPARE(readBytes(copy), newer);
    else
        QCOMPARE(readBytes(copy), before == "list lost" ? first : own);
}

void TestProgramFolder::failuresAreSaidAndTheRestIsCopied()
{
    // With one original gone, the error must name its path and the other file must still be
    // copied.
    QVERIFY(QFile::remove(m_delivered + "/" + kHelp));
    const QString error = start();
    QVERIFY2(error.contains(m_delivered + "/" + kHelp), qPrintable(error));
    QCOMPARE(readBytes(m_folder + "/" + kDescription), readBytes(m_delivered + "/" + kDescription));

    // A file where the folder should be.
    const QString blocked = m_dir->filePath(QStringLiteral("blocked"));
    // A plain file at this path makes it impossible to create blocked/pavlune, and the error must
    // name that folder.
    writeBytes(blocked, "x");
    const QString folderError =
        provideDeliveredFiles(m_delivered, blocked + "/pavlune", {kDescription});
    QVERIFY2(folderError.contains(blocked + "/pavlune"), qPrintable(folderError));
}

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
