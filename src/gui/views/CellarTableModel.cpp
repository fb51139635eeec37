#include "views/CellarTableModel.h"

#include "cellar/WineRowColour.h"

#include <QApplication>
#include <QDate>
#include <QPalette>

CellarTableModel::CellarTableModel(CellarTable &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_currentYear(QDate::currentDate().year()) {
    const auto beginReset = [this] {
        if (m_resetDepth++ == 0)
            beginResetModel();
    };
    const auto endReset = [this] {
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
    connect(&table, &CellarTable::AboutToBeReordered, this,
            [this] { emit layoutAboutToBeChanged(); });
    connect(&table, &CellarTable::Reordered, this, &CellarTableModel::MoveToNewRows);
    connect(&table, &CellarTable::RowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

int CellarTableModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_table.RowCount();
}

int CellarTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_table.ColumnCount();
}

QVariant CellarTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_table.RowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_table.Cell(index.row(), index.column());
    if (role == Qt::ForegroundRole && m_table.Kind() == CellarTableKind::Wines) {
        switch (WineRowColourFor(m_table.Cell(index.row(), WineColumn::Quantity),
                                 m_table.Cell(index.row(), WineColumn::DrinkBy), m_currentYear)) {
        case WineRowColour::Disabled:
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        case WineRowColour::Highlight:
            return QApplication::palette().brush(QPalette::Active, QPalette::Highlight);
        case WineRowColour::Black:
            return QBrush(Qt::black);
        case WineRowColour::Normal:
            break;
        }
    }
    return {};
}

QVariant CellarTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_table.ColumnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_table.Columns().at(section).caption;
    return {};
}

void CellarTableModel::MoveToNewRows(const QList<int> &newIndexOfOld) {
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newIndexOfOld.value(old.row(), old.row()), old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}
