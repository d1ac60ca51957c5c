// SPDX-License-Identifier: MIT
#include "windows/agreementmodel.h"

#include <array>

namespace pavlune {

namespace {

// The text shown for a figure that has no value.
const QString kUndefined = QStringLiteral("-");

} // namespace

QString figureText(const std::optional<double> &figure)
{
    // Four decimals always: 0.8 is written "0.8000".
    return figure ? QString::number(*figure, 'f', 4) : kUndefined;
}

AgreementKeyModel::AgreementKeyModel(QObject *parent) : QAbstractTableModel(parent) {}

void AgreementKeyModel::setKeys(std::vector<KeyAgreement> keys)
{
    // The whole table is replaced, so views drop their rows and selection and read the model
    // afresh.
    beginResetModel();
    m_keys = std::move(keys);
    endResetModel();
}

int AgreementKeyModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_keys.size());
}

int AgreementKeyModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString AgreementKeyModel::text(const KeyAgreement &key, int column) const
{
    switch (column) {
    case KeyColumn:
        // The key is a letter from its index: 0 gives "A", 2 gives "C".
        return QString(QLatin1Char(char('A' + key.keyIndex)));
    case KappaColumn:
        return figureText(key.kappa);
    case AgreementColumn:
        return figureText(key.agreement);
    case IntervalColumn:
        return figureText(key.intervalAgreement);
    case OccurrenceColumn:
        return figureText(key.occurrenceAgreement);
    case NonoccurrenceColumn:
        return figureText(key.nonoccurrenceAgreement);
    case DurationColumn:
        return figureText(key.durationAgreement);
    case MatchedColumn:
        // Onset counts are plain integers, never written with decimals or "-".
        return QString::number(key.onsetsMatched);
    case FirstOnlyColumn:
        return QString::number(key.onsetsFirstOnly);
    case SecondOnlyColumn:
        return QString::number(key.onsetsSecondOnly);
    case MeanOnsetOffsetColumn:
        return figureText(key.meanOnsetOffsetSeconds);
    default:
        return {};
    }
}

QVariant AgreementKeyModel::data(const QModelIndex &index, int role) const
{
    // Rows outside the vector give no data; columns outside the enum reach the switch's default
    // and give an empty string.
    if (!index.isValid() || index.row() >= int(m_keys.size()))
        return {};
    if (role == Qt::DisplayRole)
        return text(m_keys[std::size_t(index.row())], index.column());
    // Figures line up on their decimal point.
    if (role == Qt::TextAlignmentRole && index.column() != KeyColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant AgreementKeyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The titles' order must follow the Column enum; a title more than ColumnCount does not
    // compile, one fewer leaves the last column untitled.
    static const std::array<QString, ColumnCount> titles = {
        QStringLiteral("Key"),
        QStringLiteral("Kappa"),
        QStringLiteral("Agreement"),
        QStringLiteral("Interval"),
        QStringLiteral("Occurrence"),
        QStringLiteral("Non-occurrence"),
        QStringLiteral("Duration"),
        QStringLiteral("Matched"),
        QStringLiteral("First only"),
        QStringLiteral("Second only"),
        QStringLiteral("Mean onset offset (s)")};
    // Vertical headers, other roles and sections out of range go to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return titles[std::size_t(section)];
}

AgreementConfusionModel::AgreementConfusionModel(QObject *parent) : QAbstractTableModel(parent) {}

void AgreementConfusionModel::setCells(std::vector<ConfusionCell> cells)
{
    beginResetModel();
    m_cells = std::move(cells);
    endResetModel();
}

int AgreementConfusionModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

int AgreementConfusionModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AgreementConfusionModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_cells.size()))
        return {};
    const ConfusionCell &cell = m_cells[std::size_t(index.row())];
    // Alignment is answered before the role test below, only for the units column.
    if (role == Qt::TextAlignmentRole && index.column() == UnitsColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case FirstColumn:
        // Codes are turned to text by codeText and then from std::string into QString.
        return QString::fromStdString(codeText(cell.first));
    case SecondColumn:
        return QString::fromStdString(codeText(cell.second));
    case UnitsColumn:
        return QString::number(cell.units);
    default:
        return {};
    }
}

QVariant AgreementConfusionModel::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    // Other orientations and roles go to the base class; unknown sections get no title.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case FirstColumn:
        return QStringLiteral("First observer");
    case SecondColumn:
        return QStringLiteral("Second observer");
    case UnitsColumn:
        return QStringLiteral("Units");
    default:
        return {};
    }
}

} // namespace pavlune
