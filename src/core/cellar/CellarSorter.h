#pragma once

#include "CellComparison.h"

#include <QCollator>

class CellarTable;

// Sorts the rows of a table in place on one column, stably, so that repeated sorts build a
// multi-column order whose most significant key is the column sorted last. The table remembers
// the last sort, which SortAsIs repeats after a row is added or changed.
class CellarSorter {
public:
    CellarSorter();

    void SetFormatSettings(const CellFormatSettings &settings) { m_settings = settings; }
    const CellFormatSettings &FormatSettings() const { return m_settings; }
    void SetCollator(const QCollator &collator);
    void SetCustomSort(CustomCellSort customSort) { m_customSort = std::move(customSort); }

    void Sort(CellarTable &table, int column, bool ascending) const;
    // Repeats the table's last sort; does nothing when it was never sorted.
    void SortAsIs(CellarTable &table) const;
    // Sorts on each column in turn, ascending.
    void SortOnColumns(CellarTable &table, const QList<int> &columns) const;

    int Compare(int column, const QString &a, const QString &b) const;

private:
    CellFormatSettings m_settings;
    QCollator m_collator;
    CustomCellSort m_customSort;
};

// The multi-column orders of the main window's three tables.
void SortWines(const CellarSorter &sorter, CellarTable &wines);
void SortProducers(const CellarSorter &sorter, CellarTable &producers);
void SortAppellations(const CellarSorter &sorter, CellarTable &appellations);

class Cellar;
// What follows opening a document when the tables are sorted on several columns: the three
// orders, then the reference counts again, so that of two rows with the same name the one that
// now stands first holds the count. One bulk update for the views.
void SortOpenedCellar(const CellarSorter &sorter, Cellar &cellar);
