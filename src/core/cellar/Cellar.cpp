/*
 * Holds the wines, producers and appellations tables over one shared string pool, and keeps the
 * producer and appellation reference counts in step with the wines. Producer and appellation rows
 * are found by comparing the pool ids of their key cells. RebuildReferenceCounts wraps its work in
 * BeginUpdate and EndUpdate, which open the three tables' updates and close them in reverse order.
 */
#include "Cellar.h"

Cellar::Cellar(QObject *parent)
    : QObject(parent), m_pool(std::make_shared<CellarStringPool>()),
      m_wines(CellarTableKind::Wines, m_pool), m_producers(CellarTableKind::Producers, m_pool),
      m_appellations(CellarTableKind::Appellations, m_pool) {}

CellarTable &Cellar::Table(CellarTableKind kind) {
    switch (kind) {
    case CellarTableKind::Wines:
        return m_wines;
    case CellarTableKind::Producers:
        return m_producers;
    case CellarTableKind::Appellations:
        break;
    }
    return m_appellations;
}

const CellarTable &Cellar::Table(CellarTableKind kind) const {
    // The const overload reuses the non-const one, and the const reference it returns undoes the
    // cast.
    return const_cast<Cellar *>(this)->Table(kind);
}

int Cellar::TotalRowCount() const {
    return m_wines.RowCount() + m_producers.RowCount() + m_appellations.RowCount();
}

void Cellar::Clear() {
    m_wines.Clear();
    m_producers.Clear();
    m_appellations.Clear();
    // The pool is emptied only after every table that refers to it.
    m_pool->Clear();
    SetAppellationsChanged(true);
}

void Cellar::ClearWines() {
    m_wines.Clear();
    m_producers.ResetReferenceCounts();
    m_appellations.ResetReferenceCounts();
}

void Cellar::AddProducer(int wineRow) {
    const CellarStringPool::Id key = m_wines.CellId(wineRow, WineColumn::Producer);
    // The lookup comes before the empty check, so an existing row with an empty key still gains a
    // reference, but no empty row is ever created.
    const int row = m_producers.FindKeyId(key);
    if (row >= 0) {
        m_producers.AddReference(row);
        return;
    }
    if (key == CellarStringPool::kEmptyId)
        return;
    const QString &region = m_wines.Cell(wineRow, WineColumn::Region);
    const qsizetype slash = region.indexOf(QLatin1Char('/'));
    // A new producer takes the region before the first "/" ("A/B" gives "A"), while an appellation
    // keeps the whole region. The Winemakers and Notes cells stay empty.
    m_producers.AppendRow({m_wines.Cell(wineRow, WineColumn::Producer),
                           slash < 0 ? region : region.left(slash),
                           m_wines.Cell(wineRow, WineColumn::Country), QString(), QString()},
                          1);
}

void Cellar::AddAppellation(int wineRow) {
    const CellarStringPool::Id key = m_wines.CellId(wineRow, WineColumn::Appellation);
    const int row = m_appellations.FindKeyId(key);
    if (row >= 0) {
        m_appellations.AddReference(row);
        return;
    }
    if (key == CellarStringPool::kEmptyId)
        return;
    m_appellations.AppendRow({m_wines.Cell(wineRow, WineColumn::Appellation),
                              m_wines.Cell(wineRow, WineColumn::Region),
                              m_wines.Cell(wineRow, WineColumn::Country)},
                             1);
}

void Cellar::CountProducer(int wineRow, qint32 delta) {
    const int row = m_producers.FindKeyId(m_wines.CellId(wineRow, WineColumn::Producer));
    if (row >= 0)
        m_producers.AddReference(row, delta);
}

void Cellar::CountAppellation(int wineRow, qint32 delta) {
    const int row = m_appellations.FindKeyId(m_wines.CellId(wineRow, WineColumn::Appellation));
    if (row >= 0)
        m_appellations.AddReference(row, delta);
}

void Cellar::RebuildReferenceCounts() {
    BeginUpdate();
    m_producers.ResetReferenceCounts();
    m_appellations.ResetReferenceCounts();
    for (int wine = 0; wine < m_wines.RowCount(); ++wine) {
        CountProducer(wine);
        CountAppellation(wine);
    }
    EndUpdate();
}

qint64 Cellar::TotalBottles() const {
    qint64 total = 0;
    for (int wine = 0; wine < m_wines.RowCount(); ++wine) {
        bool ok = false;
        // Quantities that are not whole numbers, such as "1.5" or an empty cell, add nothing.
        const qint64 quantity = m_wines.Cell(wine, WineColumn::Quantity).toLongLong(&ok);
        if (ok)
            total += quantity;
    }
    return total;
}

void Cellar::BeginUpdate() {
    m_wines.BeginUpdate();
    m_producers.BeginUpdate();
    m_appellations.BeginUpdate();
}

void Cellar::EndUpdate() {
    m_appellations.EndUpdate();
    m_producers.EndUpdate();
    m_wines.EndUpdate();
}

void Cellar::SetJournal(CellarJournal *journal) {
    m_journal = journal;
    m_wines.SetJournal(journal);
    m_producers.SetJournal(journal);
    m_appellations.SetJournal(journal);
}
