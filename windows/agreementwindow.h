// SPDX-License-Identifier: MIT
#pragma once

#include "files/dialogs.h"
#include "recording/agreement.h"
#include "recording/timetexts.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>

#include <optional>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace pavlune {

class AgreementConfusionModel;
class AgreementKeyModel;
class AgreementPictureView;
class DialogsFactory;

// How well two observers' records of the same session agree: the user picks
// the two record files and sets the time unit, the interval and the onset
// tolerance (kept in the user's configuration), and sees the overall kappa,
// each key's figures, the confusion table of the units and a picture of both
// records. The files are read and compared on a worker thread, so that long
// records leave the window responsive; a newer request supersedes an older
// one. "Export..." writes the figures as a CSV table, "Save Picture..." the
// picture.
class AgreementWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr char kTitle[] = "Pavlune Agreement";

    // The records' stamps are read in the form given.
    AgreementWindow(DialogsFactory &dialogsFactory, TimeForm form, QWidget *parent = nullptr);
    ~AgreementWindow() override;

    // Where the file dialogs start until a file was chosen.
    void setRecordFolder(const QString &folder);

    // The two records are being read and compared.
    bool isComputing() const { return m_computing; }
    // The figures shown, once both records were read; none before, or after an error.
    const AgreementResult *result() const { return m_result ? &*m_result : nullptr; }

    void chooseFirst();
    void chooseSecond();
    void exportTable();
    void savePicture();

signals:
    // A comparison ended, and its figures, or why there are none, are shown.
    void resultShown();

private:
    // What a comparison ends with: the figures, or why the records could not be read.
    struct Outcome
    {
        AgreementResult result;
        QString error;
    };
    static Outcome compare(const QString &firstPath, const QString &secondPath,
                           const TimeForm &form, const AgreementSettings &settings);

    void loadSettings();
    void saveSettings() const;
    AgreementSettings settings() const;
    void settingChanged();
    void requestComparison();
    void startComparison();
    void comparisonFinished();
    void showOutcome(Outcome outcome);

    Dialogs &m_dialogs;
    const TimeForm m_form;
    FileDialogState m_firstDialog;
    FileDialogState m_secondDialog;
    FileDialogState m_exportDialog;
    FileDialogState m_pictureDialog;
    QString m_recordFolder;

    QFutureWatcher<Outcome> m_watcher;
    bool m_computing = false;
    // A request came while a comparison ran: that one's outcome is stale.
    bool m_superseded = false;
    // Says "Comparing..." only when a comparison takes long enough to notice.
    QTimer m_busyNotice;
    std::optional<AgreementResult> m_result;

    QLineEdit *m_firstPath = nullptr;
    QLineEdit *m_secondPath = nullptr;
    QDoubleSpinBox *m_unit = nullptr;
    QDoubleSpinBox *m_interval = nullptr;
    QDoubleSpinBox *m_tolerance = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_kappa = nullptr;
    QLabel *m_span = nullptr;
    AgreementKeyModel *m_keyModel = nullptr;
    QTableView *m_keyTable = nullptr;
    AgreementConfusionModel *m_confusionModel = nullptr;
    QTableView *m_confusionTable = nullptr;
    AgreementPictureView *m_picture = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_savePicture = nullptr;
};

} // namespace pavlune
