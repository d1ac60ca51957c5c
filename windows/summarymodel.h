// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractTableModel>

#include <vector>

namespace pavlune {

class RecordList;
class SessionSummary;

// The summary's table, one row a key with rows: its letter and action text,
// its bouts, the total, mean and longest hold in seconds, and its share of
// the observed time. The figures stay numbers in the summary; the model
// only writes them.
class SummaryModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        KeyColumn,
        ActionColumn,
        BoutsColumn,
        TotalColumn,
        MeanColumn,
        LongestColumn,
        ShareColumn,
        ColumnCount
    };

    SummaryModel(const SessionSummary &summary, const RecordList &rows, QObject *parent = nullptr);

    // The summary read more rows, or was cleared.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString text(int keyIndex, int column) const;

    const SessionSummary &m_summary;
    const RecordList &m_rows;
    std::vector<int> m_keys; // the keys shown, in the order of the alphabet
};

} // namespace pavlune
