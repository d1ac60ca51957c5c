// SPDX-License-Identifier: MIT
#include "common/commandsfixture.h"
#include "common/fakeclock.h"
#include "common/scripteddialogs.h"
#include "files/filecommands.h"
#include "files/savefile.h"
#include "files/session.h"
#include "recording/keyrecorder.h"
#include "recording/recordlist.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace pavlune;

namespace {

// A test fixture on top of CommandsFixture that answers file dialogs from the queue in
// dialogs.answers, in order. It also records in steps every flag the commands return, so a test
// can compare the whole sequence across several commands at once.
struct Fixture : CommandsFixture<ScriptedDialogs>
{
    // writeFileSafely returns an empty string on success. A failed QVERIFY here returns only from
    // this helper, but the calling test is already marked as failed.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QVERIFY(writeFileSafely(path(name), bytes).isEmpty());
    }
    // Returns "<missing>" when the file cannot be opened, so a missing file can never compare
    // equal to an empty one.
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Queues the path as the next dialog answer before running the command, because loadActions
    // takes its file name from the dialog.
    void load(const QString &name)
    {
        dialogs.answers << path(name);
        loadActions();
    }

    // The commands, each result logged in steps: "settings" where the
    // settings are due, "refused" where the file was refused.
    void loadActions() { log(commands.loadActions()); }
    void saveActions() { log(commands.saveActions()); }
    void clearActions() { log(commands.clearActions()); }
    // autoSave is passed on to saveRecord. It decides whether the record dialog opens with a
    // proposed name or with the last name (see proposalOnlyWithAutoSave).
    bool saveRecord()
    {
        const FileCommands::Result result = commands.saveRecord(autoSave);
        log(result);
        return result.written;
    }
    // settingsDue is logged before refused, so a result with both flags gives "settings",
    // "refused" in that order.
    void log(const FileCommands::Result &result)
    {
        if (result.settingsDue)
            steps << QStringLiteral("settings");
        if (result.refused)
            steps << QStringLiteral("refused");
    }

    // Defaults to true, which is the case the proposedNames rows rely on.
    bool autoSave = true;
    QStringList steps;
};

// Standalone reader for paths outside a Fixture, as in the journal-folder test. It returns
// "<unreadable>" when the file cannot be opened.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Builds one text per key. Each text names its own letter and carries non-ASCII characters, so a
// round trip must keep multi-byte characters and the key order: k = 2 gives "Ação C ü€". Index 7
// is emptied to check that empty texts are kept in place.
QStringList lettersWithAccents()
{
    QStringList texts;
    for (int k = 0; k < kKeyCount; ++k)
        texts << QString::fromUtf8("Ação %1 ü€").arg(QChar('A' + k));
    texts[7] = QString(); // empty texts survive as empty lines
    return texts;
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void roundTripOf26Texts();
    void loadedFiles_data();
    void loadedFiles();
    void loadEndsByLineCount_data();
    void loadEndsByLineCount();
    void sizeLimit_data();
    void sizeLimit();
    void caption_data();
    void caption();
    void loadFailuresChangeNothing_data();
    void loadFailuresChangeNothing();
    void cancels();
    void clearActions();
    void saveActionsFailureKeepsOldFile();
    void recordFileBytes();
    void everyRowSaved_data();
    void everyRowSaved();
    void proposedNames_data();
    void proposedNames();
    void proposalOnlyWithAutoSave();
    void recordFailureKeepsOldFile();
    void noSaveIntoTheJournalFolder_data();
    void noSaveIntoTheJournalFolder();
};

// Saves all key texts, then checks the dialog filter and the file's line structure. The check also
// confirms the file does not start with a UTF-8 byte-order mark.
void TestFileCommands::roundTripOf26Texts()
{
    Fixture f;
    f.setActions(lettersWithAccents());
    f.dialogs.answers << f.path("set.act");
    f.saveActions();
    QCOMPARE(f.steps, QStringList{"settings"});
    QCOMPARE(f.dialogs.shown.last().state.filter, "Action Files (*.act)|*.act");
    const QByteArray bytes = f.read("set.act");
    // One CRLF per key, so the empty eighth text still takes a full line.
    QCOMPARE(bytes.count("\r\n"), 26);
    QVERIFY(bytes.endsWith("\r\n"));
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));

    // The second fixture first runs a load with an empty answer. It then clears answers and steps,
    // so only the real load of set.act is checked below.
    Fixture g;
    g.load(QString());
    g.dialogs.answers.clear();
    g.dialogs.answers << f.path("set.act");
    g.steps.clear();
    g.loadActions();
    QCOMPARE(g.actions(), lettersWithAccents());
    // The 26th line ends the command before the settings are saved.
    QCOMPARE(g.steps, QStringList{});
}

// Each row gives raw file bytes and the first three texts they must load as. Lines that are not
// valid UTF-8 load as Windows-1252.
void TestFileCommands::loadedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("firstThree");
    QTest::newRow("windows-1252") << QByteArray("Caf\xE9\r\nN\xE4he\r\n\x80 5\r\n")
                                  << QStringList{QString::fromUtf8("Café"),
                                                 QString::fromUtf8("Nähe"),
                                                 QString::fromUtf8("€ 5")};
    // Each line is UTF-8 or Windows-1252 on its own: a stray byte (a file made
    // on Windows, a torn write) spoils no other line.
    QTest::newRow("windows-1252 line among utf-8 lines")
        << QByteArray("\xC3\x9C"
                      "ber\r\nCaf\xE9\r\n\xE2\x82\xAC 5\r\n")
        << QStringList{QString::fromUtf8("Über"), QString::fromUtf8("Café"),
                       QString::fromUtf8("€ 5")};
    QTest::newRow("utf-8 lines after a windows-1252 line")
        << QByteArray("N\xE4he\r\n\xC3\x9C"
                      "ber\r\nT\xC3\xBCr\r\n")
        << QStringList{QString::fromUtf8("Nähe"), QString::fromUtf8("Über"),
                       QString::fromUtf8("Tür")};
    // A multi-byte sequence cut off at the end of the file fails UTF-8 decoding. That line
    // therefore falls back to Windows-1252, where byte C3 reads as "Ã".
    QTest::newRow("utf-8 cut short in the last line")
        << QByteArray("\xC3\x9C"
                      "ber\r\nT\xC3\xBCr\r\nT\xC3")
        << QStringList{QString::fromUtf8("Über"), QString::fromUtf8("Tür"),
                       QString::fromUtf8("TÃ")};
    // The byte-order mark is removed from the first line, and the next line is still decoded on
    // its own.
    QTest::newRow("byte-order mark, then a windows-1252 line")
        << QByteArray("\xEF\xBB\xBF"
                      "Caf\xE9\r\n\xC3\x9C"
                      "ber\r\nx")
        << QStringList{QString::fromUtf8("Café"), QString::fromUtf8("Über"), "x"};
    // LF alone and a lone CR both end lines, and an unended last line still counts as a line.
    QTest::newRow("LF only") << QByteArray("one\ntwo\nthree\n")
                             << QStringList{"one", "two", "three"};
    QTest::newRow("lone CR, last line unended")
        << QByteArray("one\rtwo\rthree") << QStringList{"one", "two", "three"};
}

// Loads the bytes, then saves and reloads them in a fresh fixture. The texts must survive the save
// unchanged, whatever encoding they were read from.
void TestFileCommands::loadedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, firstThree);
    Fixture f;
    f.write("in.act", bytes);
    f.load("in.act");
    QCOMPARE(f.actions().mid(0, 3), firstThree);
    // Saved and loaded again, they stay as they were.
    f.dialogs.answers << f.path("again.act");
    // The only answer left in the queue is again.act, so the save goes there.
    f.saveActions();
    Fixture g;
    g.dialogs.answers << f.path("again.act");
    g.loadActions();
    QCOMPARE(g.actions().mid(0, 3), firstThree);
}

// With fewer lines than keys, the command still reports settings due. With kKeyCount lines or
// more, it reports nothing.
void TestFileCommands::loadEndsByLineCount_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("3 lines") << 3 << QStringList{"settings"};
    QTest::newRow("25 lines") << 25 << QStringList{"settings"};
    QTest::newRow("26 lines") << 26 << QStringList{};
    QTest::newRow("30 lines") << 30 << QStringList{};
}

void TestFileCommands::loadEndsByLineCount()
{
    QFETCH(int, lines);
    QFETCH(QStringList, steps);
    Fixture f;
    f.setActions(QStringList(kKeyCount, QStringLiteral("before")));
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += "line " + QByteArray::number(i) + "\r\n";
    f.write("in.act", bytes);
    f.load("in.act");
    QCOMPARE(f.steps, steps);
    for (int k = 0; k < kKeyCount; ++k)
        QCOMPARE(f.actions()[k], k < lines ? QStringLiteral("line %1").arg(k) : "before");
}

// The boundary is inclusive: 65000 bytes loads and 65001 is refused.
void TestFileCommands::sizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("65000 bytes") << 65000 << true;
    QTest::newRow("65001 bytes") << 65001 << false;
}

void TestFileCommands::sizeLimit()
{
    QFETCH(int, size);
    QFETCH(bool, loaded);
    Fixture f;
    f.setActions(QStringList(kKeyCount, QStringLiteral("before")));
    // The file is exactly size bytes long: the 7 bytes of "first\r\n" plus size - 7 'x' bytes. For
    // example, 65001 gives 7 + 64994.
    f.write("big.act", "first\r\n" + QByteArray(size - 7, 'x'));
    f.load("big.act");
    QCOMPARE(f.actions()[0], loaded ? "first" : "before");
    QCOMPARE(f.dialogs.messages,
             loaded ? QStringList{} : QStringList{"The file is too large to open."});
    QCOMPARE(f.dialogs.titles, loaded ? QStringList{} : QStringList{"Pavlune"});
    // A refused file leaves the caption as the bare program name, while a loaded one adds the file
    // name to it.
    QCOMPARE(f.commands.caption() == "Pavlune", !loaded);
    QCOMPARE(f.steps, loaded ? QStringList{"settings"} : QStringList{"refused"});
    // A refused file still becomes the dialog's file name.
    QCOMPARE(f.commands.actionDialog().fileName, f.path("big.act"));
}

// The expected captions show the pattern: "Pavlune", then the first 10 characters of the path, "
// .... ", then its last 20 characters. The two parts may overlap. A name shorter than either part
// appears whole in both, as "/a.act" does.
void TestFileCommands::caption_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("caption");
    QTest::newRow("overlapping ends") << "C:\\Data\\Sets\\Piano.act"
                                      << "Pavlune C:\\Data\\Se .... \\Data\\Sets\\Piano.act";
    QTest::newRow("short name used whole") << "/a.act"
                                           << "Pavlune /a.act .... /a.act";
    QTest::newRow("long name") << "/home/ann/coding/sets/classroom-morning.act"
                               << "Pavlune /home/ann/ .... lassroom-morning.act";
}

void TestFileCommands::caption()
{
    QFETCH(QString, fileName);
    QFETCH(QString, caption);
    QCOMPARE(FileCommands::captionFor(fileName), caption);
}

// Covers three cases: a missing file, a folder in the file's place, and an empty file. Each row
// gives a fragment the error message must contain.
void TestFileCommands::loadFailuresChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing.act"
                             << "No such file";
    QTest::newRow("folder") << "folder.act"
                            << "folder";
    QTest::newRow("empty") << "empty.act"
                           << "empty";
}

// Every failure must leave the texts and caption untouched, log exactly one "refused", and show
// one message that names both the path and the reason.
void TestFileCommands::loadFailuresChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    Fixture f;
    QDir(f.dir.path()).mkdir("folder.act");
    f.write("empty.act", QByteArray());
    f.setActions(QStringList(kKeyCount, QStringLiteral("before")));
    f.load(name);
    QCOMPARE(f.actions(), QStringList(kKeyCount, "before"));
    QCOMPARE(f.commands.caption(), "Pavlune");
    QCOMPARE(f.steps, QStringList{"refused"});
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].contains(f.path(name)), qPrintable(f.dialogs.messages[0]));
    QVERIFY2(f.dialogs.messages[0].contains(reason), qPrintable(f.dialogs.messages[0]));
}

// The first save uses up the only queued answer. The three commands after it find no answer and
// are cancelled, yet each still reports settings due.
void TestFileCommands::cancels()
{
    Fixture f;
    f.setActions(QStringList(kKeyCount, QStringLiteral("kept")));
    f.dialogs.answers << f.path("first.act");
    f.saveActions();
    f.steps.clear();

    f.saveActions();                 // cancelled
    f.loadActions();                 // cancelled
    QCOMPARE(f.saveRecord(), false); // cancelled
    QCOMPARE(f.steps, (QStringList{"settings", "settings", "settings"}));
    QCOMPARE(f.actions(), QStringList(kKeyCount, "kept"));
    QCOMPARE(f.commands.actionDialog().fileName, f.path("first.act"));
    // The cancelled commands created no file besides first.act.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"first.act"});
    // The proposed name stays in the record dialog after a cancel.
    QCOMPARE(f.commands.recordDialog().fileName, f.path("first") + " 130116143507");
}

// Clearing empties every text, drops the caption's file name and the action dialog's file name,
// and returns no flags.
void TestFileCommands::clearActions()
{
    Fixture f;
    f.write("in.act", "a\r\nb\r\n");
    f.load("in.act");
    f.steps.clear();
    f.clearActions();
    QCOMPARE(f.actions(), QStringList(kKeyCount, QString()));
    QCOMPARE(f.commands.caption(), "Pavlune");
    QCOMPARE(f.commands.actionDialog().fileName, QString());
    QCOMPARE(f.steps, QStringList{});
    // With no action file name, the proposed record name falls back to the program name.
    QCOMPARE(FileCommands::proposedRecordName(f.commands.actionDialog().fileName, "130116143507"),
             "Pavlune 130116143507");
}

// Two saves fail in two different ways: one targets a folder, the other a folder that does not
// exist. Each failure shows its own message naming its path.
void TestFileCommands::saveActionsFailureKeepsOldFile()
{
    Fixture f;
    QDir(f.dir.path()).mkdir("folder.act");
    f.dialogs.answers << f.path("folder.act") << f.path("no/such/dir/x.act");
    f.saveActions();
    f.saveActions();
    QCOMPARE(f.dialogs.messages.size(), 2);
    QVERIFY(f.dialogs.messages[0].contains("folder.act"));
    QVERIFY(f.dialogs.messages[1].contains("no/such/dir/x.act"));
    // The failed save did not replace the folder.
    QVERIFY(QFileInfo(f.path("folder.act")).isDir());
}

// Records key A held for 35 hundredths of a second (07.80 − 07.45) and key B for 105 (09.05 −
// 08.00). TimeDiff is 0 on ON rows and the hold time on OFF rows. Each row takes the action text
// of its key's table entry: A is index 0, B is index 1.
void TestFileCommands::recordFileBytes()
{
    Fixture f;
    f.table.setText(0, "Start");
    f.table.setText(1, QString::fromUtf8("Glocke läutet").toStdString());
    f.clock.setTime(14, 35, 7, 450);
    f.recorder.keyDown('A');
    f.clock.setTime(14, 35, 7, 800);
    f.recorder.keyUp('A');
    f.clock.setTime(14, 35, 8, 0);
    f.recorder.keyDown('B');
    f.recorder.keyDown('#'); // not a letter: nothing
    f.clock.setTime(14, 35, 9, 50);
    f.recorder.keyUp('B');

    f.dialogs.answers << f.path("record.txt");
    QVERIFY(f.saveRecord());
    QCOMPARE(f.dialogs.shown.last().state.filter, "Text Files (*.txt)|*.txt");
    // Rows end in CRLF and the action text is written as UTF-8.
    QCOMPARE(f.read("record.txt"),
             QByteArray("Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction\r\n"
                        "A/14:35:07.45\t14:35:07.45\t0\tON\tStart\r\n"
                        "A/14:35:07.80\t14:35:07.80\t35\tOFF\tStart\r\n"
                        "B/14:35:08.00\t14:35:08.00\t0\tON\tGlocke l\xC3\xA4utet\r\n"
                        "B/14:35:09.05\t14:35:09.05\t105\tOFF\tGlocke l\xC3\xA4utet\r\n"));
    QCOMPARE(f.steps, QStringList{"settings"});

    // With no key pressed, the record file holds only the header line.
    Fixture header;
    header.dialogs.answers << header.path("header.txt");
    QVERIFY(header.saveRecord());
    QCOMPARE(header.read("header.txt"),
             QByteArray("Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction\r\n"));
}

// The rows are restored directly. Empty rows, trailing empty rows, and a NUL character must all
// reach the file.
void TestFileCommands::everyRowSaved_data()
{
    QTest::addColumn<QStringList>("restored");
    QTest::newRow("empty row in the middle") << QStringList{"first", "", "after"};
    QTest::newRow("empty rows at the end") << QStringList{"first", "", ""};
    QTest::newRow("a NUL character") << QStringList{QStringLiteral("a") + QChar(0) + "b", "c"};
}

void TestFileCommands::everyRowSaved()
{
    QFETCH(QStringList, restored);
    Fixture f;
    std::vector<std::string> rows;
    for (const QString &row : restored)
        rows.push_back(row.toStdString());
    f.recorder.restoreRows(rows, {});
    // The record holds one row more than given: the header.
    QCOMPARE(f.recorder.rows().size(), std::size_t(restored.size() + 1));

    f.dialogs.answers << f.path("record.txt");
    QVERIFY(f.saveRecord());
    const QByteArray header("Key/Time\tTime\t\tTimeDiff\tON/OFF\tAction\r\n");
    // For {"first", "", ""}, the expected file is the header followed by "first\r\n\r\n\r\n".
    QCOMPARE(f.read("record.txt"), header + restored.join("\r\n").toUtf8() + "\r\n");
}

// The expected names show the rule: the last 4 characters of the action file name are dropped,
// then a space and the stamp are added. "C:\Data\Piano" thus loses "iano". "/a.b" keeps nothing,
// so the name falls back to "Pavlune", as an empty name does.
void TestFileCommands::proposedNames_data()
{
    QTest::addColumn<QString>("actionFile");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("action file") << "C:\\Data\\Piano.act"
                                 << "C:\\Data\\Piano 130116143507";
    QTest::newRow("no action file") << ""
                                    << "Pavlune 130116143507";
    QTest::newRow("no extension") << "C:\\Data\\Piano"
                                  << "C:\\Data\\P 130116143507";
    QTest::newRow("four characters") << "/a.b"
                                     << "Pavlune 130116143507";
    QTest::newRow("linux path") << "/home/ann/sets/piano.act"
                                << "/home/ann/sets/piano 130116143507";
}

void TestFileCommands::proposedNames()
{
    QFETCH(QString, actionFile);
    QFETCH(QString, proposed);
    Fixture f;
    f.clock.setTime(14, 35, 7, 0);
    f.commands.actionDialog().fileName = actionFile;
    (void)f.saveRecord();
    // No answer is queued, so the record save ends as a cancel. Only the name the dialog opened
    // with is checked.
    QCOMPARE(f.dialogs.shown.last().state.fileName, proposed);
}

// Without autoSave, the dialog opens with the last record file name unchanged.
void TestFileCommands::proposalOnlyWithAutoSave()
{
    Fixture f;
    f.autoSave = false;
    f.commands.recordDialog().fileName = "/last/record.txt";
    (void)f.saveRecord();
    QCOMPARE(f.dialogs.shown.last().state.fileName, "/last/record.txt");
}

// A record save onto a folder fails and shows one message. An existing record file stays as it
// was, and settings are still due.
void TestFileCommands::recordFailureKeepsOldFile()
{
    Fixture f;
    f.write("record.txt", "earlier\r\n");
    QDir(f.dir.path()).mkdir("folder.txt");
    f.dialogs.answers << f.path("folder.txt");
    QCOMPARE(f.saveRecord(), false);
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY(f.dialogs.messages[0].contains("folder.txt"));
    QCOMPARE(f.read("record.txt"), QByteArray("earlier\r\n"));
    QCOMPARE(f.steps, QStringList{"settings"});
}

// Every case is run for both record saves and action saves. Saves are refused for the live journal
// file, for anything under the journal folder (including through a linked parent, a subfolder, or
// the folder before it exists) and allowed beside or outside it. The "beside it" case shows that a
// matching name prefix alone is not enough.
void TestFileCommands::noSaveIntoTheJournalFolder_data()
{
    QTest::addColumn<bool>("record"); // else the action texts
    QTest::addColumn<bool>("liveJournal");
    QTest::addColumn<QString>("chosen"); // in the test's folder; "" for the live journal
    QTest::addColumn<bool>("refused");
    for (const bool record : {true, false}) {
        const char *files = record ? "record" : "actions";
        QTest::addRow("%s onto the live journal", files) << record << true << "" << true;
        QTest::addRow("%s into the journal folder", files)
            << record << true << "data/journal/new.txt" << true;
        QTest::addRow("%s through a link to it", files)
            << record << true << "shortcut/journal/new.txt" << true;
        QTest::addRow("%s into the journal folder not made yet", files)
            << record << false << "data/journal/new.txt" << true;
        QTest::addRow("%s into a folder in it", files)
            << record << true << "data/journal/old/new.txt" << true;
        QTest::addRow("%s beside it", files) << record << true << "data/journal.txt" << false;
        QTest::addRow("%s elsewhere", files) << record << true << "new.txt" << false;
    }
}

// Builds a real Session whose journal folder lives under a temporary folder. "shortcut" is a link
// to "data".
void TestFileCommands::noSaveIntoTheJournalFolder()
{
    QFETCH(bool, record);
    QFETCH(bool, liveJournal);
    QFETCH(QString, chosen);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString journalFolder = dir.filePath("data/journal");
    QVERIFY(QDir().mkpath(dir.filePath("data")));
    QVERIFY(QDir().mkpath(dir.filePath("program")));
    QVERIFY(QFile::link(dir.filePath("data"), dir.filePath("shortcut")));
    FakeClock clock;
    ScriptedDialogs dialogs;
    Session session(clock, TimeForm{}, dialogs, dir.filePath("program"), journalFolder);
    session.recorder().ensureHeader();
    // A row recorded goes to the journal at once.
    if (liveJournal)
        session.recorder().keyDown('A');
    // An empty choice targets the file the journal is writing to.
    const QString path = chosen.isEmpty() ? session.journal().path() : dir.filePath(chosen);
    const QByteArray before = QFileInfo::exists(path) ? contentsOf(path) : "<missing>";
    FileDialogState &state = record ? session.recordDialog() : session.actionDialog();
    state.fileName = QStringLiteral("/earlier/name");
    // Turning the proposal off keeps "/earlier/name" in the dialog, so a refusal can be seen to
    // leave it unchanged.
    session.setAutoSaveRecordFileId(false);

    dialogs.answers << path;
    const FileCommands::Result result = record ? session.saveRecord() : session.saveActions();
    QCOMPARE(result.written, record && !refused);
    QVERIFY(result.settingsDue);
    if (refused) {
        QCOMPARE(dialogs.messages,
                 QStringList{(record ? "Records" : "Action files") +
                             QStringLiteral(" cannot be saved in Pavlune's journal folder \"%1\": "
                                            "it holds the safety copies of unsaved rows, which "
                                            "Pavlune deletes. Choose another folder.")
                                 .arg(journalFolder)});
        QCOMPARE(QFileInfo::exists(path) ? contentsOf(path) : "<missing>", before);
        // As after a cancel, the dialog keeps the name it had.
        QCOMPARE(state.fileName, "/earlier/name");
    } else {
        QCOMPARE(dialogs.messages, QStringList{});
        // A record holds the header plus the one row recorded. An action file holds one line per
        // key.
        QCOMPARE(contentsOf(path).count("\r\n"), record ? 2 : kKeyCount);
        QCOMPARE(state.fileName, path);
    }
    // The journal folder exists only once a row has been recorded. A refused save does not create
    // it.
    QCOMPARE(QFileInfo::exists(journalFolder), liveJournal);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
