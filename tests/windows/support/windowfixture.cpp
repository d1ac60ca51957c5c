// SPDX-License-Identifier: MIT
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtTest>

#include <QAbstractItemModel>

#include "windows/recordview.h"

// Members are built in declaration order, so the public dialogs, factory and clock and then both
// temporary folders exist before the canonical folder path and the session that holds references
// to them. An empty journal folder falls back to "journal" inside the fixture's second temporary
// folder.
WindowFixture::WindowFixture(const QString &journalFolder, const pavlune::TimeForm &timeForm)
    : m_folder(QDir(m_dir.path()).canonicalPath()),
      m_journalFolder(journalFolder.isEmpty() ? m_dataDir.filePath("journal") : journalFolder),
      m_session(
          std::make_unique<pavlune::Session>(clock, timeForm, dialogs, m_folder, m_journalFolder))
{
    // Puts the clock at 14:35:07.00 with monotonic reading 7000000 before anything reads it.
    setHundredths(0);
}

WindowFixture::~WindowFixture()
{
    // The window is released first, so it is gone before the session and folders it uses.
    m_window.reset();
}

pavlune::RoradeVavez &WindowFixture::create()
{
    // Built at most once; later calls return the same window, so files the window reads at start
    // must be written before the first call.
    if (!m_window)
        m_window = std::make_unique<pavlune::RoradeVavez>(*m_session, dialogsFactory);
    return *m_window;
}

bool WindowFixture::show()
{
    create();
    m_window->show();
    m_window->activateWindow();
    // False if the window is not active within QTest's default wait.
    return QTest::qWaitForWindowActive(m_window.get());
}

QStringList WindowFixture::journals() const
{
    // Only plain files matching *.txt, sorted by name; a folder that does not exist gives an empty
    // list.
    return QDir(m_journalFolder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
}

QString WindowFixture::path(const QString &fileName) const
{
    // Joined onto the canonical folder with '/', whether or not the file exists.
    return m_folder + QLatin1Char('/') + fileName;
}

void WindowFixture::press(Qt::Key key)
{
    QTest::keyPress(QApplication::focusWidget(), key);
}

void WindowFixture::release(Qt::Key key)
{
    QTest::keyRelease(QApplication::focusWidget(), key);
}

void WindowFixture::tap(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

void WindowFixture::sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat, quint64 timestamp)
{
    // Qt::Key_A to Qt::Key_Z equal the codes of 'A' to 'Z', so a lower-cased letter becomes the
    // event's text; other keys carry none.
    const QString text =
        key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key)).toLower() : QString();
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
}

void WindowFixture::play(const QString &script)
{
    // A step is a capital letter, + or -, the hundredths, an optional @ and stamp hundredths, and
    // an optional r. For example, "A-80@70r" releases A with the clock at 80 hundredths, timestamp
    // monotonicAt(70) = 7000700, marked as auto-repeat.
    static const QRegularExpression token(QStringLiteral("^([A-Z])([+-])(\\d+)(?:@(\\d+))?(r?)$"));
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = token.match(step);
        // On a step that does not match, the failure names it and play returns, leaving the later
        // steps unplayed.
        QVERIFY2(match.hasMatch(), qPrintable(step));
        const auto key = Qt::Key(match.captured(1).at(0).unicode());
        const bool isPress = match.captured(2) == QLatin1String("+");
        // The clock is set before each event, so the window reads that step's time.
        setHundredths(match.captured(3).toInt());
        // Without a stamp or r, the key goes through QTest as a keyboard would send it; with r
        // alone the timestamp is 0.
        if (match.captured(4).isEmpty() && match.captured(5).isEmpty()) {
            if (isPress)
                press(key);
            else
                release(key);
        } else {
            const quint64 timestamp =
                match.captured(4).isEmpty() ? 0 : quint64(monotonicAt(match.captured(4).toInt()));
            sendKey(isPress ? QEvent::KeyPress : QEvent::KeyRelease, key,
                    !match.captured(5).isEmpty(), timestamp);
        }
    }
}

void WindowFixture::clickMenu(const QString &objectName)
{
    QMenuBar *bar = m_window->menuBar();
    QAction *entry = menuEntry(objectName);
    QVERIFY2(entry, qPrintable(objectName));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(entry).center());
}

void WindowFixture::click(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void WindowFixture::click(const QString &objectName)
{
    click(find(objectName));
}

QLabel *WindowFixture::keyLabel(char letter) const
{
    // The index is the letter's distance from 'A', so 'C' finds "Button2".
    return find<QLabel>(QStringLiteral("Button%1").arg(letter - 'A'));
}

QLineEdit *WindowFixture::actionBox(char letter) const
{
    return find<QLineEdit>(QStringLiteral("Action%1").arg(letter - 'A'));
}

QCheckBox *WindowFixture::recordOffBox() const
{
    return find<QCheckBox>(QStringLiteral("chkRecordOff"));
}

QCheckBox *WindowFixture::autoSaveBox() const
{
    return find<QCheckBox>(QStringLiteral("chkAutoSaveRecordFileID"));
}

QAction *WindowFixture::menuEntry(const QString &objectName) const
{
    return m_window->menuBar()->findChild<QAction *>(objectName);
}

QWidget *WindowFixture::focusWidget() const
{
    return QApplication::focusWidget();
}

QString WindowFixture::focusName() const
{
    const QWidget *widget = QApplication::focusWidget();
    return widget ? widget->objectName() : QString();
}

QStringList WindowFixture::rows() const
{
    QStringList list;
    // Only the first column of each row is read, as display text.
    const QAbstractItemModel *model = m_window->recordView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        list << model->index(row, 0).data().toString().replace(QLatin1Char('\t'), QLatin1Char('|'));
    return list;
}

void WindowFixture::setHundredths(int hundredths)
{
    clock.setTime(14, 35, 7, 0);
    // setTime resets the time first, so calls do not add up. For example, 150 hundredths gives
    // 14:35:08.50 and monotonic 7001500.
    clock.reading.msecsSinceMidnight += hundredths * 10;
    clock.reading.monotonicMsecs = monotonicAt(hundredths);
}

QByteArray WindowFixture::readFile(const QString &fileName) const
{
    QFile file(path(fileName));
    // A file that is missing or cannot be read gives the same empty array as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WindowFixture::writeFile(const QString &fileName, const QByteArray &bytes) const
{
    QFile file(path(fileName));
    // WriteOnly truncates an existing file; if it cannot be opened, nothing is written and nothing
    // is reported.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}
