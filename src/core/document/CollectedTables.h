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
class CollectedTables {
public:
    void AddRow(CellarTableKind kind, const TextId *ids, int columnCount) {
        Rows &rows = m_tables[size_t(kind)];
        rows.ids.insert(rows.ids.end(), ids, ids + columnCount);
        ++rows.count;
    }

    // Clears the cellar and fills it with the rows inside one bulk update, then rebuilds the
    // reference counts and sets the appellations-changed mark. texts gives each id's text and is
    // emptied on the way, as are the rows.
    void MoveInto(Cellar &cellar, std::vector<QString> &texts);

private:
    struct Rows {
        std::vector<TextId> ids;
        int count = 0;
    };
    std::array<Rows, 3> m_tables;
};
