#pragma once

#include "cellar/CellarColumn.h"
#include "cellar/WineRowColour.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class CellarTable;

// A table as it is to be printed: which columns in which order and at which (screen) widths,
// which rows in which order, and for wines the colour of each row. It is a plain copy of the
// texts, built from the table and what the view shows, so that painting needs no table.
struct TableReport {
    struct Column {
        QString caption;
        int width = 0; // in screen pixels; pages scale them to fit
    };

    QString title;       // the table and the document: "Wines - cellar.xml"
    QString description; // what is shown: "12 of 2,000 wine(s) - Filter: "cote""
    QDate date;
    QList<Column> columns;
    QList<QStringList> rows; // one cell per column, in the columns' order
    // One colour per row for the Wines table; empty for the others.
    QList<WineRowColour> colours;
};

// The table's name as its page shows it: "Wines", "Producers", "Appellations".
QString TableTitle(CellarTableKind kind);

// A report of the given rows (in this order) and columns (in this order, with their widths);
// wines are coloured against currentYear.
TableReport BuildTableReport(const CellarTable &table, const QList<int> &rows,
                             const QList<int> &columns, const QList<int> &widths, int currentYear);

// What the report shows beside the title: the count of rows printed out of the whole table, and
// the filter text and the ready-to-drink condition when they hide rows.
QString ReportDescription(CellarTableKind kind, int shownRows, int tableRows,
                          const QString &filterText, bool readyToDrinkOnly);
