/*
 * Sorts a table on one column by ranking each distinct pool id of that column once, then placing
 * the rows with a stable counting sort by rank, and hands the resulting permutation to the table's
 * Reorder. Ranking compares classified values and collator sort keys, or uses the owner's custom
 * comparison when one is set. Either way it goes through a merge sort that stays in bounds
 * whatever the comparison returns. The multi-column helpers sort ascending on each listed column
 * in turn. SortOpenedCellar wraps the three tables' sorts and a rebuild of reference counts in one
 * bulk update of the cellar.
 */
#include "CellarSorter.h"

#include "Cellar.h"
#include "CellarTable.h"

#include <QCollatorSortKey>

#include <optional>
#include <vector>

namespace {

// A bottom-up merge sort that only ever compares elements inside the range, so a comparison
// that is not a strict weak order (an owner's custom comparison) can give an odd order but
// never reads out of bounds. Stable: on a tie the left element is taken first.
template <typename Less> void SafeStableSort(std::vector<int> &items, Less less) {
    const size_t count = items.size();
    std::vector<int> buffer(count);
    // Each pass merges neighbouring runs of the current width into buffer and swaps. For 5 items
    // the widths are 1, 2 and 4, and the last pass merges 0..3 with 4; a lone trailing run is
    // copied unchanged.
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t left = 0; left < count; left += 2 * width) {
            const size_t middle = std::min(left + width, count);
            const size_t right = std::min(left + 2 * width, count);
            size_t i = left, j = middle, out = left;
            while (i < middle && j < right)
                buffer[out++] = less(items[j], items[i]) ? items[j++] : items[i++];
            while (i < middle)
                buffer[out++] = items[i++];
            while (j < right)
                buffer[out++] = items[j++];
        }
        items.swap(buffer);
    }
}

} // namespace

CellarSorter::CellarSorter() {
    SetCollator(DefaultCellCollator());
}

void CellarSorter::SetCollator(const QCollator &collator) {
    m_collator = collator;
    // Case is ignored whatever collator is passed in.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

int CellarSorter::Compare(int column, const QString &a, const QString &b) const {
    if (m_customSort) {
        bool handled = false;
        const int result = m_customSort(column, a, b, handled);
        if (handled)
            return result < 0 ? -1 : result > 0 ? 1 : 0;
    }
    return CompareCells(a, b, m_settings, m_collator);
}

void CellarSorter::Sort(CellarTable &table, int column, bool ascending) const {
    if (column < 0 || column >= table.ColumnCount())
        return;
    // The sort is remembered before the row-count check, so even a table of 0 or 1 rows keeps it
    // for SortAsIs.
    table.SetLastSort(column, ascending);
    const int rows = table.RowCount();
    if (rows < 2)
        return;

    // Rank every distinct text of the column once; the rows then sort by an integer.
    CellarStringPool &pool = table.Pool();
    // Maps a pool id to its slot in distinct, or -1 until first seen. It is sized to the whole
    // pool because a cell may hold any id.
    std::vector<int> slotOfId(size_t(pool.Size()), -1);
    std::vector<int> distinct; // pool ids
    for (int row = 0; row < rows; ++row) {
        const auto id = table.CellId(row, column);
        if (slotOfId[id] < 0) {
            slotOfId[id] = int(distinct.size());
            distinct.push_back(int(id));
        }
    }
    std::vector<CellSortValue> values(distinct.size());
    std::vector<std::optional<QCollatorSortKey>> keys(distinct.size());
    for (size_t slot = 0; slot < distinct.size(); ++slot) {
        const QString &text = pool.Text(CellarStringPool::Id(distinct[slot]));
        values[slot] = ClassifyCell(text, m_settings);
        // Collator keys are built once per distinct text, and only without a custom sort, which
        // compares the raw texts instead.
        if (values[slot].kind == CellSortValue::Text && !m_customSort)
            keys[slot] = m_collator.sortKey(text);
    }
    const auto compareSlots = [&](int a, int b) -> int {
        if (m_customSort)
            return Compare(column, pool.Text(CellarStringPool::Id(distinct[size_t(a)])),
                           pool.Text(CellarStringPool::Id(distinct[size_t(b)])));
        const CellSortValue &left = values[size_t(a)];
        const CellSortValue &right = values[size_t(b)];
        // Values of different kinds order by their kind alone, never by their content.
        if (left.kind != right.kind)
            return left.kind < right.kind ? -1 : 1;
        if (left.kind == CellSortValue::Text) {
            const int order = keys[size_t(a)]->compare(*keys[size_t(b)]);
            return order < 0 ? -1 : order > 0 ? 1 : 0;
        }
        return left.value < right.value ? -1 : left.value > right.value ? 1 : 0;
    };
    std::vector<int> sortedSlots(distinct.size());
    for (size_t slot = 0; slot < sortedSlots.size(); ++slot)
        sortedSlots[slot] = int(slot);
    SafeStableSort(sortedSlots, [&](int a, int b) { return compareSlots(a, b) < 0; });
    std::vector<int> rankOfSlot(sortedSlots.size());
    int rank = 0;
    for (size_t i = 0; i < sortedSlots.size(); ++i) {
        // Neighbours that compare equal share a rank, so "Wine", "wine", "Zinfandel" under the
        // case-insensitive collator get ranks 0, 0, 1 and rankCount is 2.
        if (i > 0 && compareSlots(sortedSlots[i - 1], sortedSlots[i]) != 0)
            ++rank;
        rankOfSlot[size_t(sortedSlots[i])] = rank;
    }
    const int rankCount = rank + 1;

    // Stable counting sort of the rows by rank; a descending sort reverses the ranks only,
    // so rows that compare equal keep their order either way.
    std::vector<int> start(size_t(rankCount) + 1, 0);
    std::vector<int> rowRank(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        int r = rankOfSlot[size_t(slotOfId[table.CellId(row, column)])];
        // A descending sort flips ranks only: with 3 ranks, rank 0 becomes 2 and rank 2 becomes 0.
        if (!ascending)
            r = rankCount - 1 - r;
        rowRank[size_t(row)] = r;
        // start[r + 1] counts the rows of rank r. The prefix sum below then makes start[r] the
        // first position for rank r.
        ++start[size_t(r) + 1];
    }
    for (int r = 0; r < rankCount; ++r)
        start[size_t(r) + 1] += start[size_t(r)];
    QList<int> order(rows);
    for (int row = 0; row < rows; ++row)
        order[start[size_t(rowRank[size_t(row)])]++] = row;
    table.Reorder(order);
}

void CellarSorter::SortAsIs(CellarTable &table) const {
    // A table that was never sorted has column -1 and is left as it is.
    if (table.LastSortColumn() >= 0)
        Sort(table, table.LastSortColumn(), table.LastSortAscending());
}

void CellarSorter::SortOnColumns(CellarTable &table, const QList<int> &columns) const {
    // Each sort is stable, so the last column listed becomes the primary key and earlier columns
    // break its ties.
    for (const int column : columns)
        Sort(table, column, true);
}

void SortWines(const CellarSorter &sorter, CellarTable &wines) {
    // Column 6 ends as the primary key and column 0 as the final tiebreaker.
    sorter.SortOnColumns(wines, {0, 1, 2, 3, 4, 5, 6});
}

void SortProducers(const CellarSorter &sorter, CellarTable &producers) {
    sorter.SortOnColumns(producers, {0, 1, 2});
}

void SortAppellations(const CellarSorter &sorter, CellarTable &appellations) {
    sorter.SortOnColumns(appellations, {0, 1, 2});
}

void SortOpenedCellar(const CellarSorter &sorter, Cellar &cellar) {
    // The cellar's Begin/EndUpdate must pair around the three sorts and the rebuild so the views
    // see one update.
    cellar.BeginUpdate();
    SortWines(sorter, cellar.Wines());
    SortProducers(sorter, cellar.Producers());
    SortAppellations(sorter, cellar.Appellations());
    cellar.RebuildReferenceCounts();
    cellar.EndUpdate();
}
