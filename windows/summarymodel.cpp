// SPDX-License-Identifier: MIT
#include "windows/summarymodel.h"

#include "files/boutexport.h"
#include "files/decoding.h"
#include "recording/recordlist.h"
#include "recording/sessionsummary.h"

namespace pavlune {

namespace {

// Cells whose holds cannot be given show this text, and data() gives a tooltip only to cells whose
// text equals it, so both uses must keep this exact string.
const QString kUnknown = QStringLiteral("unknown");

} // namespace

// The summary and record are held by reference and must outlive the model; the keys are taken now
// so the first rowCount() already matches the summary.
SummaryModel::SummaryModel(const SessionSummary &summary, const RecordList &rows, QObject *parent)
    : QAbstractTableModel(parent), m_summary(summary), m_rows(rows), m_keys(summary.keysWithRows())
{
}

void SummaryModel::refresh()
{
    std::vector<int> keys = m_summary.keysWithRows();
    // The model resets only when the set of shown keys differs; otherwise the rows stay and every
    // cell is reported changed. With no keys nothing is emitted, since index(-1, ...) would be
    // invalid.
    if (keys != m_keys) {
        beginResetModel();
        m_keys = std::move(keys);
        endResetModel();
    } else if (!m_keys.empty()) {
        emit dataChanged(index(0, 0), index(int(m_keys.size()) - 1, ColumnCount - 1));
    }
}

int SummaryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_keys.size());
}

int SummaryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString SummaryModel::text(int keyIndex, int column) const
{
    const KeyFigures &figures = m_summary.figures(keyIndex);
    switch (column) {
    case KeyColumn:
        // Key index 0 shows "A", index 2 shows "C".
        return QString(QLatin1Char(char('A' + keyIndex)));
    case ActionColumn: {
        // With no last row, or a row that cannot be read, the action cell stays empty.
        const std::optional<RecordRow> row = figures.lastRow == Bout::kNoRow
                                                 ? std::nullopt
                                                 : RecordRow::read(m_rows.row(figures.lastRow));
        return row ? decodeLine(QByteArrayView(row->action.data(), qsizetype(row->action.size())),
                                TextEncoding::Utf8)
                   : QString();
    }
    case BoutsColumn:
        // For example, 5 bouts of which 3 are timed show "5 (3 timed)"; when none or all are
        // timed, only the count shows.
        if (figures.timedBouts > 0 && figures.timedBouts < figures.bouts)
            return QStringLiteral("%1 (%2 timed)").arg(figures.bouts).arg(figures.timedBouts);
        return QString::number(figures.bouts);
    default:
        break;
    }
    // The holds: of the timed bouts only; none known without an OFF row.
    if (figures.bouts == 0)
        return {};
    // There are bouts, but none of them is timed, so no hold is known.
    if (figures.timedBouts == 0)
        return kUnknown;
    switch (column) {
    case TotalColumn:
        return secondsText(figures.totalHold);
    // This rounds half up: a total of 1005 hundredths over 2 timed bouts gives (2010 + 2) / 4 =
    // 503, shown as 5.03.
    case MeanColumn:
        // Rounded to the nearest hundredth.
        return secondsText((figures.totalHold * 2 + std::int64_t(figures.timedBouts)) /
                           (2 * std::int64_t(figures.timedBouts)));
    case LongestColumn:
        return secondsText(figures.longestHold);
    case ShareColumn: {
        const std::int64_t observed = m_summary.observedHundredths();
        // A zero or negative observed time would make the share meaningless or divide by zero. For
        // example, 1500 of 6000 hundredths shows "25.0 %".
        if (observed <= 0)
            return kUnknown;
        return QStringLiteral("%1 %").arg(100.0 * double(figures.totalHold) / double(observed), 0,
                                          'f', 1);
    }
    default:
        return {};
    }
}

QVariant SummaryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_keys.size()))
        return {};
    const int keyIndex = m_keys[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(keyIndex, index.column());
    case Qt::TextAlignmentRole:
        // This relies on the enum order: every column from Bouts on is numeric and right-aligned.
        if (index.column() >= BoutsColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ToolTipRole:
        if (text(keyIndex, index.column()) == kUnknown)
            return QStringLiteral("Holds are known for bouts recorded with \"Include Off Action\" "
                                  "checked.");
        return {};
    default:
        return {};
    }
}

QVariant SummaryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header and any other role fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case KeyColumn:
        return QStringLiteral("Key");
    case ActionColumn:
        return QStringLiteral("Action");
    case BoutsColumn:
        return QStringLiteral("Bouts");
    case TotalColumn:
        return QStringLiteral("Total (s)");
    case MeanColumn:
        return QStringLiteral("Mean (s)");
    case LongestColumn:
        return QStringLiteral("Longest (s)");
    case ShareColumn:
        return QStringLiteral("Share");
    default:
        return {};
    }
}

} // namespace pavlune
