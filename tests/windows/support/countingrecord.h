// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <QString>

#include <utility>

// A record of any length for the record view: each row's text is made from its
// number when asked for ("%1" in the pattern), and the record counts how many
// rows it turned into text.
class CountingRecord final : public QAbstractListModel
{
public:
    CountingRecord(int rows, QString rowPattern) : m_rows(rows), m_rowPattern(std::move(rowPattern))
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        ++textsMade;
        return m_rowPattern.arg(index.row());
    }
    void append(int count)
    {
        beginInsertRows({}, m_rows, m_rows + count - 1);
        m_rows += count;
        endInsertRows();
    }

    mutable int textsMade = 0;

private:
    int m_rows;
    QString m_rowPattern;
};
