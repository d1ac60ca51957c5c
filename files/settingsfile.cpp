// SPDX-License-Identifier: MIT
#include "files/settingsfile.h"

#include "files/savefile.h"
#include "files/textlines.h"

namespace pavlune {

namespace {

constexpr QLatin1StringView kProgramFolderWord("NoneSet");

// An option line holds 0 or 1, blanks around it allowed; anything else is ignored.
void applyOption(const QString &line, int &option)
{
    const QString value = line.trimmed();
    if (value == QLatin1String("0"))
        option = 0;
    else if (value == QLatin1String("1"))
        option = 1;
}

void applyFolder(const QString &line, const QString &programFolder, QString &folder)
{
    if (line == kProgramFolderWord)
        folder = programFolder;
    // No path holds a NUL: such a line is junk, not a folder.
    else if (!line.isEmpty() && !line.contains(QChar::Null))
        folder = line;
}

void appendOption(QByteArray &out, int option)
{
    // The print form of a number: a blank for the sign, the digit, a blank.
    out.append(option < 0 ? '-' : ' ');
    out.append(QByteArray::number(option < 0 ? -option : option));
    out.append(" \r\n", 3);
}

} // namespace

QString SettingsFile::path(const QString &programFolder)
{
    return joinPath(programFolder, QString::fromLatin1(kSettingsFileName));
}

void SettingsFile::load(const QString &programFolder, Settings &settings)
{
    const TextFileContent content = readTextFile(path(programFolder));
    if (!content.read())
        return;
    const QStringList &lines = content.lines;
    if (lines.size() > 0)
        applyOption(lines[0], settings.recordOff);
    if (lines.size() > 1)
        applyOption(lines[1], settings.autoSaveRecordFileId);
    if (lines.size() > 2)
        applyFolder(lines[2], programFolder, settings.actionFolder);
    if (lines.size() > 3)
        applyFolder(lines[3], programFolder, settings.recordFolder);
}

QByteArray SettingsFile::format(const Settings &settings)
{
    QByteArray bytes;
    appendOption(bytes, settings.recordOff);
    appendOption(bytes, settings.autoSaveRecordFileId);
    appendLine(bytes, QStringView(settings.actionFolder));
    appendLine(bytes, QStringView(settings.recordFolder));
    return bytes;
}

QString SettingsFile::save(const QString &programFolder, const Settings &settings)
{
    return writeFileSafely(path(programFolder), format(settings));
}

} // namespace pavlune
