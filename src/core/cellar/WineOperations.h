#pragma once

#include <QList>
#include <QStringList>

class Cellar;
class CellarTable;

// Which tables a new or changed wine fills: with a preference on, a producer or appellation
// that the wine names and that is missing gets a row; with it off, only an existing row counts.
struct AutoPopulate {
    bool producers = true;
    bool appellations = true;
};

// Appends a wine (19 cells, missing ones empty) and counts the producer and the appellation it
// names, the appellation first. Returns the new row.
int AddWineRow(Cellar &cellar, const QStringList &cells, const AutoPopulate &autoPopulate);

// Replaces the cells of a wine and moves its references: the rows it named before lose one,
// the rows it names now gain one (added when missing and the preference is on), so counts stay
// equal to the number of wines that name a row.
void ModifyWineRow(Cellar &cellar, int row, const QStringList &cells,
                   const AutoPopulate &autoPopulate);

// Removes the wines, each lowering the counts of the first producer and appellation it names.
void DeleteWineRows(Cellar &cellar, const QList<int> &rows);

// The summary of one wine: the Producer line always, then Cuvee to Grape Varieties when not
// empty, each as the caption and ":" padded to 23 characters, then the value.
void BuildWineSummary(const CellarTable &wines, int row, QStringList &lines);
// The summaries of the rows in order, separated by a line of 98 "-".
QStringList BuildWineSummaries(const CellarTable &wines, const QList<int> &rows);
