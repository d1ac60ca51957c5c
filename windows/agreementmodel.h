// SPDX-License-Identifier: MIT
#pragma once

#include "recording/agreement.h"

#include <QAbstractTableModel>

#include <optional>

namespace pavlune {

// A figure as the window writes it: 4 decimals, or "-" where it is undefined.
QString figureText(const std::optional<double> &figure);

// The figures of each key compared, a row a key in A to Z order.
class AgreementKeyModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        KeyColumn,
        KappaColumn,
        AgreementColumn,
        IntervalColumn,
        OccurrenceColumn,
        NonoccurrenceColumn,
        DurationColumn,
        MatchedColumn,
        FirstOnlyColumn,
        SecondOnlyColumn,
        MeanOnsetOffsetColumn,
        ColumnCount
    };

    explicit AgreementKeyModel(QObject *parent = nullptr);

    // The keys of a new result; none when empty.
    void setKeys(std::vector<KeyAgreement> keys);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString text(const KeyAgreement &key, int column) const;

    std::vector<KeyAgreement> m_keys;
};

// The pairs of codes that fell on the same units: the first record's code,
// the second's, and how many units.
class AgreementConfusionModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        FirstColumn,
        SecondColumn,
        UnitsColumn,
        ColumnCount
    };

    explicit AgreementConfusionModel(QObject *parent = nullptr);

    void setCells(std::vector<ConfusionCell> cells);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<ConfusionCell> m_cells;
};

} // namespace pavlune
