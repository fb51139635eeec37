#pragma once

#include "CellarColumn.h"
#include "CellarStringPool.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class CellarJournal;

// The data object of a Producers or Appellations row: how many wine rows name it.
struct TProducerData {
    qint32 ReferenceCount = 0;
};
using TAppellationData = TProducerData;

// One of the three tables: fixed columns and an ordered list of rows. Row order is display
// order, document order and export order; sorting reorders the rows themselves.
//
// Cells are kept as ids into a string pool shared by the tables of one cellar, so that the many
// repeated texts are stored once. Lookups by key use an index from key to first row which is
// kept on append and rebuilt lazily after anything that reorders, renames or removes rows, so
// the first-match-in-row-order rule holds without scanning.
//
// Views follow the table through its signals. Between BeginUpdate() and the matching
// EndUpdate() no fine-grained signal is sent; the outermost pair sends BulkUpdateBegun() and
// BulkUpdateEnded() instead, and a view resets once.
class CellarTable : public QObject {
    Q_OBJECT
public:
    using Id = CellarStringPool::Id;

    CellarTable(CellarTableKind kind, std::shared_ptr<CellarStringPool> pool,
                QObject *parent = nullptr);

    CellarTableKind Kind() const { return m_kind; }
    const QList<CellarColumn> &Columns() const { return *m_columns; }
    int ColumnCount() const { return m_columnCount; }
    // Producers and Appellations rows carry a reference count; wine rows do not.
    bool HasReferenceCounts() const { return m_kind != CellarTableKind::Wines; }

    int RowCount() const { return int(m_rowData.size()); }
    bool IsEmpty() const { return m_rowData.empty(); }

    const QString &Cell(int row, int column) const { return m_pool->Text(CellId(row, column)); }
    Id CellId(int row, int column) const { return m_cells[Offset(row) + size_t(column)]; }
    const QString &Caption(int row) const { return Cell(row, 0); }
    QStringList RowCells(int row) const;

    void SetCell(int row, int column, const QString &text);
    void SetRowCells(int row, const QStringList &cells);
    // The same with ids of this table's pool.
    void SetCellId(int row, int column, Id id);
    void SetRowIds(int row, const Id *ids);

    // Appends a row; missing cells are empty, surplus cells are dropped. Returns its index.
    int AppendRow(const QStringList &cells, qint32 referenceCount = 0);
    // Fast path for loaders: exactly ColumnCount() ids from this table's pool.
    int AppendRowIds(const Id *ids, qint32 referenceCount = 0);
    void Reserve(int rows);

    void RemoveRow(int row);
    // Removes the given rows (any order, duplicates allowed) in one pass.
    void RemoveRows(QList<int> rows);
    void Clear();
    // Puts count rows back so that they stand at the given positions (ascending) afterwards:
    // ids row by row, then their reference counts.
    void InsertRowsAt(size_t count, const quint32 *positions, const Id *ids, const quint32 *counts);

    // order[i] is the current index of the row that is to stand at i (a permutation).
    void Reorder(const QList<int> &order);

    qint32 ReferenceCount(int row) const { return m_rowData[size_t(row)].ReferenceCount; }
    void SetReferenceCount(int row, qint32 count);
    void AddReference(int row, qint32 delta = 1);
    void ResetReferenceCounts();
    // Sets every row's count, in row order; a table without counts ignores them.
    void SetAllReferenceCounts(const quint32 *counts, size_t count);

    // First row in row order whose cell matches the key exactly (see FindListItem), or -1.
    int FindListItem(const QString &key, int column = 0) const;
    // First row whose key cell holds the pool id, or -1.
    int FindKeyId(Id keyId) const;
    // Captions of every row whose caption is not empty, in row order.
    QStringList GetListViewCaptions() const;

    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return m_updateDepth > 0; }

    // Set whenever rows are added, changed, removed or cleared; its owner clears it.
    bool RowsChangedMark() const { return m_rowsChangedMark; }
    void SetRowsChangedMark(bool mark) { m_rowsChangedMark = mark; }

    CellarStringPool &Pool() const { return *m_pool; }

    // The last sort of the table's rows (column -1: never sorted), repeated by SortAsIs.
    int LastSortColumn() const { return m_lastSortColumn; }
    bool LastSortAscending() const { return m_lastSortAscending; }
    void SetLastSort(int column, bool ascending);

    // While a journal is attached, every change is written to it as the change that reverses
    // it (see CellarJournal); null detaches.
    void SetJournal(CellarJournal *journal) { m_journal = journal; }

signals:
    void BulkUpdateBegun();
    void BulkUpdateEnded();
    void RowsAboutToBeInserted(int first, int last);
    void RowsInserted(int first, int last);
    void RowsAboutToBeRemoved(int first, int last);
    void RowsRemoved(int first, int last);
    void AboutToBeCleared();
    void Cleared();
    // newIndexOfOld[r] is where the row that stood at r stands now.
    void AboutToBeReordered();
    void Reordered(const QList<int> &newIndexOfOld);
    void RowChanged(int row);

private:
    size_t Offset(int row) const { return size_t(row) * size_t(m_columnCount); }
    bool Notifying() const { return m_updateDepth == 0; }
    void InvalidateKeyIndex() const;
    void RebuildKeyIndex() const;
    void NoteAppendedKey(Id key, int row);
    void RecordRemoval(const QList<int> &rows); // rows ascending
    void RecordReorder(const QList<int> &order);
    void RecordAllCounts();

    CellarTableKind m_kind;
    const QList<CellarColumn> *m_columns;
    int m_columnCount;
    std::shared_ptr<CellarStringPool> m_pool;
    std::vector<Id> m_cells;
    std::vector<TProducerData> m_rowData;
    mutable QHash<Id, int> m_keyIndex;
    mutable bool m_keyIndexValid = true;
    int m_updateDepth = 0;
    bool m_rowsChangedMark = false;
    int m_lastSortColumn = -1;
    bool m_lastSortAscending = true;
    CellarJournal *m_journal = nullptr;
};

// The lookup shared by every part of the program. Column 0 compares the caption, column n > 0
// the cell of column n, column < 0 any cell. Exact, case-sensitive; -1 when nothing matches.
int FindListItem(const CellarTable &table, const QString &key, int column = 0);
QStringList GetListViewCaptions(const CellarTable &table);
