/*
 * Builds the printable copy of a cellar table. It picks a title by table kind, copies the chosen
 * cells in the given order into a TableReport, colours wine rows, and writes the line that says
 * what is shown. The table is read only through Kind, Columns and Cell, so the report can be
 * painted after the table is gone.
 */
#include "TableReport.h"

#include "cellar/CellarTable.h"
#include "text/TextRoutines.h"

#include <QCoreApplication>

namespace {

QString Tr(const char *text) {
    return QCoreApplication::translate("TableReport", text);
}

} // namespace

QString TableTitle(CellarTableKind kind) {
    switch (kind) {
    case CellarTableKind::Wines:
        return Tr("Wines");
    case CellarTableKind::Producers:
        return Tr("Producers");
    case CellarTableKind::Appellations:
        // Appellations breaks out to the final return, so a value that matches no case also gets
        // that title.
        break;
    }
    return Tr("Appellations");
}

TableReport BuildTableReport(const CellarTable &table, const QList<int> &rows,
                             const QList<int> &columns, const QList<int> &widths, int currentYear) {
    TableReport report;
    report.title = TableTitle(table.Kind());
    for (qsizetype i = 0; i < columns.size(); ++i)
        report.columns.append({table.Columns().at(columns[i]).caption, widths.value(i)});
    const bool wines = table.Kind() == CellarTableKind::Wines;
    report.rows.reserve(rows.size());
    for (const int row : rows) {
        QStringList cells;
        cells.reserve(columns.size());
        for (const int column : columns)
            cells.append(table.Cell(row, column));
        report.rows.append(cells);
        // Colours are appended only for wines, so colours is either empty or holds one entry per
        // row. The colour reads the Quantity and DrinkBy cells even when those columns are not
        // printed.
        if (wines)
            report.colours.append(WineRowColourFor(table.Cell(row, WineColumn::Quantity),
                                                   table.Cell(row, WineColumn::DrinkBy),
                                                   currentYear));
    }
    return report;
}

QString ReportDescription(CellarTableKind kind, int shownRows, int tableRows,
                          const QString &filterText, bool readyToDrinkOnly) {
    const char *unit = kind == CellarTableKind::Wines       ? " wine(s)"
                       : kind == CellarTableKind::Producers ? " producer(s)"
                                                            : " appellation(s)";
    // With 12 of 2000 rows shown, "%1 of %2" gets both counts and then the unit, e.g. " wine(s)".
    // When every row is shown, only the total is given.
    QString text =
        shownRows == tableRows
            ? FormatCount(tableRows) + Tr(unit)
            : Tr("%1 of %2").arg(FormatCount(shownRows), FormatCount(tableRows)) + Tr(unit);
    if (readyToDrinkOnly)
        text += Tr(" - Ready to drink");
    if (!filterText.isEmpty())
        text += Tr(" - Filter: \"%1\"").arg(filterText);
    return text;
}
