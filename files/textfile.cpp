#include "files/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace pavlune {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F; the five codes it
// leaves undefined keep their Latin-1 meaning.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code < 0xA0) ? QChar(kWindows1252High[code - 0x80]) : QChar(code);
    }
    return text;
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

QString notRegularFile(const QString &verb, const QString &path)
{
    return QStringLiteral("Could not %1 %2: it is not a regular file.").arg(verb, quoted(path));
}

} // namespace

QString decodeText(QByteArrayView bytes)
{
    // Stateless, so that a file cut inside a character counts as not UTF-8
    // rather than losing its last bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start).toString());
    return lines;
}

TextFileContent readTextFile(const QString &path, qint64 sizeLimit)
{
    TextFileContent content;
    const QFileInfo info(path);
    if (info.isDir()) {
        content.error = QStringLiteral("Could not open %1: it is a folder.").arg(quoted(path));
        return content;
    }
    // A named pipe would block and a device may never end.
    if (info.exists() && !info.isFile()) {
        content.error = notRegularFile(QStringLiteral("open"), path);
        return content;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error =
            QStringLiteral("Could not open %1: %2.").arg(quoted(path), file.errorString());
        return content;
    }
    content.size = file.size();
    if (sizeLimit >= 0 && content.size > sizeLimit) {
        content.status = TextFileContent::Status::TooLarge;
        content.error = QString::fromLatin1(kTooLargeMessage);
        return content;
    }
    // No more than the limit, should the file have grown since its size was taken.
    const QByteArray bytes = sizeLimit >= 0 ? file.read(sizeLimit + 1) : file.readAll();
    if (file.error() != QFileDevice::NoError) {
        content.error =
            QStringLiteral("Could not read %1: %2.").arg(quoted(path), file.errorString());
        return content;
    }
    if (sizeLimit >= 0 && bytes.size() > sizeLimit) {
        content.status = TextFileContent::Status::TooLarge;
        content.error = QString::fromLatin1(kTooLargeMessage);
        return content;
    }
    content.lines = splitLines(decodeText(bytes));
    content.status = TextFileContent::Status::Read;
    return content;
}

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

QString writeFileSafely(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(path);
    if (target.isDir())
        return QStringLiteral("Could not write %1: it is a folder.").arg(quoted(path));
    // The new file is renamed into place, which would destroy a named pipe or a device.
    if (target.exists() && !target.isFile())
        return notRegularFile(QStringLiteral("write"), path);
    QSaveFile file(path);
    // Unbuffered, so that a full disk shows in write(): commit() does not report a
    // failed flush of the buffer and would put the cut-short file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("Could not write %1: %2.").arg(quoted(path), file.errorString());
    qint64 written = 0;
    while (written < bytes.size()) {
        // After a short write the next one fails and gives the reason.
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return QStringLiteral("Could not write %1: %2.").arg(quoted(path), reason);
        }
        written += count;
    }
    if (!file.commit())
        return QStringLiteral("Could not write %1: %2.").arg(quoted(path), file.errorString());
    return {};
}

QString joinPath(const QString &folder, const QString &fileName)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}

} // namespace pavlune
