// SPDX-License-Identifier: MIT
#include "files/savefile.h"
#include "files/settingsfile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pavlune;

// Lets Settings travel through QTest data columns: addColumn<Settings> and QFETCH need it
// registered as a metatype.
Q_DECLARE_METATYPE(Settings)

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void savedBytes();
    void noneSetIsNeverWritten();
    void saveFailureGivesTheReason();
};

namespace {
// Every folder starts as this path, so a row whose expected folder is it shows that load() left
// the field alone.
const QString kStartFolder = QStringLiteral("/start");

// Options at 1 and both folders at kStartFolder, exactly what the "no file" row expects.
Settings startSettings()
{
    return Settings{1, 1, kStartFolder, kStartFolder};
}
} // namespace

void TestSettingsFile::load_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::addColumn<Settings>("expected");
    // load() swaps an expected action folder equal to this text for the temporary folder's path,
    // in both folders, as that path exists only when the row runs.
    const QString program = QStringLiteral("PROGRAM");

    QTest::newRow("as written") << QByteArray(" 0 \r\n 1 \r\n/data/sets\r\n/data/records\r\n")
                                << Settings{0, 1, "/data/sets", "/data/records"};
    QTest::newRow("NoneSet is the program folder")
        << QByteArray(" 1 \r\n 0 \r\nNoneSet\r\nNoneSet\r\n") << Settings{1, 0, program, program};
    // Lower case or a trailing blank breaks the match, and folder lines keep their blanks.
    QTest::newRow("NoneSet compared exactly")
        << QByteArray("1\r\n1\r\nnoneset\r\nNoneSet \r\n") << Settings{1, 1, "noneset", "NoneSet "};
    QTest::newRow("digits without blanks, LF lines")
        << QByteArray("0\n0\n/a\n/b\n") << Settings{0, 0, "/a", "/b"};
    QTest::newRow("lines after the fourth ignored")
        << QByteArray(" 0 \r\n 0 \r\n/a\r\n/b\r\n 1 \r\n/c\r\n") << Settings{0, 0, "/a", "/b"};
    QTest::newRow("no file") << QByteArray() << startSettings();
    QTest::newRow("two lines") << QByteArray(" 0 \r\n 0 \r\n")
                               << Settings{0, 0, kStartFolder, kStartFolder};
    QTest::newRow("options that are not 0 or 1")
        << QByteArray("2\r\nyes\r\n/a\r\n/b\r\n") << Settings{1, 1, "/a", "/b"};
    QTest::newRow("empty folder lines")
        << QByteArray("0\r\n0\r\n\r\n\r\n") << Settings{0, 0, kStartFolder, kStartFolder};
    // E9 is not valid UTF-8 here, so the folder line decodes as Windows-1252 and E9 becomes é.
    QTest::newRow("windows-1252 folder") << QByteArray("1\r\n1\r\nC:\\Donn\xE9"
                                                       "es\r\n/b\r\n")
                                         << Settings{1, 1, QString::fromUtf8("C:\\Données"), "/b"};
}

void TestSettingsFile::load()
{
    QFETCH(QByteArray, file);
    QFETCH(Settings, expected);
    QTemporaryDir dir;
    // An empty row writes nothing, so "no file" reads from a folder without the settings file.
    if (!file.isEmpty())
        QVERIFY(writeFileSafely(SettingsFile::path(dir.path()), file).isEmpty());
    if (expected.actionFolder == "PROGRAM")
        expected.actionFolder = expected.recordFolder = dir.path();

    // Starting from startSettings() makes any field that load() skips show its start value.
    Settings settings = startSettings();
    SettingsFile::load(dir.path(), settings);
    QCOMPARE(settings.recordOff, expected.recordOff);
    QCOMPARE(settings.autoSaveRecordFileId, expected.autoSaveRecordFileId);
    QCOMPARE(settings.actionFolder, expected.actionFolder);
    QCOMPARE(settings.recordFolder, expected.recordFolder);
}

void TestSettingsFile::savedBytes()
{
    QTemporaryDir dir;
    QVERIFY(SettingsFile::save(dir.path(), Settings{0, 1, "/a b", "/c"}).isEmpty());
    QFile file(dir.filePath("RoradeVavezConfig.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each option is written as blank, digit, blank, every line ends in CR LF, and folders go out
    // as given, blank included.
    QCOMPARE(file.readAll(), QByteArray(" 0 \r\n 1 \r\n/a b\r\n/c\r\n"));
}

void TestSettingsFile::noneSetIsNeverWritten()
{
    QTemporaryDir dir;
    QVERIFY(writeFileSafely(SettingsFile::path(dir.path()), "1\r\n1\r\nNoneSet\r\nNoneSet\r\n")
                .isEmpty());
    Settings settings;
    SettingsFile::load(dir.path(), settings);
    // Saving what was loaded writes the folder's real path in UTF-8, not the word NoneSet.
    QVERIFY(SettingsFile::save(dir.path(), settings).isEmpty());
    QFile file(SettingsFile::path(dir.path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray folder = dir.path().toUtf8();
    QCOMPARE(file.readAll(), " 1 \r\n 1 \r\n" + folder + "\r\n" + folder + "\r\n");
}

void TestSettingsFile::saveFailureGivesTheReason()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone");
    // The folder "gone" does not exist, so save() must fail and return an error naming the
    // settings file.
    const QString error = SettingsFile::save(missing, Settings{});
    QVERIFY2(error.contains("RoradeVavezConfig.ini"), qPrintable(error));
    QVERIFY(!QFile::exists(SettingsFile::path(missing)));
}

QTEST_APPLESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
