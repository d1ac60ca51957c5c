// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A broken expectation is a crash, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, __LINE__,            \
                         #condition);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// A file in a private temporary folder, filled with the fuzzer's input before
// each run: the readers take paths, not bytes.
class FuzzFile
{
public:
    explicit FuzzFile(const QString &fileName)
        : m_folder(memoryFolderTemplate()), m_path(m_folder.filePath(fileName))
    {
        FUZZ_CHECK(m_folder.isValid());
    }

    QString folder() const { return m_folder.path(); }
    QString path() const { return m_path; }

    void write(const std::uint8_t *data, std::size_t size) const
    {
        QFile file(m_path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }

    static QByteArrayView bytes(const std::uint8_t *data, std::size_t size)
    {
        return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
    }

private:
    // A file rewritten thousands of times a second belongs in memory: on a disk
    // filesystem each truncate and rewrite waits for the disk. tools/fuzz.sh
    // names a folder it removes afterwards, as a crash leaves the file behind.
    static QString memoryFolderTemplate()
    {
        QString base = qEnvironmentVariable("PAVLUNE_FUZZ_TMPDIR");
        if (base.isEmpty()) {
            const QFileInfo shm(QStringLiteral("/dev/shm"));
            base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
        }
        return base + QStringLiteral("/pavlune-fuzz-XXXXXX");
    }

    QTemporaryDir m_folder;
    QString m_path;
};

// A first line starting with U+FEFF loses it when read back: written as UTF-8 it
// is a byte-order mark, which the reader skips.
inline bool startsWithByteOrderMark(const QStringList &lines)
{
    return !lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF));
}
