// SPDX-License-Identifier: MIT
#include "files/savefile.h"

#include "files/filemessages.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace pavlune {

void appendLine(QByteArray &out, QStringView line)
{
    out.append(line.toUtf8());
    out.append("\r\n", 2);
}

void appendLine(QByteArray &out, std::string_view utf8Line)
{
    out.append(utf8Line.data(), qsizetype(utf8Line.size()));
    out.append("\r\n", 2);
}

SafeFileWriter::SafeFileWriter(const QString &path) : m_path(path), m_file(path) {}

SafeFileWriter::~SafeFileWriter() = default;

QString SafeFileWriter::failure(const QString &reason)
{
    m_file.cancelWriting();
    return QStringLiteral("Could not write %1: %2.").arg(quotedPath(m_path), reason);
}

QString SafeFileWriter::open()
{
    QFileInfo target(m_path);
    // A link is followed, so that the file it names is replaced and the link stays.
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    if (target.isDir())
        return QStringLiteral("Could not write %1: it is a folder.").arg(quotedPath(m_path));
    // The new file is renamed into place, which would destroy a named pipe or a device.
    if (target.exists() && !target.isFile())
        return notRegularFileMessage(QStringLiteral("write"), m_path);
    // Unbuffered, so that every write reaches the file at once and a full
    // disk shows at the write, before the new file could replace the old one.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(m_file.errorString());
    return {};
}

QString SafeFileWriter::write(QByteArrayView bytes)
{
    // A short write (a file size limit) is followed by one that says why.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 count = m_file.write(bytes.data() + written, bytes.size() - written);
        if (count <= 0)
            return failure(m_file.errorString());
        written += count;
    }
    return {};
}

QString SafeFileWriter::commit()
{
    // The new file is synced to the disk before it is renamed into place, so
    // that a power cut right after a save cannot leave an empty file.
    if (!m_file.commit())
        return failure(m_file.errorString());
    // The rename took place in the folder of the file a link names.
    const QFileInfo written(m_path);
    const QString canonical = written.canonicalFilePath();
    const QString folder =
        canonical.isEmpty() ? written.absolutePath() : QFileInfo(canonical).absolutePath();
    if (QString reason = syncFolder(folder); !reason.isEmpty())
        return QStringLiteral("Could not write %1: its folder could not be synced to the disk: %2.")
            .arg(quotedPath(m_path), reason);
    return {};
}

QString syncFolder(const QString &folder)
{
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const bool synced = ::fsync(descriptor) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(descriptor);
    return synced ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

QString writeFileSafely(const QString &path, QByteArrayView bytes)
{
    SafeFileWriter file(path);
    QString error = file.open();
    if (error.isEmpty())
        error = file.write(bytes);
    if (error.isEmpty())
        error = file.commit();
    return error;
}

QString joinPath(const QString &folder, const QString &fileName)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

} // namespace pavlune
