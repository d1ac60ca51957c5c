// SPDX-License-Identifier: MIT
#include "files/programfolder.h"

#include "files/filemessages.h"
#include "files/savefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>

#include <optional>

namespace pavlune {

namespace {

using Digests = QMap<QString, QByteArray>; // file name -> hex SHA-256 of the copy made

// Gives the SHA-256 as hex text, so it can stand as the second field of a line in the list of
// copies and be compared with what that list holds.
QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The error text is filled only when a pointer is given, so a caller that quietly passes over an
// unreadable file can leave it out.
std::optional<QByteArray> readAll(const QString &path, QString *error = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("Could not read %1: %2.").arg(quotedPath(path), file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

// "name<TAB>digest" lines; anything else in the file is passed over.
Digests readDigests(const QString &path)
{
    Digests digests;
    const std::optional<QByteArray> bytes = readAll(path);
    if (!bytes)
        return digests;
    // Lines are split on LF and trimmed, which drops the CR of the CR LF that digestsText writes;
    // a name holding a tab gives three fields and is passed over, and for a name listed twice the
    // later digest wins.
    for (const QByteArray &line : bytes->split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.size() == 2)
            digests.insert(QString::fromUtf8(fields[0]), fields[1]);
    }
    return digests;
}

// QMap walks its keys in order, so the list comes out sorted by file name, one CR LF line a copy.
QByteArray digestsText(const Digests &digests)
{
    QByteArray text;
    for (auto it = digests.cbegin(); it != digests.cend(); ++it)
        appendLine(text, QString(it.key() + QLatin1Char('\t') + QString::fromLatin1(it.value())));
    return text;
}

} // namespace

QString perUserProgramFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : joinPath(data, QStringLiteral("pavlune"));
}

QString provideDeliveredFiles(const QString &deliveredFolder, const QString &programFolder,
                              const QStringList &fileNames)
{
    // mkpath also succeeds when the folder is already there, so only a folder that cannot be made
    // stops the whole run.
    if (!QDir().mkpath(programFolder))
        return QStringLiteral("Could not make the program folder %1.")
            .arg(quotedPath(programFolder));

    const QString digestsPath =
        joinPath(programFolder, QString::fromLatin1(kDeliveredCopiesFileName));
    // madeBefore stays as read, so each copy is checked against the digest from before this run,
    // while made gathers the digests this run leaves.
    const Digests madeBefore = readDigests(digestsPath);
    Digests made = madeBefore;
    QStringList errors;
    for (const QString &name : fileNames) {
        QString error;
        const std::optional<QByteArray> delivered =
            readAll(joinPath(deliveredFolder, name), &error);
        if (!delivered) {
            errors << error;
            continue;
        }
        const QString copyPath = joinPath(programFolder, name);
        // A copy that exists but cannot be read is left alone and reported nowhere.
        if (QFileInfo::exists(copyPath)) {
            const std::optional<QByteArray> copy = readAll(copyPath);
            if (!copy)
                continue;
            // A copy equal to the delivered file, even one the user put there, gets its digest
            // listed; a later changed delivery may then renew it.
            if (*copy == *delivered) {
                made.insert(name, digestOf(*delivered));
                continue;
            }
            // Only a copy still as it was made is ours to renew.
            if (!madeBefore.contains(name) || digestOf(*copy) != madeBefore.value(name))
                continue;
        }
        // Reached when there is no copy, or when the copy still hashes to its listed digest: a
        // copy listed as d1, still d1, with a delivery now hashing d2, is rewritten and listed as
        // d2.
        error = writeFileSafely(copyPath, *delivered);
        if (error.isEmpty())
            made.insert(name, digestOf(*delivered));
        else
            errors << error;
    }
    // The list is rewritten only when an entry changed; a copy whose write failed keeps its
    // earlier entry.
    if (made != madeBefore) {
        const QString error = writeFileSafely(digestsPath, digestsText(made));
        if (!error.isEmpty())
            errors << error;
    }
    // Empty when nothing failed.
    return errors.join(QLatin1Char('\n'));
}

} // namespace pavlune
