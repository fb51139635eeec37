#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

#include <optional>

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

// The cells a derived wine starts from: the wine's own, with the remembered top vintage, one
// bottle, a rating of 0, and no purchase date or place, opening date, drink-by year or notes.
QStringList DerivedWineCells(const QStringList &cells, const QString &topVintage);

// A date cell as the table holds it: a four-digit year, the month and the day joined by "-".
// An empty cell is no date and is not read here.
std::optional<QDate> ReadWineDateCell(const QString &text);
// The message for a date cell that cannot be read: "'<text>' is not a valid date."
QString InvalidWineDateMessage(const QString &text);
// The message for the first date cell of a wine's cells that is neither empty nor a date, else
// empty: a row is checked whole before any of it is shown.
QString CheckWineDateCells(const QStringList &cells);

// The summary of one wine: the Producer line always, then Cuvee to Grape Varieties when not
// empty, each as the caption and ":" padded to 23 characters, then the value.
void BuildWineSummary(const CellarTable &wines, int row, QStringList &lines);
// The summaries of the rows in order, separated by a line of 98 "-".
QStringList BuildWineSummaries(const CellarTable &wines, const QList<int> &rows);
