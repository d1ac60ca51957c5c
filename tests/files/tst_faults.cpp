// SPDX-License-Identifier: MIT
// Faults of the file system and bad files: every write either puts the whole new
// file in place or leaves the earlier one whole and says why; every reader takes
// junk without harm.
#include "common/commandsfixture.h"
#include "common/fakeclock.h"
#include "common/filesizelimit.h"
#include "files/aboutfile.h"
#include "files/filecommands.h"
#include "files/savefile.h"
#include "files/settingsfile.h"
#include "files/textlines.h"
#include "recording/keyrecorder.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace pavlune;

namespace {

// Answers every file dialog with one path; can remove a folder while the dialog
// is open, as another program might.
class OneAnswerDialogs final : public Dialogs
{
public:
    // The path that every open and save dialog returns.
    QString answer;
    // When set, this folder and everything in it is deleted as a dialog opens, that is, after the
    // path is chosen and before the command writes.
    QString folderRemovedDuringDialog;
    // Every message shown, in order; Fixture::write joins them as its report.
    QStringList messages;

    QString showOpen(const FileDialogState &) override { return answerNow(); }
    QString showSave(const FileDialogState &) override { return answerNow(); }
    void showMessage(const QString &text, const QString &) override { messages << text; }
    // Each question gets a fixed answer: Cancel, Later, and no to discarding.
    UnsavedAnswer askAboutUnsaved(UnsavedWork) override { return UnsavedAnswer::Cancel; }
    RestoreAnswer askRestore(const LeftRecord &) override { return RestoreAnswer::Later; }
    bool confirmDiscard(const LeftRecord &) override { return false; }

private:
    QString answerNow()
    {
        if (!folderRemovedDuringDialog.isEmpty())
            QDir(folderRemovedDuringDialog).removeRecursively();
        return answer;
    }
};

enum class Writer
{
    Actions,
    Record,
    Settings
};

struct Fixture : CommandsFixture<OneAnswerDialogs>
{
    // Fills the action texts and the record with about the given number of bytes.
    void makeContent(qsizetype bytes)
    {
        // Each key gets bytes / kKeyCount copies of its own letter. The integer division can leave
        // the total up to kKeyCount - 1 bytes short.
        for (int k = 0; k < kKeyCount; ++k)
            table.setText(k, QString(bytes / kKeyCount, QChar('a' + k)).toStdString());
        // One press and release, so the record has a row to save.
        recorder.keyDown('A');
        recorder.keyUp('A');
    }

    // Runs the command that writes the file at the path; returns what it reported.
    QString write(Writer writer, const QString &path)
    {
        // Both dialogs hand back this path, whichever one the command opens.
        dialogs.answer = path;
        FileCommands::Result result;
        switch (writer) {
        case Writer::Actions:
            result = commands.saveActions();
            break;
        case Writer::Record:
            result = commands.saveRecord(true);
            break;
        // Saving settings opens no dialog, so the folder is removed here to make the same fault.
        case Writer::Settings: {
            if (!dialogs.folderRemovedDuringDialog.isEmpty())
                QDir(dialogs.folderRemovedDuringDialog).removeRecursively();
            Settings settings;
            // Taking the folders from the long action texts makes the settings file as big as the
            // other files, which the full-disk rows rely on.
            settings.actionFolder = actions()[0];
            settings.recordFolder = actions()[1];
            // Saves into the folder of the path under the fixed settings file name; the message
            // returned becomes the report.
            return SettingsFile::save(QFileInfo(path).path(), settings);
        }
        }
        // A command that does not end by asking to save settings gives a text that names no path,
        // so the test fails.
        if (!result.settingsDue)
            return QStringLiteral("<the command did not end by saving the settings>");
        return dialogs.messages.join(QLatin1Char('\n'));
    }
};

QString fileNameFor(Writer writer)
{
    switch (writer) {
    case Writer::Actions:
        return QStringLiteral("set.act");
    case Writer::Record:
        return QStringLiteral("record.txt");
    case Writer::Settings:
        return QString::fromLatin1(kSettingsFileName);
    }
    return {};
}

// Each writer paired with the name that labels its test rows.
const QList<QPair<Writer, QString>> kWriters = {{Writer::Actions, "Save Actions"},
                                                {Writer::Record, "Save Record"},
                                                {Writer::Settings, "SaveSettings"}};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Uses lstat, which does not follow links, so a link is reported as "link" and not as what it
// points to.
QString kindOf(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("pipe");
    if (S_ISCHR(status.st_mode))
        return QStringLiteral("device");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link");
    return QStringLiteral("file");
}

// A 64 KiB memory filesystem mounted on a folder, for a disk that fills up.
class TinyFilesystem
{
public:
    // mount needs privileges. On failure, the errno text is kept for the skip message, and the
    // destructor leaves the folder alone.
    explicit TinyFilesystem(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        // A 64 KiB tmpfs, with set-user-ID, device files and running programs turned off.
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
                    "size=64k") == 0)
            m_mounted = true;
        else
            m_reason = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~TinyFilesystem()
    {
        // MNT_DETACH unmounts lazily, so unmounting does not fail while a file there is still
        // open.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    TinyFilesystem(const TinyFilesystem &) = delete;
    TinyFilesystem &operator=(const TinyFilesystem &) = delete;
    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }

    // Takes up all the room left.
    void fill() const
    {
        QFile filler(QFile::decodeName(m_folder) + QStringLiteral("/filler"));
        // The file is unbuffered, so each write reaches the filesystem, and the loop stops at the
        // first short or failed block.
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_reason;
};

// Bytes of every value in a fixed scrambled order.
QByteArray scrambledBytes(int count)
{
    // A linear congruential generator with a fixed seed, so every run gets the same bytes; each
    // byte takes bits 16 to 23 of the state.
    QByteArray bytes(count, '\0');
    quint32 state = 12345;
    for (char &byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 16);
    }
    return bytes;
}

} // namespace

// Lets Writer serve as a test data column.
Q_DECLARE_METATYPE(Writer)

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void badTargets_data();
    void badTargets();
    void fullDisk_data();
    void fullDisk();
    void notRegularFilesAreNotRead_data();
    void notRegularFilesAreNotRead();
    void junkIsRead_data();
    void junkIsRead();
};

void TestFaults::badTargets_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("target"); // how the chosen path is made
    QTest::addColumn<QString>("reason");
    const QList<QPair<QString, QString>> targets = {
        {"a folder", "it is a folder"},
        {"in a missing folder", "No such file or directory"},
        {"in a folder removed after the dialog", "No such file or directory"},
        {"a named pipe", "not a regular file"},
        {"a device", "not a regular file"},
    };
    // 3 writers times 5 targets gives 15 rows, named like "Save Record, a named pipe".
    for (const auto &[writer, command] : kWriters) {
        for (const auto &[target, reason] : targets)
            QTest::addRow("%s, %s", qPrintable(command), qPrintable(target))
                << writer << target << reason;
    }
}

void TestFaults::badTargets()
{
    QFETCH(Writer, writer);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    Fixture f;
    f.makeContent(100);
    // The "in a" targets use the subfolder "sub". Only the removed-folder case creates it, so
    // otherwise it stays absent.
    const QString folder = target.startsWith("in a") ? f.path("sub") : f.dir.path();
    const QString path = folder + QLatin1Char('/') + fileNameFor(writer);
    const QByteArray encoded = QFile::encodeName(path);
    if (target == "a folder")
        QVERIFY(QDir().mkpath(path));
    else if (target == "in a folder removed after the dialog") {
        QVERIFY(QDir().mkpath(folder));
        f.dialogs.folderRemovedDuringDialog = folder;
    } else if (target == "a named pipe")
        QCOMPARE(::mkfifo(encoded.constData(), 0600), 0);
    else if (target == "a device" && ::mknod(encoded.constData(), S_IFCHR | 0600, makedev(1, 7)))
        QSKIP("This machine may not make device files (it needs CAP_MKNOD).");
    // Records the target's kind and the folder listing first, so a replaced pipe or device, or a
    // stray temporary file, shows up afterwards.
    const QString kindBefore = kindOf(path);
    const QStringList entriesBefore =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const QString report = f.write(writer, path);
    QVERIFY2(report.contains(path), qPrintable(report));
    QVERIFY2(report.contains(reason), qPrintable(report));
    // A pipe or a device stays what it was; nothing is left behind.
    QCOMPARE(kindOf(path), kindBefore);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entriesBefore);
}

void TestFaults::fullDisk_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<bool>("tinyFilesystem"); // else a file size limit
    for (const auto &[writer, command] : kWriters) {
        QTest::addRow("%s, file size limit", qPrintable(command)) << writer << false;
        QTest::addRow("%s, full filesystem", qPrintable(command)) << writer << true;
    }
}

void TestFaults::fullDisk()
{
    QFETCH(Writer, writer);
    QFETCH(bool, tinyFilesystem);
    Fixture f;
    // 200000 bytes of content are far more than either the 4096-byte size limit or the 64 KiB
    // filesystem can take.
    f.makeContent(200000);
    const QString folder = f.path("disk");
    const QString path = folder + QLatin1Char('/') + fileNameFor(writer);
    std::optional<TinyFilesystem> filesystem;
    if (tinyFilesystem) {
        filesystem.emplace(folder);
        if (!filesystem->isMounted())
            QSKIP(qPrintable("Mounting a small filesystem needs root with CAP_SYS_ADMIN; mount "
                             "said: " +
                             filesystem->reason()));
    }
    QVERIFY(QDir().mkpath(folder));
    const QByteArray earlier("earlier\r\n");
    // An earlier file is put in place first, so the test can check that it survives the failed
    // write.
    QVERIFY(writeFileSafely(path, earlier).isEmpty());
    // The disk is filled after the earlier file is written, so that file fits; the filler file is
    // then part of the listing taken next.
    if (filesystem)
        filesystem->fill();
    const QStringList entriesBefore = QDir(folder).entryList(QDir::Files);

    QString report;
    {
        // The limit holds only inside this block. The tiny-filesystem rows set no limit, so only
        // the full disk stops the write.
        const FileSizeLimit limit(tinyFilesystem ? RLIM_INFINITY : 4096);
        QVERIFY(limit.isSet());
        report = f.write(writer, path);
    }
    QVERIFY2(report.contains(path), qPrintable(report));
    // The reasons are system error texts: EFBIG for the size limit and ENOSPC for the full
    // filesystem.
    const QString reason = tinyFilesystem ? "No space left on device" : "File too large";
    QVERIFY2(report.contains(reason), qPrintable(report));
    QCOMPARE(contentOf(path), earlier);
    QCOMPARE(QDir(folder).entryList(QDir::Files), entriesBefore);
}

void TestFaults::notRegularFilesAreNotRead_data()
{
    QTest::addColumn<QString>("special"); // what the file name leads to
    QTest::newRow("named pipe, no writer") << "pipe";
    // /dev/zero never ends and /dev/null is empty; both are reached through a symbolic link at the
    // path.
    QTest::newRow("endless device") << "/dev/zero";
    QTest::newRow("empty device") << "/dev/null";
}

void TestFaults::notRegularFilesAreNotRead()
{
    QFETCH(QString, special);
    Fixture f;
    // The same name serves as settings, action, help and project description file.
    const QString path = SettingsFile::path(f.dir.path());
    if (special == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(special, path));

    // The file is rejected both with no size limit (-1) and with the load limit, so the check
    // comes before any reading.
    for (const qint64 limit : {qint64(-1), kLoadSizeLimit}) {
        const TextFileContent content = readTextFile(path, limit);
        QCOMPARE(content.status, TextFileContent::Status::Failed);
        QVERIFY2(content.error.contains("not a regular file"), qPrintable(content.error));
    }

    // The fields in order are recordOff, autoSaveRecordFileId, actionFolder and recordFolder;
    // loading from a special file leaves all of them as they were.
    Settings settings{0, 1, "/a", "/b"};
    SettingsFile::load(f.dir.path(), settings);
    QCOMPARE(settings.recordOff, 0);
    QCOMPARE(settings.actionFolder, "/a");

    f.setActions(QStringList(kKeyCount, "before"));
    f.dialogs.answer = path;
    (void)f.commands.loadActions();
    // The load fails as a whole: every action text is kept, and exactly one message names the
    // path.
    QCOMPARE(f.actions(), QStringList(kKeyCount, "before"));
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].contains(path), qPrintable(f.dialogs.messages[0]));
}

void TestFaults::junkIsRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("actionA");    // action A after the load
    QTest::addColumn<QString>("aboutTitle"); // the About box's title
    QTest::addColumn<Settings>("settings");  // from the start values {0, 0, /start, /start}

    const Settings unchanged{0, 0, "/start", "/start"};
    // The lines are " 1\0 ", "1", "/a\0b", "NoneSet\0", "MajorVer=\0" and "Title=\0x". sizeof
    // counts the closing NUL, hence the - 1 below.
    static const char nulsInLines[] =
        " 1\0 \r\n1\r\n/a\0b\r\nNoneSet\0\r\nMajorVer=\0\r\nTitle=\0x\r\n";
    // NULs are kept as characters: with no line end to split them, action A becomes 64 NULs.
    QTest::newRow("NUL bytes only")
        << QByteArray(64, '\0') << QString(64, QChar::Null) << "" << unchanged;
    QTest::newRow("NULs inside lines")
        << QByteArray(nulsInLines, sizeof nulsInLines - 1) << QStringView(u" 1\0 ", 4).toString()
        << QStringView(u"This Software Title=\0x", 22).toString()
        << Settings{0, 1, "/start", "/start"};
    // Action A is the first line, "junk", and the bytes that follow change no setting.
    QTest::newRow("every byte value")
        << QByteArray("junk\r\njunk\r\n\0\r\n\0\r\n", 18) + scrambledBytes(4096) << "junk"
        << "" << unchanged;
    // UTF-16 is not decoded as UTF-16: each byte is one character. So action A is the four bytes
    // before the first CR, and "Title", with NULs between its letters, is not a title line.
    QByteArray utf16("\xFF\xFE", 2);
    const QString utf16Text = QStringLiteral("1\r\n1\r\n/a\r\n/b\r\nTitle=x\r\n");
    utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
    QTest::newRow("UTF-16 with byte-order mark")
        << utf16 << QString::fromLatin1("\xFF\xFE\x31\x00", 4) << QString() << unchanged;
    // The cut-off last byte 0xC3 is read as "Ã", so the folder line becomes "CafÃ". The first two
    // lines set recordOff to 1 and autoSaveRecordFileId to 0.
    QTest::newRow("UTF-8 cut inside a character")
        << QByteArray("1\r\n0\r\nCaf\xC3") << "1"
        << "" << Settings{1, 0, QString::fromUtf8("CafÃ"), "/start"};
    // Invalid UTF-8 is read byte by byte as Windows-1252: 0xED is "í", 0xA0 a no-break space and
    // 0x80 "€".
    QTest::newRow("UTF-8 encoded surrogate")
        << QByteArray("\xED\xA0\x80") << QString::fromUtf8("í\u00A0€") << "" << unchanged;
    // A lone byte-order mark leaves no line, so action A keeps its earlier text.
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << "<unchanged>"
                                           << "" << unchanged;
    // Line ends alone give empty lines, and these do set action A to empty.
    QTest::newRow("line ends only") << QByteArray("\r\r\n\n\r") << ""
                                    << "" << unchanged;
}

void TestFaults::junkIsRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, actionA);
    QFETCH(QString, aboutTitle);
    QFETCH(Settings, settings);
    Fixture f;
    const QString path = SettingsFile::path(f.dir.path());
    // The one file is read three ways: as settings, as actions and as the About text.
    QVERIFY(writeFileSafely(path, bytes).isEmpty());

    Settings loaded{0, 0, "/start", "/start"};
    SettingsFile::load(f.dir.path(), loaded);
    QCOMPARE(loaded.recordOff, settings.recordOff);
    QCOMPARE(loaded.autoSaveRecordFileId, settings.autoSaveRecordFileId);
    QCOMPARE(loaded.actionFolder, settings.actionFolder);
    QCOMPARE(loaded.recordFolder, settings.recordFolder);

    f.setActions(QStringList(kKeyCount, "<unchanged>"));
    f.dialogs.answer = path;
    (void)f.commands.loadActions();
    QCOMPARE(f.actions()[0], actionA);
    // No loaded action text keeps a CR or LF, whatever the junk.
    for (const QString &action : f.actions()) {
        QVERIFY(!action.contains(QLatin1Char('\r')));
        QVERIFY(!action.contains(QLatin1Char('\n')));
    }

    const AboutText about = composeAbout(readTextFile(path).lines);
    QCOMPARE(about.title, aboutTitle);
    // Every line the About box shows holds one of its keys.
    const QStringList shown = about.text.split(QStringLiteral("\n\r"), Qt::SkipEmptyParts);
    for (const QString &line : shown)
        QVERIFY2(line.contains("Ver"), qPrintable(line));
}

// Runs the slots without creating any Qt application object.
QTEST_APPLESS_MAIN(TestFaults)
#include "tst_faults.moc"
