// SPDX-License-Identifier: MIT
#pragma once

#include "common/fakeclock.h"
#include "common/scripteddialogs.h"
#include "files/session.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A session without a window, in a program folder of its own (a temporary
// folder), with scripted dialogs, a clock the test sets, and a journal folder
// of its own or the one given (where an earlier session left its journal).
class SessionFixture
{
public:
    explicit SessionFixture(const QString &journalFolder = {})
        : m_folder(QDir(m_dir.path()).canonicalPath()),
          m_journalFolder(journalFolder.isEmpty() ? m_dataDir.filePath("journal") : journalFolder),
          m_session(std::make_unique<pavlune::Session>(clock, pavlune::TimeForm{}, dialogs,
                                                       m_folder, m_journalFolder))
    {
        setHundredths(0);
    }

    pavlune::Session &session() { return *m_session; }

    // What the main window asks of the session when it first shows: the
    // settings, the header row, and the offer of the journals left behind.
    void start()
    {
        m_session->windowActivated();
        m_session->offerLeftJournals();
    }
    // What closing the main window asks: true when it may close.
    bool close()
    {
        return m_session->settleUnsavedRows(pavlune::Dialogs::UnsavedWork::RecordBeforeClose);
    }

    // Plays key events such as "A+45 B+50 A-80": a letter, + for a press or
    // - for a release, at 14:35:07 plus the hundredths.
    void play(const QString &script)
    {
        for (const QString &token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            setHundredths(token.mid(2).toInt());
            const int code = token.at(0).unicode();
            if (token.at(1) == QLatin1Char('+'))
                m_session->recorder().keyDown(code);
            else
                m_session->recorder().keyUp(code);
        }
    }
    // Sets the clock to 14:35:07 plus the hundredths.
    void setHundredths(int hundredths)
    {
        clock.setTime(14, 35, 7, 0);
        clock.reading.msecsSinceMidnight += hundredths * 10;
        clock.reading.monotonicMsecs = 7000000 + qint64(hundredths) * 10;
    }

    // The record's rows, tabs written as "|".
    QStringList rows() const
    {
        QStringList list;
        const pavlune::RecordList &record = m_session->record();
        for (std::size_t i = 0; i < record.size(); ++i)
            list << QString::fromStdString(std::string(record[i]))
                        .replace(QLatin1Char('\t'), QLatin1Char('|'));
        return list;
    }
    // The journal files in the journal folder, by name.
    QStringList journals() const
    {
        return QDir(m_journalFolder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    }
    QString folder() const { return m_folder; }
    QString journalFolder() const { return m_journalFolder; }
    QString path(const QString &fileName) const { return m_folder + QLatin1Char('/') + fileName; }
    QByteArray readFile(const QString &fileName) const
    {
        QFile file(path(fileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScriptedDialogs dialogs;
    FakeClock clock;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_dataDir;
    QString m_folder;
    QString m_journalFolder;
    std::unique_ptr<pavlune::Session> m_session;
};
