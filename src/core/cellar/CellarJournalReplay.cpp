/*
 * Undoes a journal by replaying its entries through the tables' own editing methods while a fresh
 * journal is attached, so each replayed change records its own reversal and the returned journal
 * can redo what was undone. Each table's words are read backwards, one entry at a time, using the
 * trailing length and op words that every entry ends with. The tables are replayed in a fixed
 * order: wines, then producers, then appellations. The journal attached beforehand is set aside
 * for the replay and put back afterwards, and the whole replay runs inside one bulk update of the
 * cellar.
 */
#include "CellarJournal.h"

#include "Cellar.h"

#include <numeric>

// Applying a journal: the tables make the recorded reversals, and record in turn what undoes them.

CellarJournal CellarJournal::ApplyTo(Cellar &cellar) const {
    CellarJournal reversal;
    CellarJournal *attached = cellar.Journal();
    cellar.BeginUpdate();
    cellar.SetJournal(&reversal);
    for (const CellarTableKind kind :
         {CellarTableKind::Wines, CellarTableKind::Producers, CellarTableKind::Appellations}) {
        const Words &words = m_words[size_t(kind)];
        CellarTable &table = cellar.Table(kind);
        size_t end = words.size();
        // An entry ends in its length and op, so start = end - 2 - length: a SetCell entry with 3
        // payload words ending at 12 starts at 7.
        while (end >= 2) {
            const Op op = Op(words[end - 1]);
            const size_t length = words[end - 2];
            const size_t start = end - 2 - length;
            ApplyEntry(table, op, words.data() + start, length);
            end = start;
        }
    }
    cellar.SetJournal(attached);
    cellar.EndUpdate();
    return reversal;
}

void CellarJournal::ApplyEntry(CellarTable &table, Op op, const quint32 *payload, size_t length) {
    const int columns = table.ColumnCount();
    switch (op) {
    case Op::RemoveLastRows: {
        const int count = int(payload[0]);
        QList<int> rows;
        rows.reserve(count);
        // The bound is read before RemoveRows runs, so with 10 rows and count 3 the list is 7, 8,
        // 9.
        for (int row = table.RowCount() - count; row < table.RowCount(); ++row)
            rows.append(row);
        table.RemoveRows(rows);
        break;
    }
    case Op::RemoveRowsAt: {
        const int count = int(payload[0]);
        QList<int> rows(payload + 1, payload + 1 + count);
        table.RemoveRows(rows);
        break;
    }
    case Op::InsertRowsAt: {
        const size_t count = payload[0];
        const quint32 *positions = payload + 1;
        const quint32 *ids = positions + count;
        // The payload is the count, then count positions, then count rows of column ids, then
        // count reference counts: with 2 rows of 7 columns the counts start at 1 + 2 + 14 = 17.
        const quint32 *counts = ids + count * size_t(columns);
        table.InsertRowsAt(count, positions, ids, counts);
        break;
    }
    case Op::SetCell:
        table.SetCellId(int(payload[0]), int(payload[1]), payload[2]);
        break;
    case Op::SetRowCells:
        table.SetRowIds(int(payload[0]), payload + 1);
        break;
    case Op::SetCount:
        table.SetReferenceCount(int(payload[0]), qint32(payload[1]));
        break;
    case Op::SetAllCounts:
        table.SetAllReferenceCounts(payload, length);
        break;
    case Op::Reorder: {
        // Position i takes the row now at i + offset, which undoes the inverse that RecordReorder
        // stored. Negative offsets travel as unsigned words and are read back through qint32.
        QList<int> order(table.RowCount());
        std::iota(order.begin(), order.end(), 0); // rows outside every run stay
        for (size_t at = 0; at + 3 <= length; at += 3) {
            const int first = int(payload[at]);
            const int runLength = int(payload[at + 1]);
            const int offset = int(qint32(payload[at + 2]));
            for (int i = first; i < first + runLength; ++i)
                order[i] = i + offset;
        }
        table.Reorder(order);
        break;
    }
    case Op::SetLastSort:
        // The column was stored plus one so that -1, never sorted, fits an unsigned word.
        table.SetLastSort(int(payload[0]) - 1, payload[1] != 0);
        break;
    }
}
