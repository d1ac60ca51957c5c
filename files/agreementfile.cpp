// SPDX-License-Identifier: MIT
#include "files/agreementfile.h"

#include "files/boutexport.h"
#include "files/decoding.h"
#include "files/filemessages.h"
#include "files/journal.h"
#include "files/savefile.h"
#include "recording/moment.h"
#include "recording/recordrow.h"

#include <QFile>
#include <QFileInfo>

#include <string>
#include <string_view>

namespace pavlune {

namespace {

// The line number is the reader's own count, from 1, with empty and date lines counted too, so it
// matches the line an editor shows.
QString lineError(const QString &path, qsizetype line, const QString &why)
{
    return QStringLiteral("%1, line %2: %3").arg(quotedPath(path)).arg(line).arg(why);
}

// Writes one "measure,key,value" record ended by CR LF with no quoting. Callers pass only names,
// key letters, code pairs and numbers, none of which holds a comma, quote or line break.
void appendFigure(QByteArray &out, const char *measure, QByteArrayView key, QByteArrayView value)
{
    out.append(measure);
    out.append(',');
    out.append(key);
    out.append(',');
    out.append(value);
    out.append("\r\n");
}

// An absent figure becomes an empty field. For example, -0.0000001 formats as "-0.000000" and is
// written as "0.000000".
QByteArray decimalText(const std::optional<double> &value)
{
    if (!value)
        return {};
    // A figure that rounds to nothing is written without a minus sign.
    const QByteArray text = QByteArray::number(*value, 'f', 6);
    return text == "-0.000000" ? QByteArray("0.000000") : text;
}

} // namespace

// Checks what the path is, reads the whole file into memory, then splits it into lines by hand. A
// line may end in CR, LF or CR LF.
AgreementRecord readAgreementRecord(const QString &path, const TimeForm &form)
{
    AgreementRecord record;
    const QFileInfo info(path);
    if (info.isDir()) {
        record.error = QStringLiteral("Could not read %1: it is a folder.").arg(quotedPath(path));
        return record;
    }
    // A named pipe would block and a device may never end.
    if (info.exists() && !info.isFile()) {
        record.error = notRegularFileMessage(QStringLiteral("read"), path);
        return record;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        record.error =
            QStringLiteral("Could not read %1: %2.").arg(quotedPath(path), file.errorString());
        return record;
    }
    // A read error after a successful open still fails the whole file.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        record.error =
            QStringLiteral("Could not read %1: %2.").arg(quotedPath(path), file.errorString());
        return record;
    }

    // TimeTexts is built on a clock, but only its parsing of stamps is used here.
    SystemClock unusedClock; // stamps are only read here
    const TimeTexts localTexts(unusedClock, form);
    // A journal's date line names the form of the stamps after it.
    std::optional<TimeTexts> journalTexts;
    const std::string_view header = RecordRow::kHeader;
    const std::string_view dateLine = kJournalDateLine;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    qsizetype lineNumber = 0;
    // day holds the number of midnights crossed, in hundredths. lastTimeOfDay starts at -1 so that
    // the first row, even at 00:00:00.00, never counts as crossing one.
    std::int64_t day = 0;
    std::int64_t lastTimeOfDay = -1;
    std::string decoded;
    // The reserve is a guess of one row per 48 bytes: a 4800-byte file reserves room for 100 rows.
    record.rows.reserve(std::size_t(size / 48));
    while (start < size) {
        ++lineNumber;
        qsizetype end = start;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        // ended is false only for a last line with no line break after it, which is what lets a
        // cut-off last row be forgiven below.
        const bool ended = end < size;
        std::string_view raw(data + start, std::size_t(end - start));
        // The next line starts after the break, one byte further for CR LF. For "a\r\nb", end is 1
        // and start becomes 3. For "a\n\nb", the second LF makes an empty line, which is skipped.
        start = ended ? end + 1 +
                            qsizetype(data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
                      : size;
        // The first line must be exactly the header row, once a UTF-8 byte-order mark is removed.
        if (lineNumber == 1) {
            if (raw.starts_with("\xEF\xBB\xBF"))
                raw.remove_prefix(3);
            if (raw != header) {
                record.error = lineError(path, 1,
                                         QStringLiteral("it is not a record (its first line is not "
                                                        "the header row of a record)."));
                return record;
            }
            continue;
        }
        if (raw.empty())
            continue;
        if (raw.starts_with(dateLine)) {
            // A date line that does not parse falls through and is read as a row. That read fails,
            // so the file is no record unless the line is its cut-off last line.
            if (const auto dated = readJournalDateLine(raw)) {
                // Every stamp after this line is read in the form the date line names, until the
                // next date line.
                journalTexts.emplace(unusedClock, dated->second);
                continue;
            }
        }
        // Each line is decoded on its own: UTF-8 where it is, else Windows-1252.
        std::string_view text = raw;
        const QByteArrayView lineBytes(raw.data(), qsizetype(raw.size()));
        // decoded is reused across lines, and text points into it only for the current line. A
        // line over the row limit is not decoded, since it is refused below anyway.
        if (raw.size() <= kLongestRowBytes && encodingOf(lineBytes) == TextEncoding::Windows1252) {
            decoded = decodeLine(lineBytes, TextEncoding::Windows1252).toStdString();
            text = decoded;
        }
        // A line longer than kLongestRowBytes, or one holding a NUL byte, counts as no row without
        // being parsed.
        const std::optional<RecordRow> row =
            raw.size() <= kLongestRowBytes && raw.find('\0') == std::string_view::npos
                ? RecordRow::read(text)
                : std::nullopt;
        if (!row) {
            // A last row cut short by a crash is left out; any other line
            // that is no row makes the file no record.
            if (!ended)
                break;
            record.error = lineError(path, lineNumber, QStringLiteral("it is not a record row."));
            record.rows.clear();
            return record;
        }
        // Stamps before any journal date line are read in the form the caller passed.
        const TimeTexts &texts = journalTexts ? *journalTexts : localTexts;
        const std::optional<std::int64_t> timeOfDay = texts.hundredthsOfStamp(row->stamp);
        if (!timeOfDay) {
            record.error = lineError(
                path, lineNumber,
                QStringLiteral("its time \"%1\" is not a time of day as this locale writes it.")
                    .arg(QString::fromUtf8(row->stamp.data(), qsizetype(row->stamp.size()))));
            record.rows.clear();
            return record;
        }
        // A row earlier than the one before it has crossed midnight.
        if (*timeOfDay < lastTimeOfDay)
            day += kHundredthsPerDay;
        lastTimeOfDay = *timeOfDay;
        // Each stored time is the day offset plus the time of day, so times keep growing across
        // midnight.
        record.rows.push_back({row->keyIndex, row->on, day + *timeOfDay});
    }
    // lineNumber stays 0 only for a file of no bytes. A file holding just the header row reads
    // without error and with no rows.
    if (lineNumber == 0)
        record.error = lineError(path, 1, QStringLiteral("it is not a record (it is empty)."));
    return record;
}

// Builds the table in a fixed order: the overall figures, then a block for each key in result
// order, then one record per confusion cell.
QByteArray agreementTable(const AgreementResult &result)
{
    QByteArray out;
    appendLine(out, std::string_view(kAgreementTableHeader));
    // secondsText gives only digits and a point, so Latin-1 keeps it unchanged.
    appendFigure(out, "span_seconds", {}, secondsText(result.spanHundredths).toLatin1());
    appendFigure(out, "units", {}, QByteArray::number(result.units));
    appendFigure(out, "kappa", {}, decimalText(result.kappa));
    appendFigure(out, "agreement", {}, decimalText(result.agreement));
    for (const KeyAgreement &key : result.keys) {
        // The key index becomes its letter, 0 to "A" and 2 to "C". The view takes only the one
        // letter, not the terminating NUL.
        const char letter[] = {char('A' + key.keyIndex), '\0'};
        const QByteArrayView keyText(letter, 1);
        appendFigure(out, "kappa", keyText, decimalText(key.kappa));
        appendFigure(out, "agreement", keyText, decimalText(key.agreement));
        appendFigure(out, "interval_agreement", keyText, decimalText(key.intervalAgreement));
        appendFigure(out, "occurrence_agreement", keyText, decimalText(key.occurrenceAgreement));
        appendFigure(out, "nonoccurrence_agreement", keyText,
                     decimalText(key.nonoccurrenceAgreement));
        appendFigure(out, "duration_agreement", keyText, decimalText(key.durationAgreement));
        appendFigure(out, "onsets_matched", keyText, QByteArray::number(key.onsetsMatched));
        appendFigure(out, "onsets_first_only", keyText, QByteArray::number(key.onsetsFirstOnly));
        appendFigure(out, "onsets_second_only", keyText, QByteArray::number(key.onsetsSecondOnly));
        appendFigure(out, "onset_agreement", keyText, decimalText(key.onsetAgreement));
        appendFigure(out, "mean_onset_offset_seconds", keyText,
                     decimalText(key.meanOnsetOffsetSeconds));
    }
    // The codes hold letters and "+" only: no field needs quotes.
    for (const ConfusionCell &cell : result.confusion) {
        // The key field reads like "A/B+C": the first record's code, a slash, then the second's.
        const std::string pair = codeText(cell.first) + '/' + codeText(cell.second);
        appendFigure(out, "confusion_units", QByteArrayView(pair.data(), qsizetype(pair.size())),
                     QByteArray::number(cell.units));
    }
    return out;
}

QString exportAgreement(const QString &path, const AgreementResult &result)
{
    // Returns an empty text on success, else the message from writeFileSafely.
    return writeFileSafely(path, agreementTable(result));
}

} // namespace pavlune
