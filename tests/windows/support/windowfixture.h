// SPDX-License-Identifier: MIT
#pragma once

#include "common/fakeclock.h"
#include "common/scripteddialogs.h"
#include "common/scripteddialogsfactory.h"
#include "files/session.h"
#include "windows/roradevavez.h"

#include <QByteArray>
#include <QEvent>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QLabel;
class QLineEdit;
class QCheckBox;

// A main window over a session of its own, in a program folder of its own (a
// temporary folder), with scripted dialogs (the help windows' too), a clock the
// test sets, a journal folder of its own or the one given (where an earlier
// window left its journal), and stamps in the 24-hour form or the one given.
class WindowFixture
{
public:
    explicit WindowFixture(const QString &journalFolder = {},
                           const pavlune::TimeForm &timeForm = {});
    ~WindowFixture();
    WindowFixture(const WindowFixture &) = delete;
    // The window goes before the session it shows.
    WindowFixture &operator=(const WindowFixture &) = delete;

    // Creates the window; files the window reads at start go in before this.
    pavlune::RoradeVavez &create();
    // Creates the window if needed, shows it and waits until it is active.
    bool show();

    pavlune::RoradeVavez &window() { return *m_window; }
    QString folder() const { return m_folder; }
    QString journalFolder() const { return m_journalFolder; }
    // The journal files in the journal folder, by name.
    QStringList journals() const;
    QString path(const QString &fileName) const;

    // Keys go where the keyboard sends them: to the focus widget.
    void press(Qt::Key key);
    void release(Qt::Key key);
    void tap(Qt::Key key);
    // A key event as the window system delivers it, with its auto-repeat mark
    // and its timestamp.
    void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat, quint64 timestamp);

    // Plays a script of key events such as "A+45 B+50 A-80@70r": a letter, +
    // for a press or - for a release, handled at 14:35:07 plus the
    // hundredths; then optionally @ and the hundredths at which the display
    // server stamped the event (its timestamp on the clock's monotonic
    // clock), and r for the auto-repeat mark. Events without a timestamp are
    // typed as QTest types them.
    void play(const QString &script);

    // A mouse click on a menu bar entry, a widget, or a widget found by name.
    void clickMenu(const QString &objectName);
    void click(QWidget *widget);
    void click(const QString &objectName);

    template <typename T = QWidget> T *find(const QString &objectName) const
    {
        return m_window->findChild<T *>(objectName);
    }
    QLabel *keyLabel(char letter) const;
    QLineEdit *actionBox(char letter) const;
    QCheckBox *recordOffBox() const;
    QCheckBox *autoSaveBox() const;
    QAction *menuEntry(const QString &objectName) const;
    QWidget *focusWidget() const;
    QString focusName() const;

    // The record as shown, tabs written as "|".
    QStringList rows() const;
    // Sets the clock to 14:35:07 plus the hundredths, its monotonic clock to
    // monotonicAt(hundredths).
    void setHundredths(int hundredths);
    static qint64 monotonicAt(int hundredths) { return 7000000 + qint64(hundredths) * 10; }

    QByteArray readFile(const QString &fileName) const;
    void writeFile(const QString &fileName, const QByteArray &bytes) const;

    ScriptedDialogs dialogs;
    ScriptedDialogsFactory dialogsFactory{dialogs};
    FakeClock clock;
    pavlune::Session &session() { return *m_session; }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_dataDir;
    QString m_folder;
    QString m_journalFolder;
    std::unique_ptr<pavlune::Session> m_session;
    std::unique_ptr<pavlune::RoradeVavez> m_window;
};
