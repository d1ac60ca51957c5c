// SPDX-License-Identifier: MIT
#pragma once

#include "files/textlines.h"
#include "recording/actiontable.h"
#include "recording/clock.h"
#include "recording/moment.h"
#include "recording/timetexts.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

class QLockFile;

namespace pavlune {

class RecordList;

// Where the journals live: "journal" in the user's data folder, or an empty
// text when the system names no such folder.
QString defaultJournalFolder();

// The action file that keeps the action texts of a journal beside it: the
// journal's name with ".act" in place of ".txt".
QString journalActionsPath(const QString &journalPath);

// The first field of a journal's date line: "Date", the date as 2026-12-13,
// the time pattern of its stamps, and the texts of its AM and PM, tab apart.
inline constexpr char kJournalDateLine[] = "Date";
std::string journalDateLine(const MomentParts &date, const TimeForm &form);
// The day (since 1970) and the time form a date line gives, or none.
std::optional<std::pair<std::int64_t, TimeForm>> readJournalDateLine(std::string_view line);

// The longest row the program writes: its letter, stamps and edge, and the
// longest action text a box holds in UTF-8. A longer line is no row.
inline constexpr std::size_t kLongestRowBytes = 3 * std::size_t(kLoadSizeLimit) + 256;

// What a journal's bytes hold, read line by line.
struct JournalContent
{
    // The file begins with the header row (or is empty): it is a journal.
    bool isJournal = false;
    // The rows, each decoded on its own (UTF-8 where it is, else
    // Windows-1252), and each row's moment: from the date line before it and
    // the time form it gives, or, in a journal of an older run without date
    // lines, counted back from when it was last written; kNoMoment where its
    // stamp cannot be read.
    std::vector<std::string> rows;
    std::vector<Moment> moments;
    // The lines that are no rows (a blank line, a row cut short by a crash,
    // a tail of zero bytes), each ended by CR LF, and how many.
    QByteArray leftOut;
    qsizetype leftOutLines = 0;
};
// Reads a journal; the form and lastWritten serve a journal without date lines.
JournalContent readJournalContent(QByteArrayView bytes, const TimeForm &form,
                                  const LocalReading &lastWritten);

// The safety copy of the rows that no "Save Record" has written yet. The
// journal is a record file in the bytes "Save Record" writes (the header row,
// then the rows, each ended by CR LF), so that it can be opened without the
// program, with one kind of line more: a date line ("Date", the date, and the
// time form its stamps are written in, kJournalDateLine) before the first
// row and before each row of another date, so that every row keeps its date
// and its time of day through any number of restores, in any locale. Each row reaches the file
// before append() returns, so a crash or kill of the process loses nothing; a thread of its own
// syncs the file to the disk a moment later, at least once a second, so that the key events never
// wait for the disk. While the journal exists, a lock file beside it says that its owner still
// runs.
//
// The action texts are kept beside the journal in an action file of their own
// (journalActionsPath()), so that the journal stays a record file: written
// when the journal starts and again after each change while it exists. The
// sync thread writes them, a moment after the change, so that neither a key
// event nor typing in an action box waits for the disk; a kill loses only the
// edits of that last moment.
class SessionJournal
{
public:
    // An empty folder turns the journal off. The stamps of the rows are
    // written in the time form given.
    explicit SessionJournal(QString folder, TimeForm form = {});
    // Closes the journal and leaves it for the next start to offer back.
    ~SessionJournal();
    SessionJournal(const SessionJournal &) = delete;
    SessionJournal &operator=(const SessionJournal &) = delete;

    // Appends the rows [first, first + count) of the record; the journal is
    // made, beginning with the header row, at its first row. Returns true
    // when every row given so far is in the file. After a failure the rows
    // are kept in mind (by their place in the record) and written, before
    // any later ones, by the next append() or retry() that succeeds; the
    // file holds whole rows only.
    bool append(const RecordList &record, std::size_t first, std::size_t count);
    // Tries again to write the rows a failure left out; true when none is left.
    bool retry(const RecordList &record);
    // The action texts as they now stand, for the journal's action file;
    // until they are first given, the journal has none.
    void setActions(const ActionTable &actions);
    // Syncs what was appended to the disk now, and writes the action texts
    // not yet written.
    void syncNow();
    // The rows were saved or thrown away: the journal goes, and the next row
    // starts a new one.
    void remove();

    bool isEnabled() const { return !m_folder.isEmpty(); }
    const QString &folder() const { return m_folder; }
    // The journal being written, or an empty text.
    QString path() const { return m_file.isOpen() ? m_file.fileName() : QString(); }
    // The action file beside the journal being written, or an empty text.
    QString actionsPath() const { return m_file.isOpen() ? m_actionsPath : QString(); }
    // Why the last write of the action texts failed, or an empty text. The
    // rows go on all the same; the next change tries again.
    QString actionsError() const;
    // True while rows given could not be written, until a write succeeds or
    // the journal is removed; error() says why.
    bool hasFailed() const { return m_failed; }
    const QString &error() const { return m_error; }

private:
    bool writePending(const RecordList &record);
    QString start();
    QString writeBuffer();
    void close();
    void queueActions();
    // Writes the texts waiting, if any, with their folder's sync.
    void writePendingActions();
    void syncLoop();

    QString m_folder;
    QFile m_file;
    std::string m_buffer; // the bytes of one write
    std::unique_ptr<QLockFile> m_lock;
    TimeForm m_form;
    bool m_failed = false;
    QString m_error;
    // The rows given but not yet in the file, as ranges of places in the
    // record (rows restored from other journals lie between them).
    std::vector<std::pair<std::size_t, std::size_t>> m_pending;
    // The bytes in the file, all of them whole lines; the date of its last
    // date line (days since 1970), none before the first.
    qint64 m_goodSize = 0;
    std::optional<std::int64_t> m_lastDay;
    QString m_actionsPath;
    QByteArray m_actionBytes; // the texts as their file holds them
    bool m_hasActions = false;

    // Shared with the sync thread.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_descriptor = -1;
    bool m_dirty = false;
    bool m_syncIdle = false; // waiting: the next row or change of the texts wakes it
    bool m_folderDirty = false;
    bool m_stopping = false;
    bool m_actionsPending = false;
    QByteArray m_pendingActions;
    QString m_pendingActionsPath;
    QString m_actionsError;
    // Held while the action file is written, so that a removal never meets
    // a write half done.
    std::mutex m_actionsWriteMutex;
    std::thread m_syncThread;
};

// A journal that an earlier run left unsaved, claimed by this run while the
// user decides on it: its lock is held, so that no other running Pavlune
// offers it at the same time, and given back when the claim goes.
class LeftJournal
{
public:
    ~LeftJournal();
    LeftJournal(const LeftJournal &) = delete;
    LeftJournal &operator=(const LeftJournal &) = delete;

    // The journals in the folder whose owners no longer run, the oldest first,
    // but for the one named by except: files of the journal's name and with
    // its header only, no links. Journals without rows are removed, and so are
    // action files whose journal is gone. One that cannot be locked (a folder
    // without room or rights) is claimed without a lock; one that cannot be
    // read is named in problems, with the reason. The form is the one a
    // journal without date lines was written in.
    static std::vector<std::unique_ptr<LeftJournal>> claimAll(const QString &folder,
                                                              const QString &except = {},
                                                              const TimeForm &form = {},
                                                              QStringList *problems = nullptr);

    const QString &path() const { return m_path; }
    const QDateTime &lastWritten() const { return m_lastWritten; }
    // The same as the recorder reads the clock.
    LocalReading lastWrittenReading() const;
    // The rows after the header, as they were recorded, and their moments.
    const std::vector<std::string> &rows() const { return m_rows; }
    const std::vector<Moment> &moments() const { return m_moments; }
    // The lines that were no rows, left out; where their bytes are kept (a
    // file beside the journal, never deleted), or why they could not be.
    qsizetype leftOutLines() const { return m_leftOutLines; }
    const QString &leftOutPath() const { return m_leftOutPath; }
    const QString &leftOutError() const { return m_leftOutError; }
    // The action texts that stood in the boxes, from the action file beside
    // the journal: none when there is no such file (a journal of an older
    // run) or it holds no whole line. The lines of a damaged file are taken
    // as far as they are whole, the rest empty; a bad byte reads as U+FFFD.
    const std::optional<std::array<std::string, kKeyCount>> &actions() const { return m_actions; }
    // Deletes the journal and its action file; true when the journal is gone.
    [[nodiscard]] bool remove();

private:
    LeftJournal() = default;
    static void removeStrayActionFiles(const QString &folder);

    QString m_path;
    QDateTime m_lastWritten;
    std::vector<std::string> m_rows;
    std::vector<Moment> m_moments;
    qsizetype m_leftOutLines = 0;
    QString m_leftOutPath;
    QString m_leftOutError;
    std::optional<std::array<std::string, kKeyCount>> m_actions;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace pavlune
