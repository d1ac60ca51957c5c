// SPDX-License-Identifier: MIT
// "Load Actions" on a file holding the input, then "Save Actions" and a second
// load of what was saved.
#include "fuzzfile.h"

#include "common/fakeclock.h"
#include "common/referencetext.h"
#include "common/scripteddialogs.h"
#include "files/decoding.h"
#include "files/filecommands.h"
#include "files/textlines.h"
#include "recording/actiontable.h"
#include "recording/recordlist.h"
#include "recording/timetexts.h"

using namespace pavlune;

namespace {

// Holds what one window of the program would, in construction order: texts needs the clock, and
// the commands need the dialogs, texts, record and table declared above them.
struct Window
{
    FakeClock clock;
    TimeTexts texts{clock};
    RecordList record;
    ActionTable table;
    ScriptedDialogs dialogs;
    FileCommands commands{dialogs, texts, record, table};
    FileCommands::Result loaded;

    Window()
    {
        // Every key starts as "before", so keys a load leaves alone stay visible in the checks.
        for (int k = 0; k < kKeyCount; ++k)
            table.setText(k, "before");
    }

    void load(const QString &path)
    {
        // The scripted dialog answers the file picker with this path, so loadActions opens it with
        // no user.
        dialogs.answers = QStringList{path};
        loaded = commands.loadActions();
    }

    QStringList actions() const
    {
        // The table keeps bytes; decoding them as UTF-8 lines makes them comparable with readLines
        // output.
        QStringList texts;
        for (const std::string &text : table.texts())
            texts << pavlune::decodeLine(QByteArrayView(text.data(), qsizetype(text.size())),
                                         pavlune::TextEncoding::Utf8);
        return texts;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFile file(QStringLiteral("in.act"));
    static const QString savedPath = file.folder() + QStringLiteral("/saved.act");
    file.write(data, size);

    Window window;
    window.load(file.path());
    FUZZ_CHECK(window.commands.actionDialog().fileName == file.path());
    // Above kLoadSizeLimit the load is refused with only the too-large message, and no key text
    // changes.
    if (qint64(size) > kLoadSizeLimit) {
        FUZZ_CHECK(window.dialogs.messages == QStringList{QString::fromLatin1(kTooLargeMessage)});
        FUZZ_CHECK(window.actions() == QStringList(kKeyCount, QStringLiteral("before")));
        FUZZ_CHECK(window.loaded.refused && !window.loaded.settingsDue);
        return 0;
    }
    // The same bytes through readLines give what the load is expected to put in the table.
    const QStringList lines = readLines(FuzzFile::bytes(data, size));
    if (lines.isEmpty()) {
        // Nothing to load: said so, and nothing changed.
        FUZZ_CHECK(window.dialogs.messages.size() == 1);
        FUZZ_CHECK(window.actions() == QStringList(kKeyCount, QStringLiteral("before")));
        FUZZ_CHECK(window.commands.caption() == QStringLiteral("Pavlune"));
        FUZZ_CHECK(window.loaded.refused && !window.loaded.settingsDue);
        return 0;
    }
    FUZZ_CHECK(window.dialogs.messages.isEmpty());
    FUZZ_CHECK(window.commands.caption() == FileCommands::captionFor(file.path()));
    // At most kKeyCount lines load; three lines, say, fill A to C, leave 23 keys "before", and so
    // make settingsDue true.
    const qsizetype loaded = std::min<qsizetype>(lines.size(), kKeyCount);
    for (qsizetype k = 0; k < kKeyCount; ++k)
        FUZZ_CHECK(window.actions()[k] == (k < loaded ? lines[k] : QStringLiteral("before")));
    FUZZ_CHECK(!window.loaded.refused);
    FUZZ_CHECK(window.loaded.settingsDue == (loaded < kKeyCount));

    // Saved and loaded again, all 26 texts come back.
    window.dialogs.answers = QStringList{savedPath};
    (void)window.commands.saveActions();
    FUZZ_CHECK(window.dialogs.messages.isEmpty());
    Window again;
    again.load(savedPath);
    // A first text starting with U+FEFF is saved as a byte-order mark, which the reload skips, so
    // that key is left out of the comparison.
    const qsizetype first = startsWithByteOrderMark(window.actions()) ? 1 : 0;
    FUZZ_CHECK(again.actions().mid(first) == window.actions().mid(first));
    return 0;
}
