// SPDX-License-Identifier: MIT
#pragma once

#include "recording/actiontable.h"
#include "recording/keyrecorder.h"
#include "windows/activationtracker.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace pavlune {

class AgreementWindow;
class Dialogs;
class DialogsFactory;
class KeyCapture;
class RecordModel;
class RecordView;
class RoradeVavezHelp;
class Session;
class SummaryWindow;

// The main window: the key grid with the action texts, the live record and the
// two options, shown from the session. Letter keys typed into the off-screen
// capture box (Text1) go to the session's recorder; the menu starts the
// session's commands, help, About, the Summary window and the Agreement window. The window keeps
// only layout, menu, focus and the answers to its own questions.
class RoradeVavez : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr char kEnableChangeActions[] = "Enable Change Actions ";
    static constexpr char kDisableChangeActions[] = "Disable Change Actions";

    // The window shows the session, which outlives it; its windows get their
    // dialogs from the factory.
    RoradeVavez(Session &session, DialogsFactory &dialogsFactory, QWidget *parent = nullptr);
    ~RoradeVavez() override;

    // The help windows register here, so that moving between the program's
    // windows counts as activation.
    ActivationTracker &activationTracker() { return m_activationTracker; }

    Session &session() { return m_session; }
    RecordView *recordView() const { return m_recordView; }
    // The Summary window, once "Summary" has opened it.
    SummaryWindow *summaryWindow() const { return m_summaryWindow.get(); }
    // The Agreement window, once "Agreement" has opened it.
    AgreementWindow *agreementWindow() const { return m_agreementWindow.get(); }

    // Hands a release still waiting for its follow-up to the recorder.
    void flushPendingRelease();

signals:
    // The window was closed for good: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildKeyGrid(QWidget *client);
    void buildControls(QWidget *client);
    void buildMenu();
    void chainTabOrder();
    void fitToFonts();
    QAction *addMenuCommand(const char *objectName, const QString &caption,
                            std::function<void()> command);
    void showSession();
    void activated();

    void toggleActionEditing();
    void clearRecord();
    void fileCommandDone(bool refused = false);
    bool settleUnsavedHelp();
    // A line over the record that says the journal is off; none when empty.
    void showJournalNotice(const QString &notice);
    void showHelp();
    void showAbout();
    void showSummary();
    void showAgreement();
    void recordOffClicked(bool include);
    void setActionBoxesEnabled(bool enabled);
    void showKeyState(int keyIndex, KeyState state);
    void showActionText(int keyIndex);
    void showOptions();
    void keyEventHandled();
    void focusCapture();

    Session &m_session;
    DialogsFactory &m_dialogsFactory;
    Dialogs &m_dialogs;
    ActivationTracker m_activationTracker;

    KeyCapture *m_capture = nullptr; // Text1
    std::array<QLabel *, kKeyCount> m_keyLabels{};
    std::array<QLineEdit *, kKeyCount> m_actionBoxes{};
    // A box being given the session's text: its change is no edit.
    bool m_showingActionText = false;
    RecordModel *m_recordModel = nullptr;
    RecordView *m_recordView = nullptr; // lstActions
    QLabel *m_journalNotice = nullptr;
    QCheckBox *m_recordOff = nullptr;
    QCheckBox *m_autoSaveRecordFileId = nullptr;
    QAction *m_changeActions = nullptr;
    // "Disable Change Actions" is the entry's caption: the next toggle disables.
    bool m_actionEditingOn = false;

    // Last, so that it goes before the state it refers to.
    std::unique_ptr<RoradeVavezHelp> m_help;
    std::unique_ptr<SummaryWindow> m_summaryWindow;
    std::unique_ptr<AgreementWindow> m_agreementWindow;
};

} // namespace pavlune
