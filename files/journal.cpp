#include "files/journal.h"

#include "files/savefile.h"
#include "files/textlines.h"
#include "recording/keyrecorder.h"
#include "recording/recordlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace pavlune {

namespace {

constexpr char kJournalSuffix[] = ".txt";
constexpr char kActionsSuffix[] = ".act";
constexpr char kLockSuffix[] = ".lock";
// The most an action file of 26 boxes can hold: each box takes as many
// characters as an action file may have bytes, each at most 3 bytes in UTF-8.
constexpr qint64 kActionsSizeLimit = kKeyCount * (3 * kLoadSizeLimit + 2);

// A journal's lock is held for its owner's whole run, so it is never stale by age.
std::unique_ptr<QLockFile> lockFor(const QString &journalPath)
{
    auto lock = std::make_unique<QLockFile>(journalPath + QLatin1String(kLockSuffix));
    lock->setStaleLockTime(0);
    return lock;
}

void syncDescriptor(int descriptor)
{
    if (descriptor >= 0) {
        ::fdatasync(descriptor);
        ::close(descriptor);
    }
}

// A new entry in a folder reaches the disk with the folder's own sync.
void syncFolder(const QString &folder)
{
    syncDescriptor(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

QByteArray actionFileBytes(const ActionTable &actions)
{
    QByteArray bytes;
    for (const std::string &text : actions.texts())
        appendLine(bytes, std::string_view(text));
    return bytes;
}

// The texts of a journal's action file. This program wrote it in UTF-8, so
// each line is decoded as UTF-8 on its own: a damaged byte spoils one
// character, not the other lines. A line without its end was cut short and is
// left out, and so is all from the first zero byte, where a file cut off by a
// crash of the system holds zeros.
std::optional<std::array<std::string, kKeyCount>> readJournalActions(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kActionsSizeLimit + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kActionsSizeLimit)
        return std::nullopt;
    const char *data = bytes.constData();
    const qsizetype zero = bytes.indexOf('\0');
    const qsizetype end = zero < 0 ? bytes.size() : zero;
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    std::array<std::string, kKeyCount> texts;
    int count = 0;
    while (count < kKeyCount) {
        qsizetype at = start;
        while (at < end && data[at] != '\r' && data[at] != '\n')
            ++at;
        if (at == end)
            break;
        texts[std::size_t(count++)] =
            QString::fromUtf8(QByteArrayView(data + start, at - start)).toStdString();
        start = at + 1 + qsizetype(data[at] == '\r' && at + 1 < end && data[at + 1] == '\n');
    }
    if (count == 0)
        return std::nullopt;
    return texts;
}

} // namespace

QString journalActionsPath(const QString &journalPath)
{
    QString path = journalPath;
    if (path.endsWith(QLatin1String(kJournalSuffix)))
        path.chop(qsizetype(sizeof kJournalSuffix) - 1);
    return path + QLatin1String(kActionsSuffix);
}

QString defaultJournalFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : joinPath(data, QStringLiteral("journal"));
}

SessionJournal::SessionJournal(QString folder) : m_folder(std::move(folder)) {}

SessionJournal::~SessionJournal()
{
    if (m_file.isOpen())
        syncNow();
    close();
    if (m_syncThread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_syncThread.join();
    }
    // The lock goes with the object: the journal is left for the next start.
}

QString SessionJournal::append(const RecordList &record, std::size_t first, std::size_t count)
{
    if (!isEnabled() || m_failed || count == 0)
        return {};
    const QString error =
        m_file.isOpen() ? writeRows(record, first, count) : start(record, first, count);
    if (!error.isEmpty()) {
        m_failed = true;
        close();
        return error;
    }
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_dirty = true;
        wake = std::exchange(m_syncIdle, false);
    }
    if (wake)
        m_wake.notify_one();
    return {};
}

QString SessionJournal::start(const RecordList &record, std::size_t first, std::size_t count)
{
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("the folder \"%1\" cannot be made").arg(m_folder);
    // Named by the time it starts and by its owner, so that two runs never
    // meet and a list of journals sorts by time.
    const QString stem =
        QStringLiteral("record-%1-%2")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))
            .arg(QCoreApplication::applicationPid());
    QString error;
    for (int attempt = 1; attempt < 100; ++attempt) {
        const QString path =
            joinPath(m_folder, attempt == 1 ? stem : stem + QStringLiteral("-%1").arg(attempt)) +
            QLatin1String(kJournalSuffix);
        if (QFileInfo::exists(path))
            continue;
        // The lock first: no other run may take the journal for a left one.
        auto lock = lockFor(path);
        if (!lock->tryLock(0))
            continue;
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            error = m_file.errorString();
            lock->unlock();
            if (m_file.error() == QFileDevice::OpenError && QFileInfo::exists(path))
                continue;
            return QStringLiteral("\"%1\" cannot be made: %2").arg(path, error);
        }
        m_lock = std::move(lock);
        {
            const std::lock_guard guard(m_mutex);
            m_descriptor = m_file.handle();
            m_folderDirty = true;
        }
        if (!m_syncThread.joinable())
            m_syncThread = std::thread([this] { syncLoop(); });
        m_actionsPath = journalActionsPath(path);
        QString error = writeRows(record, first, count, true);
        if (error.isEmpty() && m_hasActions)
            queueActions();
        return error;
    }
    return QStringLiteral("no new journal could be made in \"%1\"").arg(m_folder);
}

QString SessionJournal::writeRows(const RecordList &record, std::size_t first, std::size_t count,
                                  bool withHeader)
{
    // One write for all of them: a row is either in the file whole or not at
    // all. The buffer is kept and the write goes straight to the descriptor:
    // a row costs one system call and no allocation, which keeps a key event
    // with the journal within 1.3 times one without (./bench).
    m_buffer.clear();
    const auto appendRow = [this](std::string_view row) {
        m_buffer.append(row);
        m_buffer.append("\r\n", 2);
    };
    if (withHeader)
        appendRow(KeyRecorder::kHeaderRow);
    const std::size_t end = std::min(first + count, record.size());
    for (std::size_t i = first; i < end; ++i)
        appendRow(record[i]);
    const int descriptor = m_file.handle();
    std::size_t written = 0;
    while (written < m_buffer.size()) {
        const ssize_t result =
            ::write(descriptor, m_buffer.data() + written, m_buffer.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return QStringLiteral("\"%1\" cannot be written: %2")
                .arg(m_file.fileName(), qt_error_string(result < 0 ? errno : ENOSPC));
        written += std::size_t(result);
    }
    return {};
}

void SessionJournal::setActions(const ActionTable &actions)
{
    // Every keystroke in an action box comes here: the texts are copied, and
    // the disk is left to the sync thread.
    m_actionBytes = actionFileBytes(actions);
    m_hasActions = true;
    if (m_file.isOpen())
        queueActions();
}

void SessionJournal::queueActions()
{
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_pendingActions = m_actionBytes;
        m_pendingActionsPath = m_actionsPath;
        m_actionsPending = true;
        wake = std::exchange(m_syncIdle, false);
    }
    if (wake)
        m_wake.notify_one();
}

bool SessionJournal::writePendingActions()
{
    const std::lock_guard writing(m_actionsWriteMutex);
    QByteArray bytes;
    QString path;
    {
        const std::lock_guard lock(m_mutex);
        if (!std::exchange(m_actionsPending, false))
            return false;
        bytes = std::exchange(m_pendingActions, QByteArray());
        path = std::exchange(m_pendingActionsPath, QString());
    }
    // A new file renamed into place: a kill or a power cut in the middle of
    // the write leaves the texts written before.
    QString error = writeFileSafely(path, bytes);
    const bool written = error.isEmpty();
    const std::lock_guard lock(m_mutex);
    m_actionsError = std::move(error);
    return written;
}

QString SessionJournal::actionsError() const
{
    const std::lock_guard lock(m_mutex);
    return m_actionsError;
}

void SessionJournal::syncNow()
{
    int descriptor = -1;
    {
        const std::lock_guard lock(m_mutex);
        if (m_descriptor >= 0)
            descriptor = ::fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0);
    }
    syncDescriptor(descriptor);
    writePendingActions();
    syncFolder(m_folder);
}

void SessionJournal::remove()
{
    const QString journal = m_file.fileName();
    const bool existed = m_file.isOpen() || m_failed;
    close();
    {
        // A write of the texts under way ends first, and none waiting follows.
        const std::lock_guard writing(m_actionsWriteMutex);
        {
            const std::lock_guard lock(m_mutex);
            m_actionsPending = false;
            m_pendingActions.clear();
            m_pendingActionsPath.clear();
            m_actionsError.clear();
        }
        if (existed && !journal.isEmpty()) {
            QFile::remove(journal);
            QFile::remove(m_actionsPath);
        }
    }
    m_actionsPath.clear();
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
    m_file.setFileName(QString());
    m_failed = false;
}

void SessionJournal::close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_descriptor = -1;
    }
    m_file.close();
}

void SessionJournal::syncLoop()
{
    using namespace std::chrono_literals;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_syncIdle = true;
        m_wake.wait(lock, [this] { return m_stopping || m_dirty || m_actionsPending; });
        m_syncIdle = false;
        // The rows of the next moment are synced with the first: the disk sees
        // a few syncs a second however fast the keys come, and no key event
        // wakes this thread but the first after a pause. So are the action
        // texts, however fast they are typed.
        if (!m_stopping)
            m_wake.wait_for(lock, 200ms, [this] { return m_stopping; });
        m_dirty = false;
        // A descriptor of its own, so that the journal can be closed while
        // this one is synced.
        const int descriptor = m_descriptor >= 0 ? ::fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0) : -1;
        const bool folderToo = std::exchange(m_folderDirty, false);
        lock.unlock();
        syncDescriptor(descriptor);
        // A renamed file, too, is only safe with its folder.
        if (writePendingActions() || folderToo)
            syncFolder(m_folder);
        lock.lock();
        if (m_stopping)
            return;
    }
}

LocalReading LeftJournal::lastWrittenReading() const
{
    const QDateTime local = m_lastWritten.toLocalTime();
    return {local.date().year(), local.date().month(), local.date().day(),
            local.time().msecsSinceStartOfDay()};
}

LeftJournal::~LeftJournal() = default;

std::vector<std::unique_ptr<LeftJournal>> LeftJournal::claimAll(const QString &folder,
                                                                const QString &except)
{
    std::vector<std::unique_ptr<LeftJournal>> claimed;
    if (folder.isEmpty())
        return claimed;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("*") + QLatin1String(kJournalSuffix)},
                                   QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (!except.isEmpty() && QFileInfo(except).absoluteFilePath() == path)
            continue;
        auto lock = lockFor(path);
        // Held by a run that goes on, or by a claim of this run.
        if (!lock->tryLock(0))
            continue;
        TextFileLines content = readTextLines(path);
        if (!content.read())
            continue; // left alone: it may be readable another time
        std::unique_ptr<LeftJournal> journal(new LeftJournal);
        journal->m_path = path;
        journal->m_lastWritten = entry.lastModified();
        journal->m_lock = std::move(lock);
        const TextLines &lines = content.lines;
        qsizetype first =
            !lines.isEmpty() &&
                    lines.at(0) == QLatin1String(KeyRecorder::kHeaderRow.data(),
                                                 qsizetype(KeyRecorder::kHeaderRow.size()))
                ? 1
                : 0;
        journal->m_rows.reserve(std::size_t(std::max<qsizetype>(0, lines.size() - first)));
        for (qsizetype i = first; i < lines.size(); ++i)
            journal->m_rows.push_back(lines.at(i).toStdString());
        if (journal->m_rows.empty()) {
            // Nothing recorded in it: nothing to offer.
            (void)journal->remove();
            continue;
        }
        journal->m_actions = readJournalActions(journalActionsPath(path));
        claimed.push_back(std::move(journal));
    }
    removeStrayActionFiles(folder);
    return claimed;
}

void LeftJournal::removeStrayActionFiles(const QString &folder)
{
    // A removal cut short between the journal and its action file leaves the
    // action file alone. Its journal's lock tells that no run is making that
    // journal or removing it.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        {QStringLiteral("*") + QLatin1String(kActionsSuffix)}, QDir::Files);
    for (const QFileInfo &entry : entries) {
        QString journalPath = entry.absoluteFilePath();
        journalPath.chop(qsizetype(sizeof kActionsSuffix) - 1);
        journalPath += QLatin1String(kJournalSuffix);
        if (QFileInfo::exists(journalPath))
            continue;
        auto lock = lockFor(journalPath);
        if (lock->tryLock(0) && !QFileInfo::exists(journalPath))
            QFile::remove(entry.absoluteFilePath());
    }
}

bool LeftJournal::remove()
{
    const bool removed = QFile::remove(m_path) || !QFileInfo::exists(m_path);
    if (removed) {
        // Should this fail, the next start finds the file without its journal.
        QFile::remove(journalActionsPath(m_path));
        if (m_lock)
            m_lock->unlock();
    }
    return removed;
}

} // namespace pavlune
