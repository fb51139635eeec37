#pragma once

#include "CellarTable.h"

#include <QObject>

#include <memory>

// The three tables of one cellar, sharing one string pool, and the bookkeeping that ties them
// together: the reference counts of producers and appellations and the appellations-changed mark.
class CellarJournal;

class Cellar : public QObject {
    Q_OBJECT
public:
    explicit Cellar(QObject *parent = nullptr);

    CellarTable &Wines() { return m_wines; }
    CellarTable &Producers() { return m_producers; }
    CellarTable &Appellations() { return m_appellations; }
    const CellarTable &Wines() const { return m_wines; }
    const CellarTable &Producers() const { return m_producers; }
    const CellarTable &Appellations() const { return m_appellations; }
    CellarTable &Table(CellarTableKind kind);
    const CellarTable &Table(CellarTableKind kind) const;

    int TotalRowCount() const;

    // Empties all three tables (and the texts only they used); sets the appellations mark.
    void Clear();
    // Empties the Wines table; every producer and appellation keeps its row with count 0.
    void ClearWines();

    // Counts the wine's producer (appellation): the first row with that key gains one, or,
    // when there is none and the key is not empty, a new row is added with count 1.
    void AddProducer(int wineRow);
    void AddAppellation(int wineRow);
    // Without auto-population: only an existing first row gains one.
    void CountProducer(int wineRow, qint32 delta = 1);
    void CountAppellation(int wineRow, qint32 delta = 1);

    // Recomputes every count from the wines: each wine adds one to the first producer and the
    // first appellation whose key equals its own cell.
    void RebuildReferenceCounts();

    // Sum of the wines' Quantity cells read as whole numbers (others count as 0).
    qint64 TotalBottles() const;

    bool AppellationsChanged() const { return m_appellations.RowsChangedMark(); }
    void SetAppellationsChanged(bool changed) { m_appellations.SetRowsChangedMark(changed); }

    void BeginUpdate();
    void EndUpdate();

    // Attaches a journal to the three tables (null detaches): every change they make is written
    // to it as the change that reverses it.
    void SetJournal(CellarJournal *journal);
    CellarJournal *Journal() const { return m_journal; }

private:
    std::shared_ptr<CellarStringPool> m_pool;
    CellarTable m_wines;
    CellarTable m_producers;
    CellarTable m_appellations;
    CellarJournal *m_journal = nullptr;
};
