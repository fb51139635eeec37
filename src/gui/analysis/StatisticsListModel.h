#pragma once

#include "analysis/StatisticsList.h"
#include "cellar/CellComparison.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QStringList>

// The rows of one statistics list for a report view. The rows are the model's own copy, so the
// list can be re-sorted by its headers without touching the result it came from.
class StatisticsListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StatisticsListModel(StatisticsList list, QObject *parent = nullptr);

    StatisticsList List() const { return m_list; }
    const QList<QStringList> &Rows() const { return m_rows; }
    QStringList Captions() const;

    // Replaces the rows; they are taken as sorted on the given column and direction.
    void SetRows(const QList<QStringList> &rows, int sortColumn, bool ascending);
    // Sorts the rows with the table views' typed comparison, stably.
    void Sort(int column, bool ascending, const CellFormatSettings &settings,
              const QCollator &collator);
    int LastSortColumn() const { return m_lastSortColumn; }
    bool LastSortAscending() const { return m_lastSortAscending; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    StatisticsList m_list;
    QList<QStringList> m_rows;
    int m_lastSortColumn = -1;
    bool m_lastSortAscending = true;
};
