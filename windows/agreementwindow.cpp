// SPDX-License-Identifier: MIT
#include "windows/agreementwindow.h"

#include "files/agreementfile.h"
#include "files/boutexport.h"
#include "files/programname.h"
#include "windows/agreementmodel.h"
#include "windows/agreementpicture.h"
#include "windows/dialogsfactory.h"
#include "windows/picturefile.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace pavlune {

namespace {

constexpr char kRecordFilter[] = "Text Files (*.txt)|*.txt";
constexpr char kTableFilter[] = "CSV Table (*.csv)|*.csv";
constexpr char kPictureFilter[] = "PNG Picture (*.png)|*.png|SVG Drawing (*.svg)|*.svg";

// The user's own configuration, apart from the program's settings file,
// whose lines are fixed.
constexpr char kSettingsGroup[] = "Agreement";
// These keys sit under the "Agreement" group and hold the box values in seconds, not hundredths.
constexpr char kUnitKey[] = "unit";
constexpr char kIntervalKey[] = "interval";
constexpr char kToleranceKey[] = "tolerance";

// Long enough that a quick comparison never flashes the notice.
constexpr int kBusyNoticeMsecs = 250;

// The organisation and application names are both the program name, which places these values in
// the platform's per-user settings store.
QSettings userSettings()
{
    return QSettings(QString::fromLatin1(kProgramName), QString::fromLatin1(kProgramName));
}

double seconds(std::int64_t hundredths)
{
    return double(hundredths) / 100.0;
}

std::int64_t hundredths(const QDoubleSpinBox *box)
{
    // The value is rounded rather than truncated, so 0.29 s, held as slightly less than 0.29,
    // still gives 29 hundredths.
    return qRound64(box->value() * 100.0);
}

// The least and most values come in hundredths and are turned into the box's range in seconds,
// with two decimals so that every hundredth can be entered.
QDoubleSpinBox *secondsBox(const char *objectName, std::int64_t least, std::int64_t most,
                           double step, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setDecimals(2);
    box->setRange(seconds(least), seconds(most));
    box->setSingleStep(step);
    box->setSuffix(QStringLiteral(" s"));
    // A figure being typed is taken once it is finished, not at each digit.
    box->setKeyboardTracking(false);
    return box;
}

// The table is read-only, selects whole rows, hides row numbers and sizes its columns to their
// contents.
QTableView *figureTable(const char *objectName, QAbstractItemModel *model, QWidget *parent)
{
    auto *table = new QTableView(parent);
    table->setObjectName(QString::fromLatin1(objectName));
    table->setModel(model);
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

} // namespace

// The dialogs come from the factory for this window and live as long as the factory. The time form
// is moved in and passed to every comparison.
AgreementWindow::AgreementWindow(DialogsFactory &dialogsFactory, TimeForm form, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogsFactory.dialogsFor(this)),
      m_form(std::move(form))
{
    setWindowTitle(QString::fromLatin1(kTitle));
    // Closing the main window ends the program, whether this window is open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_firstDialog.filter = QString::fromLatin1(kRecordFilter);
    m_secondDialog.filter = QString::fromLatin1(kRecordFilter);
    m_exportDialog.filter = QString::fromLatin1(kTableFilter);
    m_pictureDialog.filter = QString::fromLatin1(kPictureFilter);

    m_firstPath = new QLineEdit(this);
    m_firstPath->setObjectName(QStringLiteral("edtFirst"));
    m_firstPath->setReadOnly(true);
    m_secondPath = new QLineEdit(this);
    m_secondPath->setObjectName(QStringLiteral("edtSecond"));
    m_secondPath->setReadOnly(true);
    auto *chooseFirst = new QPushButton(QStringLiteral("First observer..."), this);
    chooseFirst->setObjectName(QStringLiteral("ChooseFirst"));
    connect(chooseFirst, &QPushButton::clicked, this, &AgreementWindow::chooseFirst);
    auto *chooseSecond = new QPushButton(QStringLiteral("Second observer..."), this);
    chooseSecond->setObjectName(QStringLiteral("ChooseSecond"));
    connect(chooseSecond, &QPushButton::clicked, this, &AgreementWindow::chooseSecond);

    // Each range comes from the AgreementSettings limits; only the tolerance may go down to zero.
    m_unit = secondsBox("spnUnit", AgreementSettings::kLeastUnit, AgreementSettings::kLongestUnit,
                        0.1, this);
    m_interval = secondsBox("spnInterval", AgreementSettings::kLeastInterval,
                            AgreementSettings::kLongestInterval, 1.0, this);
    m_tolerance = secondsBox("spnTolerance", 0, AgreementSettings::kLongestTolerance, 0.5, this);
    // Saved values are loaded before the valueChanged connections are made. Restoring them
    // therefore neither writes them back nor starts a comparison.
    loadSettings();
    for (QDoubleSpinBox *box : {m_unit, m_interval, m_tolerance})
        connect(box, &QDoubleSpinBox::valueChanged, this, &AgreementWindow::settingChanged);

    m_status =
        new QLabel(QStringLiteral("Choose the records of the first and second observer."), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    m_kappa = new QLabel(this);
    m_kappa->setObjectName(QStringLiteral("lblKappa"));
    m_span = new QLabel(this);
    m_span->setObjectName(QStringLiteral("lblSpan"));
    m_span->setWordWrap(true);

    m_keyModel = new AgreementKeyModel(this);
    m_keyTable = figureTable("tblKeys", m_keyModel, this);
    m_confusionModel = new AgreementConfusionModel(this);
    m_confusionTable = figureTable("tblConfusion", m_confusionModel, this);
    m_picture = new AgreementPictureView(this);
    m_picture->setObjectName(QStringLiteral("picture"));

    m_savePicture = new QPushButton(QStringLiteral("Save Picture..."), this);
    m_savePicture->setObjectName(QStringLiteral("SavePicture"));
    connect(m_savePicture, &QPushButton::clicked, this, &AgreementWindow::savePicture);
    m_export = new QPushButton(QStringLiteral("Export..."), this);
    m_export->setObjectName(QStringLiteral("Export"));
    connect(m_export, &QPushButton::clicked, this, &AgreementWindow::exportTable);
    // Both buttons stay disabled until a comparison yields figures; showOutcome switches them.
    m_savePicture->setEnabled(false);
    m_export->setEnabled(false);

    auto *files = new QGridLayout;
    files->addWidget(m_firstPath, 0, 0);
    files->addWidget(chooseFirst, 0, 1);
    files->addWidget(m_secondPath, 1, 0);
    files->addWidget(chooseSecond, 1, 1);
    auto *settingsRow = new QHBoxLayout;
    const auto addSetting = [&](const QString &caption, QDoubleSpinBox *box) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        settingsRow->addWidget(label);
        settingsRow->addWidget(box);
    };
    addSetting(QStringLiteral("Time unit:"), m_unit);
    addSetting(QStringLiteral("Interval:"), m_interval);
    addSetting(QStringLiteral("Onset tolerance:"), m_tolerance);
    settingsRow->addStretch();
    auto *tables = new QHBoxLayout;
    // The key table gets three parts of the width and the confusion table one.
    tables->addWidget(m_keyTable, 3);
    tables->addWidget(m_confusionTable, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_savePicture);
    buttons->addWidget(m_export);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addLayout(settingsRow);
    layout->addWidget(m_status);
    layout->addWidget(m_kappa);
    layout->addWidget(m_span);
    layout->addLayout(tables, 1);
    layout->addWidget(m_picture, 1);
    layout->addLayout(buttons);
    resize(fontMetrics().averageCharWidth() * 130, fontMetrics().height() * 40);

    // The finished signal arrives on the GUI thread, where comparisonFinished may touch widgets
    // and members.
    connect(&m_watcher, &QFutureWatcher<Outcome>::finished, this,
            &AgreementWindow::comparisonFinished);
    m_busyNotice.setSingleShot(true);
    m_busyNotice.setInterval(kBusyNoticeMsecs);
    // The m_computing check means a timeout arriving after the comparison has ended leaves the
    // status alone.
    connect(&m_busyNotice, &QTimer::timeout, this, [this] {
        if (!m_computing)
            return;
        m_status->setText(QStringLiteral("Comparing the records..."));
        m_status->show();
    });
}

AgreementWindow::~AgreementWindow()
{
    // The worker holds no reference into the window, but the program does not
    // end under it.
    m_watcher.waitForFinished();
}

void AgreementWindow::setRecordFolder(const QString &folder)
{
    m_recordFolder = folder;
}

void AgreementWindow::loadSettings()
{
    QSettings settings = userSettings();
    settings.beginGroup(QString::fromLatin1(kSettingsGroup));
    // Any missing key falls back to the AgreementSettings default, converted from hundredths to
    // seconds. Each box clamps a stored value that is outside its range.
    const AgreementSettings defaults;
    m_unit->setValue(
        settings.value(QString::fromLatin1(kUnitKey), seconds(defaults.unit)).toDouble());
    m_interval->setValue(
        settings.value(QString::fromLatin1(kIntervalKey), seconds(defaults.interval)).toDouble());
    m_tolerance->setValue(
        settings.value(QString::fromLatin1(kToleranceKey), seconds(defaults.tolerance)).toDouble());
}

void AgreementWindow::saveSettings() const
{
    QSettings settings = userSettings();
    settings.beginGroup(QString::fromLatin1(kSettingsGroup));
    settings.setValue(QString::fromLatin1(kUnitKey), m_unit->value());
    settings.setValue(QString::fromLatin1(kIntervalKey), m_interval->value());
    settings.setValue(QString::fromLatin1(kToleranceKey), m_tolerance->value());
}

AgreementSettings AgreementWindow::settings() const
{
    AgreementSettings settings;
    // The boxes hold seconds, and the comparison takes whole hundredths.
    settings.unit = hundredths(m_unit);
    settings.interval = hundredths(m_interval);
    settings.tolerance = hundredths(m_tolerance);
    return settings;
}

void AgreementWindow::settingChanged()
{
    // Each change is stored at once and asks for a fresh comparison with the new values.
    saveSettings();
    requestComparison();
}

void AgreementWindow::chooseFirst()
{
    // The record folder applies only while no file has been chosen in this dialog.
    if (m_firstDialog.fileName.isEmpty())
        m_firstDialog.startFolder = m_recordFolder;
    if (!m_dialogs.chooseOpen(m_firstDialog))
        return;
    m_firstPath->setText(QDir::toNativeSeparators(m_firstDialog.fileName));
    requestComparison();
}

void AgreementWindow::chooseSecond()
{
    // The second record's dialog starts in the first record's folder once there is one, since both
    // records are usually kept together.
    if (m_secondDialog.fileName.isEmpty())
        m_secondDialog.startFolder = m_firstDialog.fileName.isEmpty()
                                         ? m_recordFolder
                                         : QFileInfo(m_firstDialog.fileName).absolutePath();
    if (!m_dialogs.chooseOpen(m_secondDialog))
        return;
    m_secondPath->setText(QDir::toNativeSeparators(m_secondDialog.fileName));
    requestComparison();
}

AgreementWindow::Outcome AgreementWindow::compare(const QString &firstPath,
                                                  const QString &secondPath, const TimeForm &form,
                                                  const AgreementSettings &settings)
{
    // Both files are read before either is checked, so that when both fail, both reasons are
    // shown, joined by a newline.
    const AgreementRecord first = readAgreementRecord(firstPath, form);
    const AgreementRecord second = readAgreementRecord(secondPath, form);
    Outcome outcome;
    if (!first.read() || !second.read()) {
        QStringList errors;
        if (!first.read())
            errors << first.error;
        if (!second.read())
            errors << second.error;
        outcome.error = errors.join(QLatin1Char('\n'));
        return outcome;
    }
    outcome.result = computeAgreement(first.rows, second.rows, settings);
    return outcome;
}

void AgreementWindow::requestComparison()
{
    // Nothing is compared until both records have been chosen.
    if (m_firstDialog.fileName.isEmpty() || m_secondDialog.fileName.isEmpty())
        return;
    if (m_computing) {
        // Its outcome is of settings or files no longer chosen: the latest
        // request starts once it is over.
        m_superseded = true;
        return;
    }
    startComparison();
}

void AgreementWindow::startComparison()
{
    // The flag is cleared before the run starts, so only requests made during this run mark it
    // stale.
    m_superseded = false;
    m_computing = true;
    m_busyNotice.start();
    // The run takes the file names, the form and the current settings as arguments, and compare is
    // static, so the worker needs no window state.
    m_watcher.setFuture(QtConcurrent::run(&AgreementWindow::compare, m_firstDialog.fileName,
                                          m_secondDialog.fileName, m_form, settings()));
}

void AgreementWindow::comparisonFinished()
{
    // A stale outcome is dropped without being shown. m_computing stays true and the busy notice
    // is restarted for the new run.
    if (m_superseded) {
        startComparison();
        return;
    }
    m_busyNotice.stop();
    m_computing = false;
    showOutcome(m_watcher.result());
    emit resultShown();
}

void AgreementWindow::showOutcome(Outcome outcome)
{
    // An error clears every figure and the kept result, which also disables both buttons below.
    if (!outcome.error.isEmpty()) {
        m_result.reset();
        m_status->setText(outcome.error);
        m_status->show();
        m_kappa->clear();
        m_span->clear();
        m_keyModel->setKeys({});
        m_confusionModel->setCells({});
    } else {
        m_result = std::move(outcome.result);
        m_status->clear();
        m_status->hide();
        const AgreementResult &result = *m_result;
        QString kappa = QStringLiteral("Kappa: %1").arg(figureText(result.kappa));
        // The kappa is optional, and its band is added only when there is a value.
        if (result.kappa)
            kappa += QStringLiteral(", %1").arg(QString::fromStdString(kappaBand(*result.kappa)));
        kappa += QStringLiteral("; agreement: %1").arg(figureText(result.agreement));
        m_kappa->setText(kappa);
        // Unit and interval are read from the boxes. Any change made during the run would have
        // superseded it, so they match the settings this outcome used.
        m_span->setText(QStringLiteral("Span: %1 s, %2 units of %3 s, %4 intervals of %5 s")
                            .arg(secondsText(result.spanHundredths))
                            .arg(result.units)
                            .arg(secondsText(hundredths(m_unit)))
                            .arg(result.intervals)
                            .arg(secondsText(hundredths(m_interval))));
        m_keyModel->setKeys(result.keys);
        m_confusionModel->setCells(result.confusion);
    }
    // The picture receives a pointer into m_result, or null after an error, in which case it draws
    // the default result.
    m_picture->setResult(result());
    m_export->setEnabled(m_result.has_value());
    m_savePicture->setEnabled(m_result.has_value());
}

void AgreementWindow::exportTable()
{
    if (!m_result)
        return;
    if (m_exportDialog.fileName.isEmpty())
        m_exportDialog.startFolder = m_recordFolder;
    if (!m_dialogs.chooseSave(m_exportDialog))
        return;
    // The ".csv" extension is added only when the chosen name has none.
    if (QFileInfo(m_exportDialog.fileName).suffix().isEmpty())
        m_exportDialog.fileName += QStringLiteral(".csv");
    const QString error = exportAgreement(m_exportDialog.fileName, *m_result);
    if (!error.isEmpty())
        m_dialogs.message(error);
}

void AgreementWindow::savePicture()
{
    if (!m_result)
        return;
    if (m_pictureDialog.fileName.isEmpty())
        m_pictureDialog.startFolder = m_recordFolder;
    if (!m_dialogs.chooseSave(m_pictureDialog))
        return;
    // path is a reference, so the adjusted name stays in the dialog state for the next save.
    QString &path = m_pictureDialog.fileName;
    path = pictureFileName(path);
    // The picture as the window shows it, and no smaller than a page's width.
    const QSize size = m_picture->size().expandedTo(QSize(1000, 300));
    const QString error =
        saveAgreementPicture(path, *m_result, size, m_picture->font(), m_picture->palette());
    if (!error.isEmpty())
        m_dialogs.message(error);
}

} // namespace pavlune
