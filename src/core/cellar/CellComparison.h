#pragma once

#include <QChar>
#include <QCollator>
#include <QString>

#include <functional>

// The date and number formats the program reads cells with: the user's locale, overridden at
// start-up with "-" dates in year-month-day order, ":" times and a blank thousands separator.
struct CellFormatSettings {
    enum class DateOrder { YearMonthDay, DayMonthYear, MonthDayYear };
    QChar dateSeparator = QLatin1Char('-');
    QChar timeSeparator = QLatin1Char(':');
    DateOrder dateOrder = DateOrder::YearMonthDay;
    QChar thousandsSeparator = QLatin1Char(' ');
    QChar decimalSeparator = QLatin1Char('.');
};

// What a cell reads as for sorting. Each text has at most one typed reading; texts of the same
// kind compare by value, everything else by the locale's case-insensitive text order.
struct CellSortValue {
    enum Kind { Empty, Number, DateTime, Address, Text };
    Kind kind = Text;
    double value = 0;
};

CellSortValue ClassifyCell(const QString &text, const CellFormatSettings &settings);

// Compares two cells: -1, 0 or 1. Two texts of the same typed kind compare by value. Texts of
// different kinds compare by kind (empty, numbers, dates and times, addresses, other text), so
// that the order is total and a sort of a mixed column is well defined; plain texts compare
// with the collator, which ignores case.
int CompareCells(const QString &a, const QString &b, const CellFormatSettings &settings,
                 const QCollator &collator);

// The program's order of texts: the user's locale, letter case ignored, accented letters with
// their base letters. A C or POSIX locale would order by code point (every capital before "a",
// accented letters after "z"), so there the root collation is used instead.
QCollator DefaultCellCollator();

// An owner's replacement for the comparison: sets handled and returns its result, or leaves
// handled false to let the standard comparison decide.
using CustomCellSort =
    std::function<int(int column, const QString &a, const QString &b, bool &handled)>;
