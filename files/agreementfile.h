// SPDX-License-Identifier: MIT
#pragma once

#include "recording/agreement.h"
#include "recording/timetexts.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace pavlune {

// A record file read for agreement: its rows, or why it is no record.
struct AgreementRecord
{
    std::vector<AgreementRow> rows;
    // Empty when read; else a text for the user that names the file and,
    // where one is at fault, the line ("first.txt, line 7: ...").
    QString error;
    bool read() const { return error.isEmpty(); }
};

// Reads a record file as "Save Record" writes it (and a journal, whose date
// lines it passes over): the header row first, then a row a line, each line
// UTF-8 where it is valid, else Windows-1252, its stamp in the time form.
AgreementRecord readAgreementRecord(const QString &path, const TimeForm &form);

// The header row of the agreement table.
inline constexpr char kAgreementTableHeader[] = "measure,key,value";

// The figures as a CSV table (RFC 4180, UTF-8, each record ended by CR LF):
// span_seconds, units, kappa and agreement with an empty key; each key's
// figures with its letter; then confusion_units with the key "FIRST/SECOND"
// for every pair of codes that occurs. Counts are integers, other figures
// decimals with a "." and 6 places (span_seconds 2), an undefined figure
// empty.
QByteArray agreementTable(const AgreementResult &result);

// Writes agreementTable() to the file safely; an empty text, or why it failed.
[[nodiscard]] QString exportAgreement(const QString &path, const AgreementResult &result);

} // namespace pavlune
