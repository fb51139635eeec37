/*
 * Replays the word stream gathered while parsing into the cellar: the texts are interned first,
 * then each row is rebuilt from its header and cell words.
 */
#include "CollectedTables.h"

#include "cellar/Cellar.h"

void CollectedTables::MoveInto(Cellar &cellar, std::vector<QString> &texts) {
    cellar.BeginUpdate();
    cellar.Clear();
    CellarStringPool &pool = cellar.Wines().Pool();
    pool.Reserve(qsizetype(texts.size()));
    std::vector<CellarStringPool::Id> poolIds(texts.size(), CellarStringPool::kEmptyId);
    // Text id 0 is never interned and stays the pool's empty id; every other id gets its pool id.
    for (size_t id = 1; id < texts.size(); ++id)
        poolIds[id] = pool.Intern(texts[id]);
    texts = std::vector<QString>();

    std::array<CellarTable *, 3> tables = {&cellar.Wines(), &cellar.Producers(),
                                           &cellar.Appellations()};
    for (size_t kind = 0; kind < tables.size(); ++kind)
        tables[kind]->Reserve(int(m_counts[kind]));
    std::vector<CellarStringPool::Id> rowIds;
    constexpr quint32 kIdMask = (quint32(1) << kColumnShift) - 1;
    for (size_t at = 0; at < m_words.size();) {
        const quint32 header = m_words[at++];
        // The header's top two bits select the table, and its low 30 bits count the cell words
        // that follow.
        CellarTable &table = *tables[header >> 30];
        const quint32 cells = header & 0x3FFFFFFFu;
        rowIds.assign(size_t(table.ColumnCount()), CellarStringPool::kEmptyId);
        for (quint32 cell = 0; cell < cells; ++cell, ++at) {
            const quint32 word = m_words[at];
            // Column 3 with text id 5 is stored as (3 << 27) | 5; columns without a word stay
            // empty from the assign above.
            rowIds[word >> kColumnShift] = poolIds[word & kIdMask];
        }
        table.AppendRowIds(rowIds.data(), 0);
    }
    m_words = std::vector<quint32>();
    m_counts = {};
    cellar.RebuildReferenceCounts();
    cellar.SetAppellationsChanged(true);
    cellar.EndUpdate();
}
