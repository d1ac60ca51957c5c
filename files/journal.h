#pragma once

#include "recording/actiontable.h"
#include "recording/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

// The safety copy of the rows that no "Save Record" has written yet. The
// journal is a record file in the bytes "Save Record" writes (the header row,
// then the rows, each ended by CR LF), so that it can be opened without the
// program. Each row reaches the file before append() returns, so a crash or
// kill of the process loses nothing; a thread of its own syncs the file to
// the disk a moment later, at least once a second, so that the key events
// never wait for the disk. While the journal exists, a lock file beside it
// says that its owner still runs.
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
    // An empty folder turns the journal off.
    explicit SessionJournal(QString folder);
    // Closes the journal and leaves it for the next start to offer back.
    ~SessionJournal();
    SessionJournal(const SessionJournal &) = delete;
    SessionJournal &operator=(const SessionJournal &) = delete;

    // Appends the rows [first, first + count) of the record; the journal is
    // made, beginning with the header row, at its first row. Returns an empty
    // text on success; after a failure, the reason once, and the journal stays
    // off, its rows as far as they went, until it is removed.
    [[nodiscard]] QString append(const RecordList &record, std::size_t first, std::size_t count);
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
    // True after a failure, until the journal is removed.
    bool hasFailed() const { return m_failed; }

private:
    QString start(const RecordList &record, std::size_t first, std::size_t count);
    QString writeRows(const RecordList &record, std::size_t first, std::size_t count,
                      bool withHeader = false);
    void close();
    void queueActions();
    // True when texts were written, so that the folder wants a sync.
    bool writePendingActions();
    void syncLoop();

    QString m_folder;
    QFile m_file;
    std::string m_buffer; // the bytes of one write
    std::unique_ptr<QLockFile> m_lock;
    bool m_failed = false;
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
    // but for the one named by except. Journals without rows are removed, and
    // so are action files whose journal is gone.
    static std::vector<std::unique_ptr<LeftJournal>> claimAll(const QString &folder,
                                                              const QString &except = {});

    const QString &path() const { return m_path; }
    const QDateTime &lastWritten() const { return m_lastWritten; }
    // The same as the recorder reads the clock.
    LocalReading lastWrittenReading() const;
    // The rows after the header, as they were recorded.
    const std::vector<std::string> &rows() const { return m_rows; }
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
    std::optional<std::array<std::string, kKeyCount>> m_actions;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace pavlune
