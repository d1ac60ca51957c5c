#pragma once

#include <QWidget>

namespace pavlune {

class ActivationTracker;
class Dialogs;
class TimeTexts;

// The help viewer: the help file, one list entry per line, reloaded on every
// activation.
class RoradeVavezHelp : public QWidget
{
    Q_OBJECT

public:
    RoradeVavezHelp(ActivationTracker &tracker, Dialogs &dialogs, TimeTexts &timeTexts,
                    const QString &helpFilePath, QWidget *parent = nullptr);
    ~RoradeVavezHelp() override;

    // Shows the viewer, or brings it to the front when it is open.
    void showAndActivate();
};

} // namespace pavlune
