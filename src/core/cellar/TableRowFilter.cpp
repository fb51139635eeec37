#include "TableRowFilter.h"

#include "CellarTable.h"
#include "WineRowColour.h"

#include <algorithm>
#include <bit>

namespace {

// The tables have at most 19 columns; a table with more would look at all of them.
constexpr int kColumnBits = 32;

quint32 ColumnBit(int column) {
    return column < kColumnBits ? quint32(1) << column : 0;
}

} // namespace

TableRowFilter::TableRowFilter(const CellarTable &table)
    : m_table(table), m_foldTable(FoldTable(m_options)) {
    RebuildTextColumns();
}

void TableRowFilter::SetText(const QString &text) {
    const QString folded = FoldForFind(text, m_options);
    m_text = text;
    if (folded == m_foldedText)
        return;
    // A text that extends the one before can only match rows and texts that matched it.
    const bool narrowing = IsActive() && folded.contains(m_foldedText);
    m_foldedText = folded;
    if (!IsActive()) {
        m_rows.clear();
        return;
    }
    if (!narrowing) {
        Refilter();
        return;
    }
    CoverPool();
    for (TextState &state : m_textStates) {
        if (state == kContains)
            state = kUnknown;
    }
    FindMatchingColumns();
    const std::vector<int> candidates = std::move(m_rows);
    m_rows.clear();
    for (const int row : candidates) {
        if (RowMatchesText(row))
            m_rows.push_back(row);
    }
}

void TableRowFilter::SetOptions(const FindOptions &options) {
    if (options.caseSensitive == m_options.caseSensitive &&
        options.ignoreAccentedChars == m_options.ignoreAccentedChars)
        return;
    m_options = options;
    m_foldTable = FoldTable(options);
    m_foldedText = FoldForFind(m_text, options);
    if (IsActive())
        Refilter();
}

void TableRowFilter::SetCondition(RowCondition condition) {
    m_condition = std::move(condition);
    if (IsActive())
        Refilter();
    else
        m_rows.clear();
}

int TableRowFilter::ShownCount() const {
    return IsActive() ? int(m_rows.size()) : m_table.RowCount();
}

int TableRowFilter::PositionOf(int tableRow) const {
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), tableRow);
    return it != m_rows.end() && *it == tableRow ? int(it - m_rows.begin()) : -1;
}

int TableRowFilter::InsertionPoint(int tableRow) const {
    return int(std::lower_bound(m_rows.begin(), m_rows.end(), tableRow) - m_rows.begin());
}

bool TableRowFilter::Passes(int tableRow) {
    NoteRowTexts(tableRow);
    CoverPool();
    if (m_condition && !m_condition(m_table, tableRow))
        return false;
    if (m_foldedText.isEmpty())
        return true;
    // A new text may hold the filter text in a column where none did: look at every column
    // (the next pass counts that column in, having noted the row's texts above).
    for (int column = 0; column < m_table.ColumnCount(); ++column) {
        if (CellMatches(m_table.CellId(tableRow, column)))
            return true;
    }
    return false;
}

void TableRowFilter::Recompute() {
    // The texts' ids may have been given to other texts: learn the table's texts anew.
    RebuildTextColumns();
    if (IsActive())
        Refilter();
    else
        m_rows.clear();
}

void TableRowFilter::Refilter() {
    if (m_textColumns.size() > size_t(m_table.Pool().Size()))
        RebuildTextColumns(); // the pool was emptied without a word to this filter
    m_textStates.assign(size_t(m_table.Pool().Size()), kUnknown);
    FindMatchingColumns();
    m_rows.clear();
    for (int row = 0; row < m_table.RowCount(); ++row) {
        if ((!m_condition || m_condition(m_table, row)) && RowMatchesText(row))
            m_rows.push_back(row);
    }
}

void TableRowFilter::RowsRemoved(int first, int last) {
    const auto from = std::lower_bound(m_rows.begin(), m_rows.end(), first);
    const auto to = std::lower_bound(from, m_rows.end(), last + 1);
    const int removed = last - first + 1;
    std::for_each(to, m_rows.end(), [removed](int &row) { row -= removed; });
    m_rows.erase(from, to);
}

void TableRowFilter::Reordered(const QList<int> &newIndexOfOld) {
    for (int &row : m_rows)
        row = newIndexOfOld.value(row, row);
    std::sort(m_rows.begin(), m_rows.end());
}

void TableRowFilter::RebuildTextColumns() {
    m_textColumns.assign(size_t(m_table.Pool().Size()), 0);
    for (int row = 0; row < m_table.RowCount(); ++row) {
        for (int column = 0; column < m_table.ColumnCount(); ++column)
            m_textColumns[m_table.CellId(row, column)] |= ColumnBit(column);
    }
}

void TableRowFilter::NoteRowTexts(int row) {
    if (m_textColumns.size() < size_t(m_table.Pool().Size()))
        m_textColumns.resize(size_t(m_table.Pool().Size()), 0);
    for (int column = 0; column < m_table.ColumnCount(); ++column)
        m_textColumns[m_table.CellId(row, column)] |= ColumnBit(column);
}

void TableRowFilter::CoverPool() {
    // Texts added to the pool since the last pass are still to be tested.
    if (m_textStates.size() < size_t(m_table.Pool().Size()))
        m_textStates.resize(size_t(m_table.Pool().Size()), kUnknown);
}

void TableRowFilter::FindMatchingColumns() {
    const int columns = m_table.ColumnCount();
    if (m_foldedText.isEmpty() || columns > kColumnBits) {
        m_matchingColumns = columns >= kColumnBits ? ~quint32(0) : ColumnBit(columns) - 1;
        return;
    }
    m_matchingColumns = 0;
    for (size_t id = 0; id < m_textColumns.size(); ++id) {
        const quint32 standsIn = m_textColumns[id];
        // A text whose columns are all known to match already need not be read here.
        if ((standsIn & ~m_matchingColumns) != 0 && CellMatches(CellarStringPool::Id(id)))
            m_matchingColumns |= standsIn;
    }
}

bool TableRowFilter::TestText(CellarStringPool::Id id) {
    const bool contains = FoldedContains(m_table.Pool().Text(id), m_foldedText, m_foldTable);
    m_textStates[id] = contains ? kContains : kLacks;
    return contains;
}

bool TableRowFilter::RowMatchesText(int row) {
    if (m_foldedText.isEmpty())
        return true;
    for (quint32 columns = m_matchingColumns; columns != 0; columns &= columns - 1) {
        if (CellMatches(m_table.CellId(row, std::countr_zero(columns))))
            return true;
    }
    return false;
}

TableRowFilter::RowCondition ReadyToDrinkCondition(int currentYear) {
    return [currentYear](const CellarTable &wines, int row) {
        return IsReadyToDrink(wines.Cell(row, WineColumn::Quantity),
                              wines.Cell(row, WineColumn::DrinkBy), currentYear);
    };
}
