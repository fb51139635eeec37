/*
 * Holds a table's cells as one flat vector of pool ids, columnCount per row, beside a vector of
 * per-row data that carries the reference counts. Each edit emits view signals, and when a journal
 * is attached it first writes the reversal of the change into it. Removals record the removed rows
 * as an InsertRowsAt entry, insertions record a RemoveRowsAt entry, and reorders record the
 * inverse permutation as runs, so replaying a journal through these same methods reverses it. A
 * lazily rebuilt index maps each column-0 id to the first row holding it, and changes that can
 * move or alter column 0 invalidate it. Nested BeginUpdate and EndUpdate calls bracket bulk
 * changes with one pair of signals.
 */
#include "CellarTable.h"

#include "CellarJournal.h"

#include <algorithm>
#include <numeric>

// Column definitions come from CellarColumns(kind). The pool is held by a shared pointer, so
// tables given the same pool store comparable ids.
CellarTable::CellarTable(CellarTableKind kind, std::shared_ptr<CellarStringPool> pool,
                         QObject *parent)
    : QObject(parent), m_kind(kind), m_columns(&CellarColumns(kind)),
      m_columnCount(int(m_columns->size())), m_pool(std::move(pool)) {}

QStringList CellarTable::RowCells(int row) const {
    QStringList cells;
    cells.reserve(m_columnCount);
    for (int column = 0; column < m_columnCount; ++column)
        cells.append(Cell(row, column));
    return cells;
}

void CellarTable::SetCell(int row, int column, const QString &text) {
    SetCellId(row, column, m_pool->Intern(text));
}

void CellarTable::SetCellId(int row, int column, Id id) {
    // An unchanged cell returns before anything is journaled or signalled, so a no-op edit leaves
    // no entry.
    Id &cell = m_cells[Offset(row) + size_t(column)];
    if (cell == id)
        return;
    if (m_journal) {
        size_t start;
        auto &words = m_journal->Begin(m_kind, start);
        // The payload is row, column and old id, so replaying it puts the old cell back.
        words.insert(words.end(), {quint32(row), quint32(column), cell});
        m_journal->End(m_kind, start, CellarJournal::Op::SetCell);
    }
    cell = id;
    // Only column 0 feeds the key index, so edits to other columns leave it valid.
    if (column == 0)
        InvalidateKeyIndex();
    m_rowsChangedMark = true;
    if (Notifying())
        emit RowChanged(row);
}

void CellarTable::SetRowCells(int row, const QStringList &cells) {
    std::vector<Id> ids(size_t(m_columnCount), CellarStringPool::kEmptyId);
    // Cells beyond the column count are ignored, and missing ones stay the empty id.
    const int given = int(std::min<qsizetype>(cells.size(), m_columnCount));
    for (int column = 0; column < given; ++column)
        ids[size_t(column)] = m_pool->Intern(cells.at(column));
    SetRowIds(row, ids.data());
}

void CellarTable::SetRowIds(int row, const Id *ids) {
    // The old key is read before the copy, to decide afterwards whether the index must be dropped.
    const Id oldKey = CellId(row, 0);
    Id *cells = &m_cells[Offset(row)];
    if (m_journal) {
        size_t start;
        auto &words = m_journal->Begin(m_kind, start);
        words.push_back(quint32(row));
        // The whole old row is recorded before it is overwritten.
        words.insert(words.end(), cells, cells + m_columnCount);
        m_journal->End(m_kind, start, CellarJournal::Op::SetRowCells);
    }
    std::copy_n(ids, m_columnCount, cells);
    if (CellId(row, 0) != oldKey)
        InvalidateKeyIndex();
    m_rowsChangedMark = true;
    if (Notifying())
        emit RowChanged(row);
}

int CellarTable::AppendRow(const QStringList &cells, qint32 referenceCount) {
    std::vector<Id> ids(size_t(m_columnCount), CellarStringPool::kEmptyId);
    const int given = int(std::min<qsizetype>(cells.size(), m_columnCount));
    for (int column = 0; column < given; ++column)
        ids[size_t(column)] = m_pool->Intern(cells.at(column));
    return AppendRowIds(ids.data(), referenceCount);
}

int CellarTable::AppendRowIds(const Id *ids, qint32 referenceCount) {
    const int row = RowCount();
    if (Notifying())
        emit RowsAboutToBeInserted(row, row);
    // Only the append itself is noted, because undoing it simply removes the last rows.
    if (m_journal)
        m_journal->NoteAppendedRow(m_kind);
    m_cells.insert(m_cells.end(), ids, ids + m_columnCount);
    m_rowData.push_back(TProducerData{referenceCount});
    // A valid index stays valid: the key is added only if no earlier row holds it, which matches
    // the first-row rule of RebuildKeyIndex.
    NoteAppendedKey(ids[0], row);
    m_rowsChangedMark = true;
    if (Notifying())
        emit RowsInserted(row, row);
    return row;
}

void CellarTable::Reserve(int rows) {
    m_cells.reserve(size_t(rows) * size_t(m_columnCount));
    m_rowData.reserve(size_t(rows));
}

void CellarTable::RemoveRow(int row) {
    RemoveRows({row});
}

void CellarTable::RemoveRows(QList<int> rows) {
    // Rows are sorted, duplicates dropped and out-of-range entries removed, so 5, 2, 5, -1 becomes
    // 2, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [this](int row) { return row < 0 || row >= RowCount(); }),
               rows.end());
    if (rows.isEmpty())
        return;
    // The removal is recorded before the cells are erased, because the entry copies them.
    if (m_journal)
        RecordRemoval(rows);
    // A contiguous set has last - first equal to size - 1: 3, 4, 5 is one run, while 3, 5 is not.
    const bool oneRun = rows.last() - rows.first() == rows.size() - 1;
    if (oneRun) {
        const int first = rows.first();
        const int last = rows.last();
        if (Notifying())
            emit RowsAboutToBeRemoved(first, last);
        m_cells.erase(m_cells.begin() + qsizetype(Offset(first)),
                      m_cells.begin() + qsizetype(Offset(last + 1)));
        m_rowData.erase(m_rowData.begin() + first, m_rowData.begin() + last + 1);
    } else {
        // Scattered rows: one pass that keeps the others in order, and one reset of the views,
        // rather than moving the rest of the table once per removed row.
        BeginUpdate();
        size_t kept = 0;
        qsizetype next = 0;
        for (int row = 0; row < RowCount(); ++row) {
            if (next < rows.size() && rows[next] == row) {
                ++next;
                continue;
            }
            if (size_t(row) != kept) {
                std::copy_n(m_cells.begin() + qsizetype(Offset(row)), m_columnCount,
                            m_cells.begin() + qsizetype(kept * size_t(m_columnCount)));
                m_rowData[kept] = m_rowData[size_t(row)];
            }
            ++kept;
        }
        m_cells.resize(kept * size_t(m_columnCount));
        m_rowData.resize(kept);
    }
    // Every removal shifts the later rows, so the key index is dropped in both cases.
    InvalidateKeyIndex();
    m_rowsChangedMark = true;
    // In the run case, removal is signalled after the data has changed. The scattered case closes
    // the bulk update it opened above.
    if (oneRun) {
        if (Notifying())
            emit RowsRemoved(rows.first(), rows.last());
    } else {
        EndUpdate();
    }
}

void CellarTable::Clear() {
    // Under a journal every row is recorded as removed, so undo reinserts them. An empty table
    // records nothing.
    if (m_journal && !IsEmpty()) {
        QList<int> rows(RowCount());
        std::iota(rows.begin(), rows.end(), 0);
        RecordRemoval(rows);
    }
    if (Notifying())
        emit AboutToBeCleared();
    m_cells.clear();
    m_rowData.clear();
    m_keyIndex.clear();
    // An empty table gets an empty but valid index, so lookups need no rebuild.
    m_keyIndexValid = true;
    m_rowsChangedMark = true;
    if (Notifying())
        emit Cleared();
}

void CellarTable::RecordRemoval(const QList<int> &rows) {
    size_t start;
    auto &words = m_journal->Begin(m_kind, start);
    // The reserve covers a count word, then per row a position, columnCount ids and a count, plus
    // the entry's trailing length and op.
    words.reserve(words.size() + size_t(rows.size()) * size_t(m_columnCount + 2) + 3);
    // Positions are written in ascending order, since RemoveRows sorts them and Clear lists them
    // from 0 up. The merge in InsertRowsAt depends on that order.
    words.push_back(quint32(rows.size()));
    for (const int row : rows)
        words.push_back(quint32(row));
    for (const int row : rows) {
        const Id *cells = &m_cells[Offset(row)];
        words.insert(words.end(), cells, cells + m_columnCount);
    }
    for (const int row : rows)
        words.push_back(quint32(m_rowData[size_t(row)].ReferenceCount));
    m_journal->End(m_kind, start, CellarJournal::Op::InsertRowsAt);
}

void CellarTable::InsertRowsAt(size_t count, const quint32 *positions, const Id *ids,
                               const quint32 *counts) {
    if (count == 0)
        return;
    // The reversal removes the same positions, because after the insertion the new rows stand
    // exactly there.
    if (m_journal) {
        size_t start;
        auto &words = m_journal->Begin(m_kind, start);
        words.push_back(quint32(count));
        words.insert(words.end(), positions, positions + count);
        m_journal->End(m_kind, start, CellarJournal::Op::RemoveRowsAt);
    }
    BeginUpdate();
    const size_t total = m_rowData.size() + count;
    std::vector<Id> cells;
    cells.reserve(total * size_t(m_columnCount));
    std::vector<TProducerData> rowData;
    rowData.reserve(total);
    size_t inserted = 0;
    size_t kept = 0;
    // Builds fresh vectors: position p takes the next new row when positions[inserted] equals p,
    // otherwise the next kept row. With 3 old rows and positions 1 and 3, the result is old0,
    // new0, old1, new1, old2.
    for (size_t position = 0; position < total; ++position) {
        if (inserted < count && positions[inserted] == position) {
            const Id *row = ids + inserted * size_t(m_columnCount);
            cells.insert(cells.end(), row, row + m_columnCount);
            rowData.push_back(TProducerData{qint32(counts[inserted])});
            ++inserted;
        } else {
            const auto from = m_cells.begin() + qsizetype(Offset(int(kept)));
            cells.insert(cells.end(), from, from + m_columnCount);
            rowData.push_back(m_rowData[kept]);
            ++kept;
        }
    }
    m_cells.swap(cells);
    m_rowData.swap(rowData);
    InvalidateKeyIndex();
    m_rowsChangedMark = true;
    EndUpdate();
}

void CellarTable::Reorder(const QList<int> &order) {
    // order[position] names the old row that moves to position, so order must be a permutation of
    // all rows.
    Q_ASSERT(order.size() == RowCount());
    // The undo is recorded before the rows move, and is derived from order alone.
    if (m_journal)
        RecordReorder(order);
    if (Notifying())
        emit AboutToBeReordered();
    std::vector<Id> cells;
    cells.reserve(m_cells.size());
    std::vector<TProducerData> rowData;
    rowData.reserve(m_rowData.size());
    QList<int> newIndexOfOld(order.size());
    for (int position = 0; position < order.size(); ++position) {
        const int old = order[position];
        cells.insert(cells.end(), m_cells.begin() + qsizetype(Offset(old)),
                     m_cells.begin() + qsizetype(Offset(old + 1)));
        rowData.push_back(m_rowData[size_t(old)]);
        // newIndexOfOld is the inverse permutation that the Reordered signal gives to views.
        newIndexOfOld[old] = position;
    }
    m_cells.swap(cells);
    m_rowData.swap(rowData);
    InvalidateKeyIndex();
    if (Notifying())
        emit Reordered(newIndexOfOld);
}

void CellarTable::RecordReorder(const QList<int> &order) {
    // What puts the rows back: the row now at position i came from order[i], so position
    // order[i] takes it again. Runs of equal offset keep a sort after one added row small.
    std::vector<int> back(size_t(order.size()));
    // back[old] is the new position of each old row: order 2, 0, 1 gives back 1, 2, 0.
    for (int position = 0; position < order.size(); ++position)
        back[size_t(order[position])] = position;
    size_t start;
    auto &words = m_journal->Begin(m_kind, start);
    // Consecutive rows with equal back[i] - i form one run. For back 1, 2, 0 the offsets are 1, 1,
    // -2, which gives the runs (0, 2, 1) and (2, 1, -2).
    for (size_t first = 0; first < back.size();) {
        const int offset = back[first] - int(first);
        size_t end = first + 1;
        while (end < back.size() && back[end] - int(end) == offset)
            ++end;
        // Runs with offset 0 are rows that did not move. They are left out because replay starts
        // from the identity order.
        if (offset != 0)
            words.insert(words.end(), {quint32(first), quint32(end - first), quint32(offset)});
        first = end;
    }
    if (words.size() == start)
        return; // the rows stay where they are: nothing to put back
    m_journal->End(m_kind, start, CellarJournal::Op::Reorder);
}

void CellarTable::SetReferenceCount(int row, qint32 count) {
    TProducerData &data = m_rowData[size_t(row)];
    // An unchanged count writes no entry and emits no signal.
    if (data.ReferenceCount == count)
        return;
    if (m_journal) {
        size_t start;
        auto &words = m_journal->Begin(m_kind, start);
        words.insert(words.end(), {quint32(row), quint32(data.ReferenceCount)});
        m_journal->End(m_kind, start, CellarJournal::Op::SetCount);
    }
    data.ReferenceCount = count;
    if (Notifying())
        emit RowChanged(row);
}

void CellarTable::AddReference(int row, qint32 delta) {
    // Going through SetReferenceCount means the change is journaled and signalled.
    SetReferenceCount(row, ReferenceCount(row) + delta);
}

void CellarTable::ResetReferenceCounts() {
    // All counts are saved as one SetAllCounts entry before they are zeroed.
    if (m_journal)
        RecordAllCounts();
    for (TProducerData &data : m_rowData)
        data.ReferenceCount = 0;
    if (Notifying() && !m_rowData.empty()) {
        // Counts are not shown as cells; a view that shows them refreshes every row.
        for (int row = 0; row < RowCount(); ++row)
            emit RowChanged(row);
    }
}

void CellarTable::RecordAllCounts() {
    // Nothing is recorded for a table without reference counts or without rows.
    if (!HasReferenceCounts() || m_rowData.empty())
        return;
    size_t start;
    auto &words = m_journal->Begin(m_kind, start);
    for (const TProducerData &data : m_rowData)
        words.push_back(quint32(data.ReferenceCount));
    m_journal->End(m_kind, start, CellarJournal::Op::SetAllCounts);
}

void CellarTable::SetAllReferenceCounts(const quint32 *counts, size_t count) {
    if (m_journal)
        RecordAllCounts();
    // Only rows present in both the table and the array are set, so a shorter array leaves the
    // remaining rows untouched.
    for (size_t row = 0; row < m_rowData.size() && row < count; ++row)
        m_rowData[row].ReferenceCount = qint32(counts[row]);
    if (Notifying()) {
        for (int row = 0; row < RowCount(); ++row)
            emit RowChanged(row);
    }
}

void CellarTable::SetLastSort(int column, bool ascending) {
    if (column == m_lastSortColumn && ascending == m_lastSortAscending)
        return;
    if (m_journal) {
        size_t start;
        auto &words = m_journal->Begin(m_kind, start);
        // The previous column is stored plus one, so -1 for never sorted fits an unsigned word.
        words.insert(words.end(),
                     {quint32(m_lastSortColumn + 1), quint32(m_lastSortAscending ? 1 : 0)});
        m_journal->End(m_kind, start, CellarJournal::Op::SetLastSort);
    }
    m_lastSortColumn = column;
    m_lastSortAscending = ascending;
}

int CellarTable::FindListItem(const QString &key, int column) const {
    // Matching is by pool id, so a cell matches only a text stored with exactly the same content.
    const Id keyId = m_pool->Find(key);
    if (keyId == CellarStringPool::kNoId)
        return -1; // no cell of any table holds this text
    // Column 0 uses the key index and returns the first row with that key. A positive column scans
    // that column only, and a negative column scans every cell of each row.
    if (column == 0)
        return FindKeyId(keyId);
    const int rows = RowCount();
    if (column > 0) {
        if (column >= m_columnCount)
            return -1;
        for (int row = 0; row < rows; ++row) {
            if (CellId(row, column) == keyId)
                return row;
        }
        return -1;
    }
    for (int row = 0; row < rows; ++row) {
        const Id *cells = &m_cells[Offset(row)];
        if (std::find(cells, cells + m_columnCount, keyId) != cells + m_columnCount)
            return row;
    }
    return -1;
}

int CellarTable::FindKeyId(Id keyId) const {
    // The index is rebuilt lazily, on the first lookup after an invalidation.
    if (!m_keyIndexValid)
        RebuildKeyIndex();
    return m_keyIndex.value(keyId, -1);
}

QStringList CellarTable::GetListViewCaptions() const {
    QStringList captions;
    captions.reserve(RowCount());
    for (int row = 0; row < RowCount(); ++row) {
        // Rows with an empty key are skipped, so caption positions need not match row numbers.
        if (CellId(row, 0) != CellarStringPool::kEmptyId)
            captions.append(Caption(row));
    }
    return captions;
}

void CellarTable::BeginUpdate() {
    // Only the outermost call emits, so nested bulk changes produce one pair of signals.
    if (m_updateDepth++ == 0)
        emit BulkUpdateBegun();
}

void CellarTable::EndUpdate() {
    Q_ASSERT(m_updateDepth > 0);
    // An unbalanced EndUpdate asserts in debug builds and is otherwise ignored.
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        emit BulkUpdateEnded();
}

void CellarTable::InvalidateKeyIndex() const {
    m_keyIndexValid = false;
    // Clearing as well as flagging frees the map's contents until the next lookup rebuilds it.
    m_keyIndex.clear();
}

void CellarTable::RebuildKeyIndex() const {
    m_keyIndex.clear();
    m_keyIndex.reserve(RowCount());
    // Walk backwards so that the first row of each key is the one that stays.
    for (int row = RowCount() - 1; row >= 0; --row)
        m_keyIndex.insert(CellId(row, 0), row);
    m_keyIndexValid = true;
}

void CellarTable::NoteAppendedKey(Id key, int row) {
    // Only a valid index is touched; an invalid one is rebuilt from all rows at the next lookup
    // anyway.
    if (m_keyIndexValid && !m_keyIndex.contains(key))
        m_keyIndex.insert(key, row);
}

// Free-function forms of the table's member lookups.
int FindListItem(const CellarTable &table, const QString &key, int column) {
    return table.FindListItem(key, column);
}

QStringList GetListViewCaptions(const CellarTable &table) {
    return table.GetListViewCaptions();
}
