/*
 * Presents one statistics list as a flat table model whose columns and captions come from that
 * list's column definitions. SetRows replaces the rows with a reset and records the order they
 * already have. Sort reorders them between layout signals and moves persistent indexes so the
 * selection follows its row. Both record the last sort column and direction, which the view reads
 * for its arrow and for toggling on a repeated header click.
 */
#include "analysis/StatisticsListModel.h"

#include "analysis/Statistics.h"

StatisticsListModel::StatisticsListModel(StatisticsList list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list) {}

QStringList StatisticsListModel::Captions() const {
    QStringList captions;
    for (const CellarColumn &column : StatisticsColumns(m_list))
        captions.append(column.caption);
    return captions;
}

void StatisticsListModel::SetRows(const QList<QStringList> &rows, int sortColumn, bool ascending) {
    beginResetModel();
    m_rows = rows;
    m_lastSortColumn = sortColumn;
    m_lastSortAscending = ascending;
    endResetModel();
}

void StatisticsListModel::Sort(int column, bool ascending, const CellFormatSettings &settings,
                               const QCollator &collator) {
    // An out-of-range column leaves the rows and the recorded sort untouched.
    if (column < 0 || column >= StatisticsColumn::Count)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // order[position] is the old row that now stands at position.
    const QList<int> order = SortStatisticsRows(m_rows, column, ascending, settings, collator);
    m_lastSortColumn = column;
    m_lastSortAscending = ascending;
    // The selection and the current row follow their rows.
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        QList<int> newRowOfOld(order.size());
        // The mapping is inverted. For example, order {2,0,1} gives newRowOfOld {1,2,0}, so an
        // index on old row 0 moves to row 1.
        for (int position = 0; position < order.size(); ++position)
            newRowOfOld[order[position]] = position;
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &old : before)
            after.append(index(newRowOfOld.value(old.row()), old.column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int StatisticsListModel::rowCount(const QModelIndex &parent) const {
    // Flat table: no item has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StatisticsListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : StatisticsColumn::Count;
}

QVariant StatisticsListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= columnCount())
        return {};
    // The tooltip repeats the cell text. A row shorter than the column count yields an empty
    // string through value().
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_rows.at(index.row()).value(index.column());
    return {};
}

QVariant StatisticsListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display captions are given; rows have no header text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= StatisticsColumn::Count)
        return {};
    return StatisticsColumns(m_list).at(section).caption;
}
