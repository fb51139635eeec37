#pragma once

#include "CellarColumn.h"

#include <QtGlobal>

#include <array>
#include <vector>

class Cellar;
class CellarTable;

// What it takes to undo a series of changes to the three tables: every change a table makes
// while a journal is attached is written here as the change that reverses it (the old cells of a
// modified row, the removed rows with their counts, the permutation that puts a sort back, the
// old reference counts). Applying the journal reverses the changes, newest first, and gives the
// journal that redoes them.
//
// Entries are packed into one array of words per table, so that even an import of a hundred
// thousand wines costs a few words a row, and removed rows are kept once, as ids into the
// cellar's string pool (texts are never taken out of the pool while a journal may name them).
class CellarJournal {
public:
    bool IsEmpty() const;
    // Words held, for the caller's own limits.
    size_t Size() const;

    // Reverses the recorded changes in the cellar and returns the journal of that reversal. The
    // cellar must be as the changes left it; a journal attached to it stays attached and records
    // nothing of the reversal.
    CellarJournal ApplyTo(Cellar &cellar) const;

private:
    friend class CellarTable;

    enum class Op : quint32 {
        RemoveLastRows = 1, // count
        RemoveRowsAt,       // count, positions
        InsertRowsAt,       // count, positions, ids row by row, counts
        SetCell,            // row, column, id
        SetRowCells,        // row, ids
        SetCount,           // row, count
        SetAllCounts,       // counts
        Reorder,            // runs of (first, length, offset)
        SetLastSort,        // column + 1, ascending
    };

    using Words = std::vector<quint32>;
    // Each entry is its payload followed by its payload's length and its op, so that the words
    // can be read from the end. A table writes its payload into Begin()'s words, then calls End().
    Words &Begin(CellarTableKind kind, size_t &start) {
        Words &words = m_words[size_t(kind)];
        start = words.size();
        return words;
    }
    void End(CellarTableKind kind, size_t start, Op op) {
        Words &words = m_words[size_t(kind)];
        words.push_back(quint32(words.size() - start));
        words.push_back(quint32(op));
    }
    // One more appended row to take away; consecutive appends share one entry.
    void NoteAppendedRow(CellarTableKind kind);
    static void ApplyEntry(CellarTable &table, Op op, const quint32 *payload, size_t length);

    std::array<Words, 3> m_words;
};
