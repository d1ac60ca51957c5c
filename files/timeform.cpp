// SPDX-License-Identifier: MIT
#include "files/timeform.h"

#include <QList>
#include <QLocale>

#include <algorithm>

namespace pavlune {

namespace {

// A time pattern read as Qt reads it: fields (runs of one letter, "AP" and
// "ap" as one) and text, quoted or not.
struct PatternPart
{
    QString text;
    bool field = false;
};

QList<PatternPart> splitPattern(const QString &pattern)
{
    QList<PatternPart> parts;
    const auto appendText = [&parts](const QString &text) {
        if (parts.isEmpty() || parts.constLast().field)
            parts.append({QString(), false});
        parts.last().text += text;
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            const qsizetype close = pattern.indexOf(u'\'', i + 1);
            if (close == i + 1) {
                appendText(QStringLiteral("''"));
                i += 2;
                continue;
            }
            const qsizetype end = close < 0 ? pattern.size() : close;
            appendText(pattern.mid(i, end + 1 - i));
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        if (QStringLiteral("HhmsAazt").contains(c)) {
            while (i + run < pattern.size() && pattern[i + run] == c)
                ++run;
            if ((c == u'A' || c == u'a') && i + 1 < pattern.size() &&
                pattern[i + 1].toLower() == u'p')
                run = 2;
            parts.append({pattern.mid(i, run), true});
        } else {
            appendText(pattern.mid(i, run));
        }
        i += run;
    }
    return parts;
}

// The text a pattern writes between its fields, without its quotes.
QString plainText(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("''"), QStringLiteral("\x01"));
    plain.remove(u'\'');
    plain.replace(u'\x01', u'\'');
    return plain;
}

qsizetype fieldAt(const QList<PatternPart> &parts, QChar letter)
{
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i].field && parts[i].text.at(0).toLower() == letter)
            return i;
    }
    return -1;
}

// The locale's time pattern with seconds and no time zone: the short one, its
// seconds put after the minutes with the separator that stands between hours
// and minutes ("AP h:mm" gives "AP h:mm:ss"); where that separator is words
// rather than a mark ("HH 'h' mm"), the long one, less its time zone.
QString timePatternFor(const QLocale &locale)
{
    QList<PatternPart> parts = splitPattern(locale.timeFormat(QLocale::ShortFormat));
    const qsizetype hour = fieldAt(parts, u'h');
    const qsizetype minute = fieldAt(parts, u'm');
    const bool hasSeconds = fieldAt(parts, u's') >= 0;
    const QString separator =
        hour >= 0 && minute == hour + 2 ? plainText(parts[hour + 1].text) : QString();
    const bool markSeparator =
        !separator.isEmpty() &&
        std::none_of(separator.begin(), separator.end(), [](QChar c) { return c.isLetter(); });
    if (!hasSeconds && !markSeparator) {
        parts = splitPattern(locale.timeFormat(QLocale::LongFormat));
        // The time zone goes, with the blanks and brackets around it.
        const qsizetype zone = fieldAt(parts, u't');
        if (zone >= 0) {
            parts.removeAt(zone);
            for (const qsizetype side : {zone - 1, zone}) {
                if (side >= 0 && side < parts.size() && !parts[side].field) {
                    QString &text = parts[side].text;
                    static const QString kAround = QStringLiteral(" ()[]\u00A0\u202F");
                    const bool before = side < zone;
                    while (!text.isEmpty() &&
                           kAround.contains(before ? text.back() : text.front())) {
                        if (before)
                            text.chop(1);
                        else
                            text.remove(0, 1);
                    }
                }
            }
        }
    } else if (!hasSeconds) {
        const QString seconds =
            parts[minute].text.size() >= 2 ? QStringLiteral("ss") : QStringLiteral("s");
        parts.insert(minute + 1, {seconds, true});
        parts.insert(minute + 1, {parts[hour + 1].text, false});
    }
    QString pattern;
    for (const PatternPart &part : std::as_const(parts))
        pattern += part.text;
    return pattern.trimmed();
}

} // namespace

TimeForm timeFormFor(const QLocale &locale)
{
    TimeForm form;
    const QString pattern = timePatternFor(locale);
    form.timePattern = pattern.toStdString();
    const QList<PatternPart> parts = splitPattern(pattern);
    const qsizetype hour = fieldAt(parts, u'h');
    if (hour >= 0 && hour + 2 < parts.size() && parts[hour + 2].field &&
        parts[hour + 2].text.at(0) == u'm')
        form.timeSeparator = plainText(parts[hour + 1].text).toStdString();
    // The day period as Qt writes it: upper case for "AP" and "A", lower for
    // "ap" and "a".
    const qsizetype dayPeriod = fieldAt(parts, u'a');
    const bool upper = dayPeriod < 0 || parts[dayPeriod].text.at(0) == u'A';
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
