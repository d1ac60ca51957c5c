// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <string_view>

namespace pavlune {

// Appends the line as UTF-8 followed by CR LF.
void appendLine(QByteArray &out, QStringView line);
void appendLine(QByteArray &out, std::string_view utf8Line);

// Writes a new file beside the old one, syncs it to the disk and only then
// renames it into place (QSaveFile), so a failed write or a power cut leaves
// the earlier file whole; then it syncs the folder, so that the new name is on
// the disk too before the commit succeeds. Each step returns an empty text on
// success, else a sentence for the user naming the file and the reason; after
// a failure the new file is gone, and so is a new file never committed, except
// when only the folder's sync failed: the new file is then in place.
class SafeFileWriter
{
public:
    explicit SafeFileWriter(const QString &path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter &) = delete;
    SafeFileWriter &operator=(const SafeFileWriter &) = delete;

    [[nodiscard]] QString open();
    [[nodiscard]] QString write(QByteArrayView bytes);
    [[nodiscard]] QString commit();

private:
    QString failure(const QString &reason);

    QString m_path;
    QSaveFile m_file;
};

// Writes the bytes to a new file and puts it in place of the old one, as
// SafeFileWriter does.
[[nodiscard]] QString writeFileSafely(const QString &path, QByteArrayView bytes);

// Syncs a folder to the disk, with the entries just made or renamed in it:
// empty on success, else why not. A filesystem that cannot sync a folder
// counts as success.
QString syncFolder(const QString &folder);

// "name/file": the program joins folder and file with a slash.
QString joinPath(const QString &folder, const QString &fileName);

} // namespace pavlune
