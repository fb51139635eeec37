/*
 * Maps a CellarTable onto a flat Qt model, either one to one or through a TableRowFilter that
 * lists the shown table rows in table order. The table's signals turn into the matching model
 * signals: bulk updates and clears into nested resets counted by m_resetDepth, inserts, removals
 * and changes into row signals for the shown positions, and reorders into a layout change. Filter
 * changes and reorders both keep persistent indexes on the same table rows by mapping each model
 * row to its table row before the change and back after it.
 */
#include "views/CellarTableModel.h"

#include "views/WineRowLegend.h"

#include <QDate>

#include <algorithm>

CellarTableModel::CellarTableModel(CellarTable &table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_filter(table),
      m_currentYear(QDate::currentDate().year()) {
    connect(&table, &CellarTable::BulkUpdateBegun, this, &CellarTableModel::BeginReset);
    connect(&table, &CellarTable::BulkUpdateEnded, this, &CellarTableModel::EndReset);
    connect(&table, &CellarTable::AboutToBeCleared, this, &CellarTableModel::BeginReset);
    connect(&table, &CellarTable::Cleared, this, &CellarTableModel::EndReset);
    // While filtered nothing starts here: which new rows pass can only be judged once they exist,
    // so InsertTableRows begins and ends the insert itself.
    connect(&table, &CellarTable::RowsAboutToBeInserted, this, [this](int first, int last) {
        if (!m_filter.IsActive())
            beginInsertRows({}, first, last);
    });
    connect(&table, &CellarTable::RowsInserted, this, &CellarTableModel::InsertTableRows);
    connect(&table, &CellarTable::RowsAboutToBeRemoved, this,
            &CellarTableModel::BeginRemoveTableRows);
    connect(&table, &CellarTable::RowsRemoved, this, &CellarTableModel::EndRemoveTableRows);
    connect(&table, &CellarTable::AboutToBeReordered, this,
            [this] { emit layoutAboutToBeChanged(); });
    connect(&table, &CellarTable::Reordered, this, &CellarTableModel::MoveToNewRows);
    connect(&table, &CellarTable::RowChanged, this, &CellarTableModel::TableRowChanged);
}

void CellarTableModel::SetCurrentYear(int year) {
    m_currentYear = year;
    // Colours follow m_currentYear directly; the filter needs re-running only when it holds the
    // ready-to-drink condition.
    if (m_readyToDrinkOnly)
        ChangeFilter([this] { m_filter.SetCondition(ReadyToDrinkCondition(m_currentYear)); });
}

void CellarTableModel::SetFilterText(const QString &text) {
    // Skipping equal text avoids a layout change and a FilterChanged signal for nothing.
    if (text != m_filter.Text())
        ChangeFilter([this, &text] { m_filter.SetText(text); });
}

void CellarTableModel::SetFindOptions(const FindOptions &options) {
    ChangeFilter([this, &options] { m_filter.SetOptions(options); });
}

void CellarTableModel::SetReadyToDrinkOnly(bool only) {
    if (only == m_readyToDrinkOnly)
        return;
    m_readyToDrinkOnly = only;
    ChangeFilter([this] {
        // An empty RowCondition drops the ready-to-drink restriction and leaves the text filter as
        // it is.
        m_filter.SetCondition(m_readyToDrinkOnly ? ReadyToDrinkCondition(m_currentYear)
                                                 : TableRowFilter::RowCondition());
    });
}

int CellarTableModel::TableRow(int modelRow) const {
    if (!m_filter.IsActive())
        return modelRow;
    // A model row outside the shown range maps to -1.
    return modelRow >= 0 && modelRow < m_filter.ShownCount() ? m_filter.Rows()[size_t(modelRow)]
                                                             : -1;
}

int CellarTableModel::ModelRow(int tableRow) const {
    if (!m_filter.IsActive())
        return tableRow >= 0 && tableRow < m_table.RowCount() ? tableRow : -1;
    return m_filter.PositionOf(tableRow);
}

int CellarTableModel::ModelRowAtOrAfter(int tableRow) const {
    // For example, -3 gives 0 and a row past the end gives RowCount(), the append position.
    if (!m_filter.IsActive())
        return std::clamp(tableRow, 0, m_table.RowCount());
    return m_filter.InsertionPoint(tableRow);
}

int CellarTableModel::rowCount(const QModelIndex &parent) const {
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : m_filter.ShownCount();
}

int CellarTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_table.ColumnCount();
}

QVariant CellarTableModel::data(const QModelIndex &index, int role) const {
    const int row = index.isValid() ? TableRow(index.row()) : -1;
    // Invalid indexes and rows hidden or out of range give an empty QVariant.
    if (row < 0 || row >= m_table.RowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_table.Cell(row, index.column());
    // Only the Wines table is coloured; a Normal row returns nothing so the view's own text colour
    // applies.
    if (role == Qt::ForegroundRole && m_table.Kind() == CellarTableKind::Wines) {
        const WineRowColour colour =
            WineRowColourFor(m_table.Cell(row, WineColumn::Quantity),
                             m_table.Cell(row, WineColumn::DrinkBy), m_currentYear);
        if (colour != WineRowColour::Normal)
            return WineRowBrush(colour);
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

void CellarTableModel::BeginReset() {
    // Only the outermost begin resets: for BulkUpdateBegun followed by AboutToBeCleared the depth
    // goes 0, 1, 2 and beginResetModel runs once.
    if (m_resetDepth++ == 0)
        beginResetModel();
}

void CellarTableModel::EndReset() {
    // An end without a begin is ignored; the filter is recomputed before endResetModel so the
    // view's first rowCount after the reset is current.
    if (m_resetDepth > 0 && --m_resetDepth == 0) {
        m_filter.Recompute();
        endResetModel();
    }
}

void CellarTableModel::InsertTableRows(int first, int last) {
    if (!m_filter.IsActive()) {
        for (int row = first; row <= last; ++row)
            m_filter.NoteRowTexts(row);
        endInsertRows();
        return;
    }
    // Rows are only ever appended, so the new rows that pass are shown after all others.
    std::vector<int> passing;
    for (int row = first; row <= last; ++row) {
        if (m_filter.Passes(row))
            passing.push_back(row);
    }
    // When no new row passes, neither begin nor end is emitted, matching the begin skipped at the
    // RowsAboutToBeInserted handler.
    if (passing.empty())
        return;
    // For example, with 5 rows shown and table rows 10 to 12 inserted of which 10 and 12 pass,
    // model rows 5 and 6 are announced.
    const int position = m_filter.ShownCount();
    beginInsertRows({}, position, position + int(passing.size()) - 1);
    for (const int row : passing)
        m_filter.InsertShown(m_filter.ShownCount(), row);
    endInsertRows();
}

void CellarTableModel::BeginRemoveTableRows(int first, int last) {
    if (!m_filter.IsActive()) {
        beginRemoveRows({}, first, last);
        return;
    }
    // The shown rows inside first..last are the model rows from the first shown at or after first
    // up to, not including, the first shown at or after last + 1. With shown table rows 2, 5 and
    // 9, removing 4 to 7 gives from 1 and to 2, so model row 1 goes.
    const int from = m_filter.InsertionPoint(first);
    const int to = m_filter.InsertionPoint(last + 1);
    // Remembered so EndRemoveTableRows ends a removal only when one was begun.
    m_removingShownRows = from < to;
    if (m_removingShownRows)
        beginRemoveRows({}, from, to - 1);
}

void CellarTableModel::EndRemoveTableRows(int first, int last) {
    if (!m_filter.IsActive()) {
        endRemoveRows();
        return;
    }
    // The filter drops and shifts its rows only now, after the table has removed them.
    m_filter.RowsRemoved(first, last);
    if (m_removingShownRows)
        endRemoveRows();
    m_removingShownRows = false;
}

// Persistent indexes follow their rows: model row, then old table row, then new table row from
// newIndexOfOld (a row past the list keeps its number), then new model row. Table rows are read
// before the filter is reordered because TableRow still needs the old order.
void CellarTableModel::MoveToNewRows(const QList<int> &newIndexOfOld) {
    const QModelIndexList before = persistentIndexList();
    QList<int> tableRows;
    tableRows.reserve(before.size());
    for (const QModelIndex &old : before) {
        const int row = TableRow(old.row());
        tableRows.append(row < 0 ? -1 : newIndexOfOld.value(row, row));
    }
    // Unfiltered model rows equal table rows, so only a filter needs updating.
    if (m_filter.IsActive())
        m_filter.Reordered(newIndexOfOld);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = tableRows[i] < 0 ? -1 : ModelRow(tableRows[i]);
        after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void CellarTableModel::TableRowChanged(int row) {
    if (!m_filter.IsActive()) {
        m_filter.NoteRowTexts(row);
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return;
    }
    // A changed row may now pass the filter, or no longer pass it.
    const int position = m_filter.PositionOf(row);
    const bool passes = m_filter.Passes(row);
    if (position >= 0 && passes) {
        emit dataChanged(index(position, 0), index(position, columnCount() - 1));
    } else if (position >= 0) {
        beginRemoveRows({}, position, position);
        m_filter.EraseShown(position);
        endRemoveRows();
    } else if (passes) {
        const int insertAt = m_filter.InsertionPoint(row);
        beginInsertRows({}, insertAt, insertAt);
        m_filter.InsertShown(insertAt, row);
        endInsertRows();
    }
}

void CellarTableModel::ChangeFilter(const std::function<void()> &change) {
    // The model is between beginResetModel and endResetModel here, so no layout signals may be
    // sent; EndReset recomputes the filter.
    if (m_resetDepth > 0) {
        // The table is in the middle of a bulk update: the reset at its end filters anew.
        change();
        emit FilterChanged();
        return;
    }
    emit layoutAboutToBeChanged();
    // Same mapping as MoveToNewRows, so selected rows that stay shown stay selected and hidden
    // ones get invalid indexes.
    const QModelIndexList before = persistentIndexList();
    QList<int> tableRows;
    tableRows.reserve(before.size());
    for (const QModelIndex &old : before)
        tableRows.append(TableRow(old.row()));
    change();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = tableRows[i] < 0 ? -1 : ModelRow(tableRows[i]);
        after.append(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
    emit FilterChanged();
}
