#include "windows/roradevavezhelp.h"

namespace pavlune {

RoradeVavezHelp::RoradeVavezHelp(ActivationTracker &, Dialogs &, TimeTexts &, const QString &,
                                 QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Pavlune Help"));
}

RoradeVavezHelp::~RoradeVavezHelp() = default;

void RoradeVavezHelp::showAndActivate()
{
    show();
    raise();
    activateWindow();
}

} // namespace pavlune
