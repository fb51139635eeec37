#include "CollectedTables.h"

#include "cellar/Cellar.h"

void CollectedTables::MoveInto(Cellar &cellar, std::vector<QString> &texts) {
    cellar.BeginUpdate();
    cellar.Clear();
    CellarStringPool &pool = cellar.Wines().Pool();
    pool.Reserve(qsizetype(texts.size()));
    std::vector<CellarStringPool::Id> poolIds(texts.size(), CellarStringPool::kEmptyId);
    for (size_t id = 1; id < texts.size(); ++id)
        poolIds[id] = pool.Intern(texts[id]);
    texts = std::vector<QString>();
    std::vector<CellarStringPool::Id> rowIds;
    for (const CellarTableKind kind :
         {CellarTableKind::Wines, CellarTableKind::Producers, CellarTableKind::Appellations}) {
        CellarTable &table = cellar.Table(kind);
        Rows &rows = m_tables[size_t(kind)];
        const size_t columns = size_t(CellarColumns(kind).size());
        rowIds.resize(columns);
        table.Reserve(rows.count);
        for (size_t row = 0; row < size_t(rows.count); ++row) {
            const TextId *ids = rows.ids.data() + row * columns;
            for (size_t column = 0; column < columns; ++column)
                rowIds[column] = poolIds[ids[column]];
            table.AppendRowIds(rowIds.data(), 0);
        }
        rows = Rows();
    }
    cellar.RebuildReferenceCounts();
    cellar.SetAppellationsChanged(true);
    cellar.EndUpdate();
}
