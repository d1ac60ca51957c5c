// SPDX-License-Identifier: MIT
#pragma once

#include "common/fakeclock.h"
#include "files/decoding.h"
#include "files/filecommands.h"
#include "recording/keyrecorder.h"

#include <QStringList>
#include <QTemporaryDir>

// The file commands over action texts and a recorder whose record holds its
// header row, the given dialogs and a temporary folder to work in.
template <typename ScriptDialogs> struct CommandsFixture
{
    QTemporaryDir dir;
    FakeClock clock;
    pavlune::TimeTexts texts{clock};
    pavlune::ActionTable table;
    pavlune::KeyRecorder recorder{texts, table};
    ScriptDialogs dialogs;
    pavlune::FileCommands commands{dialogs, texts, recorder.rows(), table};

    CommandsFixture() { recorder.ensureHeader(); }

    QString path(const QString &name) const { return dir.filePath(name); }

    QStringList actions() const
    {
        QStringList texts;
        for (const std::string &text : table.texts())
            texts << pavlune::decodeLine(QByteArrayView(text.data(), qsizetype(text.size())),
                                         pavlune::TextEncoding::Utf8);
        return texts;
    }
    void setActions(const QStringList &texts)
    {
        for (int k = 0; k < pavlune::kKeyCount; ++k)
            table.setText(k, texts.value(k).toStdString());
    }
};
