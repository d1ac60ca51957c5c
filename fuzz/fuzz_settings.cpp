// SPDX-License-Identifier: MIT
// The settings file: whatever it holds, the options stay 0 or 1 and the folders
// real folder texts, and what is saved loads back the same.
#include "fuzzfile.h"

#include "files/settingsfile.h"

using namespace pavlune;

namespace {

// What any load must leave: both options 0 or 1, and each folder non-empty, free of NUL, CR and
// LF, and not "NoneSet".
bool sensible(const Settings &settings)
{
    const auto isFolder = [](const QString &folder) {
        return !folder.isEmpty() && !folder.contains(QChar::Null) &&
               !folder.contains(QLatin1Char('\r')) && !folder.contains(QLatin1Char('\n')) &&
               folder != QLatin1String("NoneSet");
    };
    return (settings.recordOff == 0 || settings.recordOff == 1) &&
           (settings.autoSaveRecordFileId == 0 || settings.autoSaveRecordFileId == 1) &&
           isFolder(settings.actionFolder) && isFolder(settings.recordFolder);
}

// Compares the four fields the settings file keeps.
bool operator==(const Settings &a, const Settings &b)
{
    return a.recordOff == b.recordOff && a.autoSaveRecordFileId == b.autoSaveRecordFileId &&
           a.actionFolder == b.actionFolder && a.recordFolder == b.recordFolder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFile file(QString::fromLatin1(kSettingsFileName));
    FUZZ_CHECK(file.path() == SettingsFile::path(file.folder()));
    file.write(data, size);

    // Starting values that already pass sensible(), so a file with nothing usable must still leave
    // sensible settings.
    Settings settings{0, 1, QStringLiteral("/start/sets"), QStringLiteral("/start/records")};
    SettingsFile::load(file.folder(), settings);
    FUZZ_CHECK(sensible(settings));

    FUZZ_CHECK(SettingsFile::save(file.folder(), settings).isEmpty());
    // Different starting values, so a field the load does not set shows up as a mismatch, unless
    // the saved value happens to equal it.
    Settings reloaded{1, 0, QStringLiteral("/other"), QStringLiteral("/other")};
    SettingsFile::load(file.folder(), reloaded);
    FUZZ_CHECK(reloaded == settings);
    return 0;
}
