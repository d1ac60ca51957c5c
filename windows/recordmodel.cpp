// SPDX-License-Identifier: MIT
#include "windows/recordmodel.h"

#include "recording/recordlist.h"
#include "windows/paintedtext.h"

namespace pavlune {

// The model keeps a reference to the list, which must outlive it; the count starts at the list's
// size at that moment.
RecordModel::RecordModel(const RecordList &rows, QObject *parent)
    : QAbstractListModel(parent), m_rows(rows), m_count(int(rows.size()))
{
}

int RecordModel::rowCount(const QModelIndex &parent) const
{
    // As a flat list, only the invisible root has rows.
    return parent.isValid() ? 0 : m_count;
}

QVariant RecordModel::data(const QModelIndex &index, int role) const
{
    // m_count, not the list's size, bounds the rows, so views see only rows announced through
    // rowsAppended or reset.
    if (!index.isValid() || index.row() >= m_count)
        return {};
    if (role == Qt::DisplayRole)
        return rowText(index.row());
    if (role == kPaintedTextRole)
        return paintedRowText(index.row());
    return {};
}

QString RecordModel::rowText(int row) const
{
    // The list may have been emptied a moment before the model hears of it.
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return {};
    const std::string_view text = m_rows.row(std::size_t(row));
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString RecordModel::paintedRowText(int row) const
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return {};
    const std::string_view text = m_rows.row(std::size_t(row));
    return paintedText(QByteArrayView(text.data(), qsizetype(text.size())), TextEncoding::Utf8);
}

void RecordModel::rowsAppended(int first, int count)
{
    if (count <= 0)
        return;
    // The new rows are taken to follow the old ones: first 10 and count 3 announce rows 10 to 12
    // and leave a count of 13.
    beginInsertRows(QModelIndex(), first, first + count - 1);
    m_count = first + count;
    endInsertRows();
}

void RecordModel::reset()
{
    beginResetModel();
    // The list's size is read again between the begin and end calls, so views pick up the new
    // count when the reset ends.
    m_count = int(m_rows.size());
    endResetModel();
}

} // namespace pavlune
