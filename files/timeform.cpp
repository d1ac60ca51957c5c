// SPDX-License-Identifier: MIT
#include "files/timeform.h"

#include "recording/timepattern.h"

#include <QLocale>

namespace pavlune {

TimeForm timeFormFor(const QLocale &locale)
{
    const TimePattern pattern =
        TimePattern::withSeconds(locale.timeFormat(QLocale::ShortFormat).toStdString(),
                                 locale.timeFormat(QLocale::LongFormat).toStdString());
    TimeForm form;
    form.timePattern = pattern.spelling();
    if (const std::optional<std::string> separator = pattern.hourMinuteSeparator())
        form.timeSeparator = *separator;
    // The day period as Qt writes it: upper case for "AP" and "A", lower for
    // "ap" and "a".
    const bool upper = pattern.upperCaseDayPeriod();
    const auto cased = [upper](const QString &text) {
        return (upper ? text.toUpper() : text.toLower()).toStdString();
    };
    if (!locale.amText().isEmpty())
        form.amText = cased(locale.amText());
    if (!locale.pmText().isEmpty())
        form.pmText = cased(locale.pmText());
    return form;
}

} // namespace pavlune
