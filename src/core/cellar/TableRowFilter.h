#pragma once

#include "CellarFind.h"
#include "CellarStringPool.h"

#include <QString>

#include <functional>
#include <vector>

class CellarTable;

// The rows of a table that a quick filter lets through: rows with a cell that contains the
// filter text, folded as Find folds it, and that meet an optional condition (the ready-to-drink
// wines). The rows shown are kept in table order, so the filter never changes the order the user
// sorted.
//
// Built to follow typing on a large table: a text is tested once per distinct cell text, not
// once per cell (cells are ids into the cellar's string pool), characters are folded through a
// table while they are read, only the columns where some text holds the filter text are looked
// at in the rows, and a text that extends the previous one only re-tests the rows shown and the
// texts that matched before. The owner forwards the table's changes while the filter is active,
// so that an edit costs one row, not a new pass; while it is inactive, it is told of the rows
// added or changed and of resets, so that the first letter typed needs no preparation.
class TableRowFilter {
public:
    using RowCondition = std::function<bool(const CellarTable &table, int row)>;

    explicit TableRowFilter(const CellarTable &table);

    const CellarTable &Table() const { return m_table; }
    const QString &Text() const { return m_text; }
    bool HasCondition() const { return bool(m_condition); }
    // Inactive: no text and no condition; every row is shown and Rows() is not kept.
    bool IsActive() const { return !m_foldedText.isEmpty() || m_condition; }

    void SetText(const QString &text);
    void SetOptions(const FindOptions &options);
    void SetCondition(RowCondition condition);

    // The table rows shown, ascending.
    const std::vector<int> &Rows() const { return m_rows; }
    int ShownCount() const;
    // Where a table row stands among the rows shown, or -1.
    int PositionOf(int tableRow) const;
    // Where a table row would stand among the rows shown.
    int InsertionPoint(int tableRow) const;
    // Whether a row that was added or changed passes the text and the condition.
    bool Passes(int tableRow);
    // A row was added or changed while the filter is inactive.
    void NoteRowTexts(int tableRow);

    // After the table was cleared, reloaded or bulk-changed: learns its texts anew and, when
    // active, tests every row again.
    void Recompute();
    // The table's changes, forwarded while the filter is active.
    void InsertShown(int position, int tableRow) {
        m_rows.insert(m_rows.begin() + position, tableRow);
    }
    void EraseShown(int position) { m_rows.erase(m_rows.begin() + position); }
    // The table rows first..last were removed: those shown go, the later ones move up.
    void RowsRemoved(int first, int last);
    // newIndexOfOld[r] is where the table row that stood at r stands now.
    void Reordered(const QList<int> &newIndexOfOld);

private:
    enum TextState : quint8 { kUnknown, kContains, kLacks };

    // Whether the text of the pool id holds the filter text; the states cover the whole pool.
    bool CellMatches(CellarStringPool::Id id) {
        const TextState state = m_textStates[id];
        return state == kUnknown ? TestText(id) : state == kContains;
    }
    bool TestText(CellarStringPool::Id id);
    // Whether a cell of the columns that may match holds the text.
    bool RowMatchesText(int row);
    // Every row again, with what is known of the table's texts.
    void Refilter();
    void RebuildTextColumns();
    void CoverPool();
    void FindMatchingColumns();

    const CellarTable &m_table;
    FindOptions m_options;
    const char16_t *m_foldTable;
    QString m_text;
    QString m_foldedText;
    RowCondition m_condition;
    std::vector<int> m_rows;
    // What each text of the string pool (by id) was found to hold for the current text.
    std::vector<TextState> m_textStates;
    // By pool id, the columns (one bit each) in which the text stands or stood in this table;
    // rebuilt when the table is reset and kept up to date between resets.
    std::vector<quint32> m_textColumns;
    // The columns where some text holds the filter text: the only ones a row can match in.
    quint32 m_matchingColumns = 0;
};

// The wines that should be drunk now: bottles left and a Drink By year that has come.
TableRowFilter::RowCondition ReadyToDrinkCondition(int currentYear);
