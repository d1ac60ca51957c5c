// SPDX-License-Identifier: MIT
#include "files/aboutfile.h"
#include "files/textlines.h"

#include <QtTest>

using pavlune::composeAbout;

// Checks composeAbout on hand-made line lists, then on the description file the build places
// beside the program.
class TestAboutFile : public QObject
{
    Q_OBJECT

private slots:
    void picksTitleAndVersionLines_data();
    void picksTitleAndVersionLines();
    void deliveredDescriptionShowsItsVersion();
};

void TestAboutFile::picksTitleAndVersionLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    // An empty list yields an empty text and an empty title.
    QTest::newRow("empty file") << QStringList{} << QString() << QString();
    // Lines with neither a version key nor a title key are left out of both results.
    QTest::newRow("no key at all")
        << QStringList{"Type=Exe", "Name=\"Pavlune\""} << QString() << QString();
    // A key line is copied into the text and followed by LF then CR ("\n\r"), the reverse of the
    // usual CR LF. With no title line, the title stays empty.
    QTest::newRow("no title line") << QStringList{"MajorVer=1"} << "MajorVer=1\n\r" << QString();
    // A title line becomes the title as "This Software " followed by the whole line, and it adds
    // nothing to the text.
    QTest::newRow("title line") << QStringList{"Type=Exe", "Title=\"Pavlune\""} << QString()
                                << "This Software Title=\"Pavlune\"";
    // Each title line replaces the one before it, so only the last one counts.
    QTest::newRow("last title line wins") << QStringList{"Title=\"First\"", "Title=\"Second\""}
                                          << QString() << "This Software Title=\"Second\"";
    // Keys match only in their exact letter case, so lowercase "majorver" and "title" count as
    // neither.
    QTest::newRow("key in other letter case")
        << QStringList{"majorver=1", "title=\"Pavlune\""} << QString() << QString();
    // Kept lines stay in file order, and "Type=Exe" between them is dropped.
    QTest::newRow("lines in file order, each ended by LF CR")
        << QStringList{"MinorVer=0", "Type=Exe", "MajorVer=1", "VersionComments=\"x\""}
        << "MinorVer=0\n\rMajorVer=1\n\rVersionComments=\"x\"\n\r" << QString();
    // Spaces around the line are kept; nothing is trimmed.
    QTest::newRow("line shown unchanged")
        << QStringList{"  VersionLegalCopyright = \"(C) 2026, Someone\"  "}
        << "  VersionLegalCopyright = \"(C) 2026, Someone\"  \n\r" << QString();
    // A line is added once for each key it contains, so a line with two keys shows twice.
    QTest::newRow("line with two keys shown twice")
        << QStringList{"MajorVer=1 MinorVer=2"}
        << "MajorVer=1 MinorVer=2\n\rMajorVer=1 MinorVer=2\n\r" << QString();
    // A key counts wherever it appears in the line, even inside a quoted value.
    QTest::newRow("comment mentioning a key")
        << QStringList{"Comment=\"raise MajorVer for each release\""}
        << "Comment=\"raise MajorVer for each release\"\n\r" << QString();
    // The title check and the key check are independent, so one line can count as both.
    QTest::newRow("title line holding a key is both")
        << QStringList{"Title=\"VersionProductName\""} << "Title=\"VersionProductName\"\n\r"
        << "This Software Title=\"VersionProductName\"";
    // None of these ten key lines holds a second key, so each shows exactly once and in file
    // order.
    QTest::newRow("every version key")
        << QStringList{"VersionComments=a",
                       "VersionCompanyName=b",
                       "MajorVer=1",
                       "MinorVer=2",
                       "RevisionVer=3",
                       "VersionDescription=c",
                       "VersionLegalCopyright=d",
                       "VersionLegalTrademarks=e",
                       "VersionProductName=f",
                       "VersionFileDescription=g"}
        << "VersionComments=a\n\rVersionCompanyName=b\n\rMajorVer=1\n\rMinorVer=2\n\r"
           "RevisionVer=3\n\rVersionDescription=c\n\rVersionLegalCopyright=d\n\r"
           "VersionLegalTrademarks=e\n\rVersionProductName=f\n\rVersionFileDescription=g\n\r"
        << QString();
}

void TestAboutFile::picksTitleAndVersionLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QFETCH(QString, title);

    const pavlune::AboutText about = composeAbout(lines);
    QCOMPARE(about.text, text);
    QCOMPARE(about.title, title);
}

// The description delivered with the program, as the build made it from its
// template: each fact on a line of its own, no key showing up in another line
// by accident, and the version the program was built with.
void TestAboutFile::deliveredDescriptionShowsItsVersion()
{
    // PAVLUNE_PROGRAM_DIR is a string literal from the build, joined to the file name by literal
    // concatenation.
    const QString path = QStringLiteral(PAVLUNE_PROGRAM_DIR "/Pavlune.project");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file ends in CR LF, and the count of CR LF pairs equals both the count of LF bytes and
    // the count of CR bytes. So every line end is CR LF, with no bare CR or LF.
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
    QCOMPARE(bytes.count("\r\n"), bytes.count('\r'));

    const pavlune::TextFileContent content = pavlune::readTextFile(path);
    QVERIFY(content.read());
    const pavlune::AboutText about = composeAbout(content.lines);
    // PAVLUNE_VERSION must have three dot-separated parts; "1.2.3" would give MajorVer=1,
    // MinorVer=2 and RevisionVer=3 below.
    const QStringList version = QStringLiteral(PAVLUNE_VERSION).split('.');
    QCOMPARE(version.size(), 3);
    QCOMPARE(about.title, "This Software Title=\"Pavlune\"");
    // Splitting on "\n\r" with SkipEmptyParts drops the empty piece after the last line end.
    // Because composeAbout keeps file order, this list also fixes the order of the lines in the
    // file.
    QCOMPARE(about.text.split("\n\r", Qt::SkipEmptyParts),
             (QStringList{"MajorVer=" + version.value(0), "MinorVer=" + version.value(1),
                          "RevisionVer=" + version.value(2),
                          "VersionComments=\"Records the letter keys A to Z with the time of day "
                          "to the hundredth of a second.\"",
                          "VersionCompanyName=\"The Pavlune developers\"",
                          "VersionFileDescription=\"Pavlune key action recorder\"",
                          "VersionLegalCopyright=\"Copyright (C) 2026 The Pavlune developers\"",
                          "VersionProductName=\"Pavlune\""}));
}

// Builds a main that runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestAboutFile)
#include "tst_aboutfile.moc"
