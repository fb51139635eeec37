#include "TableRowFilter.h"

#include "CellarTable.h"
#include "WineRowColour.h"

#include <algorithm>

TableRowFilter::TableRowFilter(const CellarTable &table)
    : m_table(table), m_foldTable(FoldTable(m_options)) {}

void TableRowFilter::SetText(const QString &text) {
    const QString folded = FoldForFind(text, m_options);
    m_text = text;
    if (folded == m_foldedText)
        return;
    // A text that extends the one before can only match rows and texts that matched it.
    const bool narrowing = IsActive() && folded.contains(m_foldedText) &&
                           m_textStates.size() <= size_t(m_table.Pool().Size());
    m_foldedText = folded;
    if (!IsActive()) {
        m_rows.clear();
        return;
    }
    if (!narrowing) {
        Recompute();
        return;
    }
    for (TextState &state : m_textStates) {
        if (state == kContains)
            state = kUnknown;
    }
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
    Recompute();
}

void TableRowFilter::SetCondition(RowCondition condition) {
    m_condition = std::move(condition);
    Recompute();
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
    return (!m_condition || m_condition(m_table, tableRow)) && RowMatchesText(tableRow);
}

void TableRowFilter::Recompute() {
    m_rows.clear();
    // Texts may have left the pool and their ids been given to others: test every text anew.
    m_textStates.assign(size_t(m_table.Pool().Size()), kUnknown);
    if (!IsActive())
        return;
    for (int row = 0; row < m_table.RowCount(); ++row) {
        if (Passes(row))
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

bool TableRowFilter::CellMatches(CellarStringPool::Id id) {
    if (id >= m_textStates.size())
        m_textStates.resize(size_t(m_table.Pool().Size()), kUnknown); // texts added since
    TextState &state = m_textStates[id];
    if (state == kUnknown)
        state =
            FoldedContains(m_table.Pool().Text(id), m_foldedText, m_foldTable) ? kContains : kLacks;
    return state == kContains;
}

bool TableRowFilter::RowMatchesText(int row) {
    if (m_foldedText.isEmpty())
        return true;
    for (int column = 0; column < m_table.ColumnCount(); ++column) {
        if (CellMatches(m_table.CellId(row, column)))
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
