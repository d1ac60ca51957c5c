// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Reads a CSV table as RFC 4180 has it: fields separated by commas, records
// by CR LF, a field in double quotes may hold commas, line breaks and doubled
// quotes. Nothing for a table that breaks the rules (a bare quote inside a
// field, a lone LF, text after a closing quote, no CR LF at the end).
inline std::optional<QList<QStringList>> readCsv(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            if (!field.isEmpty())
                return std::nullopt;
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
            if (i < text.size() && text[i] != ',' && text[i] != '\r')
                return std::nullopt;
            continue;
        }
        if (text[i] == ',') {
            record << field;
            field.clear();
            ++i;
        } else if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return std::nullopt;
            record << field;
            field.clear();
            records << record;
            record.clear();
            i += 2;
        } else if (text[i] == '\n') {
            return std::nullopt;
        } else {
            field += text[i++];
        }
    }
    if (!record.isEmpty() || !field.isEmpty())
        return std::nullopt;
    return records;
}
