#pragma once

#include "StatisticsList.h"
#include "cellar/CellComparison.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class CellarTable;

struct StatisticsOptions {
    // Reads the Bottles cells when the lists are sorted; its decimal separator is the one the
    // percentages are written with (the Statistics command has set it to "." by then).
    CellFormatSettings formatSettings;
    // Orders Bottles cells that are not numbers, ignoring case.
    QCollator collator = DefaultCellCollator();
    // The thousands separator of the totals.
    QLocale locale;
    // The moment the dates are compared with; the current one when not valid.
    QDateTime now;
};

// What the statistics window shows, computed from the Wines table.
struct StatisticsResult {
    // False when a date cell could not be read: the lists, the totals and the Top values are
    // computed, the date range is not.
    bool ok = true;
    QString message; // the unreadable date and its wine, when !ok

    int wineCount = 0;
    qint64 bottleCount = 0;
    QString totalWines;   // with the locale's thousands separator
    QString totalBottles; // likewise

    // Rows of five cells (StatisticsColumn), by Bottles descending; equal ones keep the order
    // in which their groups first appear among the wines.
    std::array<QList<QStringList>, kStatisticsListCount> lists;

    // The earliest and the latest purchase or opening date; both invalid when there is no range
    // (no date, or none before the moment of the computation).
    QDate startDate;
    QDate endDate;
    QString startText; // "yyyy-mm-dd" or "n/a"; empty when !ok
    QString endText;

    // The key of the first row of the Countries, Vintages and Colors lists; none for an empty
    // list, which leaves the remembered value as it was.
    std::optional<QString> topCountry;
    std::optional<QString> topVintage;
    std::optional<QString> topColor;

    const QList<QStringList> &List(StatisticsList list) const { return lists[size_t(list)]; }
};

// Counts the wines and bottles of every group of the six lists, with their shares of all wines
// and bottles, and finds the date range. Each wine finds its group through a hash, so the work
// grows with the number of wines only.
//
// A Quantity that is not a whole number counts as 0 bottles; a group made by one wine shows its
// Quantity text unchanged ("06") until a second wine is added. With no bottles at all every
// "% Bottles" is "0.00". Dates are "yyyy-mm-dd"; the first date cell that is not one stops the
// date range with a message naming the text and its wine.
StatisticsResult ComputeStatistics(const CellarTable &wines, const StatisticsOptions &options = {});

// Orders rows of a statistics list on one column with the table view's typed comparison
// (numbers by value, other text ignoring case), stably: rows that compare equal keep their order
// in either direction. Returns, for each position, the index the row had before.
QList<int> SortStatisticsRows(QList<QStringList> &rows, int column, bool ascending,
                              const CellFormatSettings &settings, const QCollator &collator);

// Reads a date cell as the tables hold it: a four-digit year, the month and the day joined by
// "-" (blanks around are allowed). False for anything else.
bool ReadTableDate(const QString &text, QDate &date);
