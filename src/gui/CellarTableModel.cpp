/*
 * Presents one CellarTable to Qt views. It turns the table's signals into the model's begin and
 * end notifications and reads cells, captions and column widths straight from the table on demand.
 * Bulk updates and clears become model resets, inserts and removals become row notifications, and
 * reorders remap persistent indexes.
 */
#include "CellarTableModel.h"

#include <QSize>

CellarTableModel::CellarTableModel(CellarTable &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table) {
    // m_resetDepth lets bulk updates and clears nest, with only the outermost pair resetting.
    // Example: BulkUpdateBegun then AboutToBeCleared raise it to 2 with a single beginResetModel;
    // Cleared drops it to 1, and BulkUpdateEnded drops it to 0 with the single endResetModel.
    const auto beginReset = [this] {
        if (m_resetDepth++ == 0)
            beginResetModel();
    };
    const auto endReset = [this] {
        // An end with no matching begin is ignored instead of driving the depth below zero.
        if (m_resetDepth > 0 && --m_resetDepth == 0)
            endResetModel();
    };
    connect(&table, &CellarTable::BulkUpdateBegun, this, beginReset);
    connect(&table, &CellarTable::BulkUpdateEnded, this, endReset);
    connect(&table, &CellarTable::AboutToBeCleared, this, beginReset);
    connect(&table, &CellarTable::Cleared, this, endReset);
    connect(&table, &CellarTable::RowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(&table, &CellarTable::RowsInserted, this, [this] { endInsertRows(); });
    connect(&table, &CellarTable::RowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows({}, first, last); });
    connect(&table, &CellarTable::RowsRemoved, this, [this] { endRemoveRows(); });
    connect(&table, &CellarTable::AboutToBeReordered, this, [this] { emit layoutAboutToBeChanged(); });
    connect(&table, &CellarTable::Reordered, this, &CellarTableModel::MoveToNewRows);
    connect(&table, &CellarTable::RowChanged, this, [this](int row) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

int CellarTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_table.RowCount();
}

int CellarTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_table.ColumnCount();
}

QVariant CellarTableModel::data(const QModelIndex &index, int role) const {
    // The row check stops a stale index past the table's end from reading a cell.
    if (!index.isValid() || index.row() >= m_table.RowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_table.Cell(index.row(), index.column());
    return {};
}

QVariant CellarTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_table.ColumnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_table.Columns().at(section).caption;
    if (role == Qt::SizeHintRole)
        return QSize(m_table.Columns().at(section).width, 0);
    return {};
}

void CellarTableModel::MoveToNewRows(const QList<int> &newIndexOfOld) {
    // newIndexOfOld gives each old row its new row. With {2, 0, 1}, an index on row 0 moves to row
    // 2; rows past the end of the list keep their row.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newIndexOfOld.value(old.row(), old.row()), old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}
