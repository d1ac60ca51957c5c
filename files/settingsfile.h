// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace pavlune {

inline constexpr char kSettingsFileName[] = "RoradeVavezConfig.ini";

// The two options and the starting folders of the two file dialogs.
struct Settings
{
    int recordOff = 1;            // "Include Off Action"
    int autoSaveRecordFileId = 1; // "Auto Save Record File ID"
    QString actionFolder;         // starting folder of the action-file dialog
    QString recordFolder;         // starting folder of the record-file dialog
};

// Four lines in the program folder: " 1 ", " 0 ", and two folders, where the
// word "NoneSet" stands for the program folder.
class SettingsFile
{
public:
    // Applies what the file holds to the settings. A missing file or line, or an
    // option line that is not 0 or 1, leaves that value as it stands.
    static void load(const QString &programFolder, Settings &settings);
    // Returns an empty text on success, else the reason for the user.
    [[nodiscard]] static QString save(const QString &programFolder, const Settings &settings);
    static QByteArray format(const Settings &settings);
    static QString path(const QString &programFolder);
};

} // namespace pavlune
