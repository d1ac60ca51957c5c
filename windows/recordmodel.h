// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>

namespace pavlune {

class RecordList;

// The record rows as a list model. The rows stay in the recorder's list; the
// model only keeps its count in step with the recorder's news and turns a row
// into text when a view asks for it: the whole row for Qt::DisplayRole, only
// its painted start for kPaintedTextRole.
class RecordModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit RecordModel(const RecordList &rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QString rowText(int row) const;
    // What the view paints of a row, decoded from no more of it than that.
    QString paintedRowText(int row) const;

    // Called after the recorder appended rows or started its list afresh.
    void rowsAppended(int first, int count);
    void reset();

private:
    const RecordList &m_rows;
    int m_count = 0;
};

} // namespace pavlune
