#pragma once

#include "TextCollector.h"
#include "cellar/CellarColumn.h"

#include <QString>

#include <array>
#include <vector>

class Cellar;

// The rows of the three tables as text ids, gathered while a document is parsed. The cellar is
// touched only when all of the document was read, so that a bad file never costs the user the
// cellar that was open.
//
// Rows are kept as one stream of 32-bit words in document order: a header word (table and
// number of cells that hold a text) followed by one word per such cell (column and text id), so
// that an empty row costs one word however many columns its table has.
class CollectedTables {
public:
    // Text ids must fit below the column bits.
    static constexpr int kColumnShift = 27;
    static constexpr TextId kMaxTextId = (TextId(1) << kColumnShift) - 1;

    void BeginRow(CellarTableKind kind) {
        m_header = m_words.size();
        m_words.push_back(quint32(kind) << 30);
        ++m_counts[size_t(kind)];
    }
    // Only cells that hold a text; each column at most once per row.
    void AddCell(int column, TextId id) {
        m_words.push_back((quint32(column) << kColumnShift) | id);
        ++m_words[m_header];
    }

    qint64 RowCount(CellarTableKind kind) const { return m_counts[size_t(kind)]; }
    // Bytes held, as the reader's memory bound counts them.
    qint64 Bytes() const { return qint64(m_words.capacity() * sizeof(quint32)); }

    // Clears the cellar and fills it with the rows inside one bulk update, then rebuilds the
    // reference counts and sets the appellations-changed mark. texts gives each id's text and is
    // emptied on the way, as are the rows.
    void MoveInto(Cellar &cellar, std::vector<QString> &texts);

private:
    std::vector<quint32> m_words;
    size_t m_header = 0;
    std::array<qint64, 3> m_counts{};
};
