#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pavlune {

// The largest file the action boxes or the help editor take.
inline constexpr qint64 kLoadSizeLimit = 65000;
inline constexpr char kTooLargeMessage[] = "The file is too large to open.";

// UTF-8 when the bytes are valid UTF-8 (a byte-order mark is skipped), else
// Windows-1252, the code page of files made on Windows systems.
QString decodeText(QByteArrayView bytes);

// The lines of a text: CR LF, a lone CR and a lone LF each end a line, and the
// last line may lack its end. An empty text has no lines.
QStringList splitLines(QStringView text);

struct TextFileContent
{
    enum class Status
    {
        Read,
        TooLarge,
        Failed
    };
    Status status = Status::Failed;
    QStringList lines;
    QString error; // why it failed, for the user
    qint64 size = 0;

    bool read() const { return status == Status::Read; }
};

// Reads a whole text file into lines. With a size limit, a larger file is not
// read and comes back TooLarge.
TextFileContent readTextFile(const QString &path, qint64 sizeLimit = -1);

// Appends the line as UTF-8 followed by CR LF.
void appendLine(QByteArray &out, QStringView line);
void appendLine(QByteArray &out, std::string_view utf8Line);

// Writes the bytes to a new file and puts it in place of the old one, so a
// failed write leaves the earlier file whole. Returns an empty text on success,
// else a sentence for the user naming the file and the reason.
QString writeFileSafely(const QString &path, const QByteArray &bytes);

// "name/file": the program joins folder and file with a slash.
QString joinPath(const QString &folder, const QString &fileName);

} // namespace pavlune
