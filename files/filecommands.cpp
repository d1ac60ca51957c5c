// SPDX-License-Identifier: MIT
#include "files/filecommands.h"

#include "files/filemessages.h"
#include "files/savefile.h"
#include "files/textlines.h"
#include "recording/actiontable.h"
#include "recording/recordlist.h"
#include "recording/timetexts.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <memory>

namespace pavlune {

namespace {

// The absolute path with every link resolved, also where its last parts do
// not exist yet.
QString resolvedPath(const QString &path)
{
    // Walks up from the absolute path to the first part that exists and resolves it, then adds
    // back the parts that do not exist yet. For /a/lnk/new.txt with lnk pointing to /b, the result
    // is /b/new.txt.
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    QString rest;
    for (int links = 0; !info.isRoot();) {
        if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
            return QDir::cleanPath(canonical + rest);
        // A dangling link is followed at most 39 times. After that its name is kept as it stands,
        // which stops a loop of links.
        if (info.isSymLink() && ++links < 40) { // a link to what does not exist yet
            info = QFileInfo(info.symLinkTarget());
            continue;
        }
        rest.prepend(QLatin1Char('/') + info.fileName());
        info = QFileInfo(info.absolutePath());
    }
    // Reached only when nothing above the root existed to resolve.
    return QDir::cleanPath(QLatin1Char('/') + rest);
}

bool isInFolder(const QString &path, const QString &folder)
{
    const QString resolvedFolder = resolvedPath(folder);
    const QString resolved = resolvedPath(path);
    // The slash keeps a folder such as /data/journal2 from counting as inside /data/journal.
    return resolved == resolvedFolder || resolved.startsWith(resolvedFolder + u'/');
}

} // namespace

FileCommands::FileCommands(Dialogs &dialogs, TimeTexts &timeTexts, const RecordList &record,
                           ActionTable &actions)
    : m_dialogs(dialogs), m_timeTexts(timeTexts), m_record(record), m_actions(actions)
{
}

// Shows the first 10 and last 20 characters of the name. A name of 30 characters or fewer shows
// some of them twice.
QString FileCommands::captionFor(const QString &fileName)
{
    return QStringLiteral("Pavlune ") + fileName.left(10) + QStringLiteral(" .... ") +
           fileName.right(20);
}

// chop(4) removes the last four characters whatever they are: "C:/x/test.act" gives "C:/x/test"
// plus a space and the file id. A name of four characters or fewer falls back to the program name.
QString FileCommands::proposedRecordName(const QString &actionFileName, const std::string &fileId)
{
    QString stem = actionFileName;
    stem.chop(4); // the extension ".act", when the name has one
    if (stem.isEmpty())
        stem = QString::fromLatin1(kProgramName);
    return stem + QLatin1Char(' ') + QString::fromStdString(fileId);
}

// When the chosen path lies in the journal folder, the earlier file name is put back and false
// tells the caller to write nothing. With no journal folder set, any path passes.
bool FileCommands::chooseSaveOutsideJournal(FileDialogState &state, const QString &files)
{
    const QString before = state.fileName;
    if (!m_dialogs.chooseSave(state))
        return false;
    if (m_journalFolder.isEmpty() || !isInFolder(state.fileName, m_journalFolder))
        return true;
    m_dialogs.message(QStringLiteral("%1 cannot be saved in Pavlune's journal folder %2: it holds "
                                     "the safety copies of unsaved rows, which Pavlune deletes. "
                                     "Choose another folder.")
                          .arg(files, quotedPath(m_journalFolder)));
    state.fileName = before;
    return false;
}

FileCommands::Result FileCommands::loadActions()
{
    m_actionDialog.filter = QString::fromLatin1(kActionFilter);
    if (!m_dialogs.chooseOpen(m_actionDialog))
        return {};
    const QString &path = m_actionDialog.fileName;
    // Only the first 26 lines are read: a key takes a line.
    const TextFileLines content = readTextLines(path, kLoadSizeLimit, kKeyCount);
    if (content.status == TextFileLines::Status::TooLarge) {
        m_dialogs.message(QString::fromLatin1(kTooLargeMessage));
        return {.settingsDue = false, .refused = true};
    }
    // A file that cannot be read, or holds no line, changes nothing.
    if (!content.read()) {
        m_dialogs.message(content.error);
        return {.settingsDue = false, .refused = true};
    }
    if (content.lines.isEmpty()) {
        m_dialogs.message(
            QStringLiteral("The action file \"%1\" is empty: no action changed.").arg(path));
        return {.settingsDue = false, .refused = true};
    }
    m_caption = captionFor(path);
    // With fewer lines than keys, only the first keys change and the rest keep their text.
    const qsizetype count = std::min<qsizetype>(content.lines.size(), kKeyCount);
    for (qsizetype keyIndex = 0; keyIndex < count; ++keyIndex)
        m_actions.setText(int(keyIndex), content.lines.at(keyIndex).toStdString());
    // A full set ends the command at its 26th line, before the settings are saved.
    return {.settingsDue = count < kKeyCount};
}

// Every key is written as a line, empty ones included, so a loaded file puts each text back on its
// own key. The result is the same whether or not the write worked.
FileCommands::Result FileCommands::saveActions()
{
    m_actionDialog.filter = QString::fromLatin1(kActionFilter);
    if (chooseSaveOutsideJournal(m_actionDialog, QStringLiteral("Action files"))) {
        QByteArray bytes;
        for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex)
            appendLine(bytes, std::string_view(m_actions.text(keyIndex)));
        const QString error = writeFileSafely(m_actionDialog.fileName, bytes);
        if (!error.isEmpty())
            m_dialogs.message(error);
    }
    return {};
}

// The dialog's file name is cleared, so a later Save Record proposes its name from the program
// name.
FileCommands::Result FileCommands::clearActions()
{
    for (int keyIndex = 0; keyIndex < kKeyCount; ++keyIndex)
        m_actions.setText(keyIndex, {});
    m_caption = QString::fromLatin1(kProgramName);
    m_actionDialog.fileName.clear();
    return {.settingsDue = false};
}

// The file is opened, written and then committed, in that order. Any error returns before commit.
QString FileCommands::writeRecord(const QString &path) const
{
    SafeFileWriter file(path);
    if (QString error = file.open(); !error.isEmpty())
        return error;
    // The rows go out a block at a time: the record may be far larger than is
    // worth copying whole. They are copied in plainly, as QByteArray::append
    // costs more than the copy of a row.
    constexpr std::size_t kBlockSize = std::size_t(1) << 20;
    const auto block = std::make_unique_for_overwrite<char[]>(kBlockSize);
    std::size_t used = 0;
    const auto flush = [&] {
        QString error = file.write(QByteArrayView(block.get(), qsizetype(used)));
        used = 0;
        return error;
    };
    for (std::size_t i = 0; i < m_record.size(); ++i) {
        const std::string_view row = m_record[i];
        // The block is written out when the next row and its CR LF would not fit. With a 1 MiB
        // block, 1,048,500 bytes used and a 100-byte row, the block is written first.
        if (used + row.size() + 2 > kBlockSize) {
            if (QString error = flush(); !error.isEmpty())
                return error;
            // A row that does not fit even in an empty block is written on its own, right after
            // the flush.
            if (row.size() + 2 > kBlockSize) { // a row of its own size
                QByteArray line;
                appendLine(line, row);
                if (QString error = file.write(line); !error.isEmpty())
                    return error;
                continue;
            }
        }
        std::memcpy(block.get() + used, row.data(), row.size());
        used += row.size();
        block[used++] = '\r';
        block[used++] = '\n';
    }
    // The last, partly filled block is written before commit, even when it holds no bytes.
    if (QString error = flush(); !error.isEmpty())
        return error;
    return file.commit();
}

FileCommands::Result FileCommands::saveRecord(bool proposeFileId)
{
    m_recordDialog.filter = QString::fromLatin1(kRecordFilter);
    // When asked, the proposed name replaces whatever name the dialog last held.
    if (proposeFileId)
        m_recordDialog.fileName =
            proposedRecordName(m_actionDialog.fileName, m_timeTexts.recordFileId());
    Result result;
    if (chooseSaveOutsideJournal(m_recordDialog, QStringLiteral("Records"))) {
        const QString error = writeRecord(m_recordDialog.fileName);
        // written is true only when the whole record was committed without error.
        if (error.isEmpty())
            result.written = true;
        else
            m_dialogs.message(error);
    }
    return result;
}

} // namespace pavlune
