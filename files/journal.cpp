// SPDX-License-Identifier: MIT
#include "files/journal.h"

#include "files/decoding.h"
#include "files/savefile.h"
#include "files/textlines.h"
#include "recording/recordlist.h"
#include "recording/recordrow.h"
#include "recording/timetexts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <tuple>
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

SessionJournal::SessionJournal(QString folder, TimeForm form)
    : m_folder(std::move(folder)), m_form(std::move(form))
{
}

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

bool SessionJournal::append(const RecordList &record, std::size_t first, std::size_t count)
{
    if (!isEnabled() || count == 0)
        return !m_failed;
    if (!m_pending.empty() && m_pending.back().second == first)
        m_pending.back().second = first + count;
    else
        m_pending.emplace_back(first, first + count);
    return writePending(record);
}

bool SessionJournal::retry(const RecordList &record)
{
    return m_pending.empty() || writePending(record);
}

bool SessionJournal::writePending(const RecordList &record)
{
    QString error = m_file.isOpen() ? QString() : start();
    if (error.isEmpty()) {
        // A failed write may have left part of a row: the file goes back to
        // its whole lines first.
        if (m_failed && (::ftruncate(m_file.handle(), m_goodSize) != 0 ||
                         ::lseek(m_file.handle(), m_goodSize, SEEK_SET) < 0))
            error = QStringLiteral("\"%1\" cannot be written: %2")
                        .arg(m_file.fileName(), qt_error_string(errno));
    }
    std::optional<std::int64_t> lastDay = m_lastDay;
    if (error.isEmpty()) {
        // One write for all of them: a row is either in the file whole or not
        // at all. The buffer is kept and the write goes straight to the
        // descriptor: a row costs one system call and no allocation.
        m_buffer.clear();
        const auto appendLine = [this](std::string_view line) {
            m_buffer.append(line);
            m_buffer.append("\r\n", 2);
        };
        if (m_goodSize == 0)
            appendLine(RecordRow::kHeader);
        for (const auto &[first, end] : m_pending) {
            for (std::size_t i = first; i < std::min(end, record.size()); ++i) {
                const Moment moment = record.moment(i);
                if (moment != kNoMoment) {
                    const MomentParts parts = partsOf(moment);
                    const std::int64_t day = dayNumber(parts.year, parts.month, parts.day);
                    if (day != lastDay) {
                        appendLine(journalDateLine(parts, m_form));
                        lastDay = day;
                    }
                }
                appendLine(record[i]);
            }
        }
        error = writeBuffer();
    }
    if (!error.isEmpty()) {
        // Part of a row may have gone in: the file keeps its whole lines only.
        if (m_file.isOpen() && ::ftruncate(m_file.handle(), m_goodSize) == 0)
            (void)::lseek(m_file.handle(), m_goodSize, SEEK_SET);
        m_failed = true;
        m_error = error;
        return false;
    }
    m_pending.clear();
    m_lastDay = lastDay;
    m_failed = false;
    m_error.clear();
    bool wake = false;
    {
        const std::lock_guard lock(m_mutex);
        m_dirty = true;
        wake = std::exchange(m_syncIdle, false);
    }
    if (wake)
        m_wake.notify_one();
    return true;
}

QString SessionJournal::start()
{
    if (!QDir().mkpath(m_folder))
        return QStringLiteral("the folder \"%1\" cannot be made").arg(m_folder);
    // Named by the time it starts and by its owner, so that two runs never
    // meet and a list of journals sorts by time.
    const QString stem =
        QStringLiteral("record-%1-%2")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))
            .arg(QCoreApplication::applicationPid());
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
            const QString error = m_file.errorString();
            lock->unlock();
            if (m_file.error() == QFileDevice::OpenError && QFileInfo::exists(path))
                continue;
            return QStringLiteral("\"%1\" cannot be made: %2").arg(path, error);
        }
        m_lock = std::move(lock);
        m_goodSize = 0;
        m_lastDay.reset();
        {
            const std::lock_guard guard(m_mutex);
            m_descriptor = m_file.handle();
            m_folderDirty = true;
        }
        if (!m_syncThread.joinable())
            m_syncThread = std::thread([this] { syncLoop(); });
        m_actionsPath = journalActionsPath(path);
        if (m_hasActions)
            queueActions();
        return {};
    }
    return QStringLiteral("no new journal could be made in \"%1\"").arg(m_folder);
}

QString SessionJournal::writeBuffer()
{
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
    m_goodSize += qint64(written);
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

void SessionJournal::writePendingActions()
{
    const std::lock_guard writing(m_actionsWriteMutex);
    QByteArray bytes;
    QString path;
    {
        const std::lock_guard lock(m_mutex);
        if (!std::exchange(m_actionsPending, false))
            return;
        bytes = std::exchange(m_pendingActions, QByteArray());
        path = std::exchange(m_pendingActionsPath, QString());
    }
    // A new file renamed into place: a kill or a power cut in the middle of
    // the write leaves the texts written before.
    QString error = writeFileSafely(path, bytes);
    const std::lock_guard lock(m_mutex);
    m_actionsError = std::move(error);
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
    m_error.clear();
    m_pending.clear();
    m_goodSize = 0;
    m_lastDay.reset();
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
        // The action file's save syncs its folder itself; a new journal's
        // name reaches the disk with this sync of the folder.
        writePendingActions();
        if (folderToo)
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

namespace {

const QRegularExpression &journalNamePattern()
{
    // "record-20261213-143507-4242.txt", or "-2" and on after the process id.
    static const QRegularExpression pattern(
        QStringLiteral("^record-(\\d{8}-\\d{6})-(\\d+)(?:-(\\d+))?\\.txt$"));
    return pattern;
}

// Where the lines of a journal that are no rows are kept: beside it, under a
// name no journal has.
QString leftOutPathOf(const QString &journalPath)
{
    QString path = journalPath;
    path.chop(qsizetype(sizeof kJournalSuffix) - 1);
    return path + QStringLiteral(".left-out.txt");
}

} // namespace

std::vector<std::unique_ptr<LeftJournal>> LeftJournal::claimAll(const QString &folder,
                                                                const QString &except,
                                                                const TimeForm &form,
                                                                QStringList *problems)
{
    std::vector<std::unique_ptr<LeftJournal>> claimed;
    if (folder.isEmpty())
        return claimed;
    // Only the journal's own files: by name, then by their header. Links and
    // other files are left alone.
    // In the order they were started: by the time in their name, then by
    // the number a run gives its second journal of the same second.
    struct Named
    {
        QFileInfo entry;
        QString started;
        qint64 owner = 0;
        int attempt = 1;
    };
    std::vector<Named> named;
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QStringLiteral("record-*") + QLatin1String(kJournalSuffix)},
                                   QDir::Files | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = journalNamePattern().match(entry.fileName());
        if (entry.isSymLink() || !match.hasMatch())
            continue;
        named.push_back({entry, match.captured(1), match.captured(2).toLongLong(),
                         match.captured(3).isEmpty() ? 1 : match.captured(3).toInt()});
    }
    std::sort(named.begin(), named.end(), [](const Named &a, const Named &b) {
        return std::tie(a.started, a.owner, a.attempt) < std::tie(b.started, b.owner, b.attempt);
    });
    for (const Named &name : named) {
        const QFileInfo &entry = name.entry;
        const QString path = entry.absoluteFilePath();
        if (!except.isEmpty() && QFileInfo(except).absoluteFilePath() == path)
            continue;
        auto lock = lockFor(path);
        // Held by a run that goes on, or by a claim of this run. A lock that
        // cannot be made at all (a folder without room or rights) does not
        // hide the journal: it is offered without one.
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError)
                continue;
            lock.reset();
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (problems)
                *problems << QStringLiteral("The unsaved record \"%1\" cannot be read: %2.")
                                 .arg(path, file.errorString());
            continue;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            if (problems)
                *problems << QStringLiteral("The unsaved record \"%1\" cannot be read: %2.")
                                 .arg(path, file.errorString());
            continue;
        }
        file.close();
        std::unique_ptr<LeftJournal> journal(new LeftJournal);
        journal->m_path = path;
        journal->m_lastWritten = entry.lastModified();
        JournalContent content = readJournalContent(bytes, form, journal->lastWrittenReading());
        if (!content.isJournal)
            continue; // another program's file of the same name: left alone
        journal->m_lock = std::move(lock);
        if (content.rows.empty() && content.leftOutLines == 0) {
            // Nothing recorded in it: nothing to offer.
            (void)journal->remove();
            continue;
        }
        journal->m_leftOutLines = content.leftOutLines;
        if (content.leftOutLines > 0) {
            // Kept where the user can look at them; never deleted by Pavlune.
            const QString keptPath = leftOutPathOf(path);
            journal->m_leftOutError = writeFileSafely(keptPath, content.leftOut);
            if (journal->m_leftOutError.isEmpty())
                journal->m_leftOutPath = keptPath;
        }
        journal->m_rows = std::move(content.rows);
        journal->m_moments = std::move(content.moments);
        journal->m_actions = readJournalActions(journalActionsPath(path));
        claimed.push_back(std::move(journal));
    }
    removeStrayActionFiles(folder);
    return claimed;
}

JournalContent readJournalContent(QByteArrayView bytes, const TimeForm &form,
                                  const LocalReading &lastWritten)
{
    JournalContent content;
    static SystemClock unusedClock; // stamps are only read here
    const TimeTexts currentTexts(unusedClock, form);
    std::optional<TimeTexts> journalTexts;
    std::optional<std::int64_t> day;
    const std::string_view header = RecordRow::kHeader;
    const std::string_view dateLine = kJournalDateLine;
    // Rows before any date line (an older journal), by place, with the time
    // of day their stamps give in this run's form.
    std::vector<std::pair<std::size_t, std::int64_t>> undated;

    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    bool first = true;
    // A journal made but never written to (a full disk) is one of ours.
    content.isJournal = size == 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        if (end == size) {
            // No line end: a row cut short by the end of the write.
            content.leftOut.append(data + start, end - start);
            content.leftOut.append("\r\n");
            ++content.leftOutLines;
            break;
        }
        const qsizetype next =
            end + 1 + qsizetype(data[end] == '\r' && end + 1 < size && data[end + 1] == '\n');
        const std::string_view raw(data + start, std::size_t(end - start));
        start = next;
        if (first) {
            first = false;
            content.isJournal = raw == header;
            if (!content.isJournal)
                return content;
            continue;
        }
        if (raw.starts_with(dateLine)) {
            if (const auto dated = readJournalDateLine(raw)) {
                day = dated->first;
                journalTexts.emplace(unusedClock, dated->second);
                continue;
            }
        }
        // Each line is decoded on its own: a bad byte spoils its own row only.
        std::string text;
        const QByteArrayView lineBytes(raw.data(), qsizetype(raw.size()));
        const TextEncoding encoding = encodingOf(lineBytes);
        if (encoding == TextEncoding::Windows1252)
            text = decodeLine(lineBytes, encoding).toStdString();
        else
            text.assign(raw);
        const std::optional<RecordRow> row =
            raw.size() <= kLongestRowBytes && raw.find('\0') == std::string_view::npos
                ? RecordRow::read(text)
                : std::nullopt;
        if (!row) {
            content.leftOut.append(raw.data(), qsizetype(raw.size()));
            content.leftOut.append("\r\n");
            ++content.leftOutLines;
            continue;
        }
        Moment moment = kNoMoment;
        if (day) {
            if (const auto timeOfDay = journalTexts->hundredthsOfStamp(row->stamp))
                moment = *day * kHundredthsPerDay + *timeOfDay;
        } else if (const auto timeOfDay = currentTexts.hundredthsOfStamp(row->stamp)) {
            undated.emplace_back(content.rows.size(), *timeOfDay);
        }
        content.rows.push_back(std::move(text));
        content.moments.push_back(moment);
    }
    // A journal of an older run keeps no dates: they are counted back from
    // when it was last written, a day earlier at each step back over midnight.
    std::int64_t undatedDay = dayNumber(lastWritten.year, lastWritten.month, lastWritten.day);
    std::int64_t later = TimeTexts::hundredthsOf(lastWritten);
    for (auto row = undated.rbegin(); row != undated.rend(); ++row) {
        const auto [index, timeOfDay] = *row;
        if (timeOfDay > later)
            --undatedDay;
        content.moments[index] = undatedDay * kHundredthsPerDay + timeOfDay;
        later = timeOfDay;
    }
    return content;
}

std::string journalDateLine(const MomentParts &date, const TimeForm &form)
{
    const QString line =
        QStringLiteral("%1\t%2-%3-%4\t%5\t%6\t%7")
            .arg(QLatin1String(kJournalDateLine))
            .arg(date.year, 4, 10, QLatin1Char('0'))
            .arg(date.month, 2, 10, QLatin1Char('0'))
            .arg(date.day, 2, 10, QLatin1Char('0'))
            .arg(QString::fromStdString(form.timePattern), QString::fromStdString(form.amText),
                 QString::fromStdString(form.pmText));
    return line.toStdString();
}

std::optional<std::pair<std::int64_t, TimeForm>> readJournalDateLine(std::string_view line)
{
    const QStringList fields = QString::fromUtf8(line.data(), qsizetype(line.size())).split(u'\t');
    if (fields.size() != 5 || fields[0] != QLatin1String(kJournalDateLine))
        return std::nullopt;
    const QDate date = QDate::fromString(fields[1], Qt::ISODate);
    if (!date.isValid() || fields[2].isEmpty())
        return std::nullopt;
    TimeForm form;
    form.timePattern = fields[2].toStdString();
    form.amText = fields[3].toStdString();
    form.pmText = fields[4].toStdString();
    return std::pair{dayNumber(date.year(), date.month(), date.day()), form};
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
    // A kill between taking a journal's lock and making the journal, or
    // between removing it and giving the lock back, leaves the lock alone. A
    // lock whose owner is gone is taken, and goes when it is given back.
    const QFileInfoList locks = QDir(folder).entryInfoList(
        {QStringLiteral("record-*") + QLatin1String(kJournalSuffix) + QLatin1String(kLockSuffix)},
        QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : locks) {
        QString journalPath = entry.absoluteFilePath();
        journalPath.chop(qsizetype(sizeof kLockSuffix) - 1);
        if (QFileInfo::exists(journalPath))
            continue;
        auto lock = lockFor(journalPath);
        if (lock->tryLock(0))
            lock->unlock();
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
