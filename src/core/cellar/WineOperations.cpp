/*
 * Keeps the reference counts of the Producers and Appellations tables equal to the number of wines
 * that name each row, as wines are added, changed and removed. It also prepares wine cells for
 * derived wines, checks date cells and builds printable summaries. A change first uncounts the
 * wine's old producer and appellation by pool id, then writes the cells, then counts the new ones
 * through the Cellar.
 */
#include "WineOperations.h"

#include "Cellar.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

void CountReferences(Cellar &cellar, int row, const AutoPopulate &autoPopulate) {
    if (autoPopulate.appellations)
        cellar.AddAppellation(row);
    else
        cellar.CountAppellation(row);
    if (autoPopulate.producers)
        cellar.AddProducer(row);
    else
        cellar.CountProducer(row);
}

// A count never goes below zero: a producer entered by hand starts at 0 even when wines
// already name it, and deleting such a wine must not leave a negative count.
void Uncount(CellarTable &table, int row) {
    // FindKeyId gives -1 when no row holds the wine's id, and such a wine changes nothing.
    if (row >= 0 && table.ReferenceCount(row) > 0)
        table.AddReference(row, -1);
}

// The lookup is by pool id, not by text, because the wine cells and the key rows share one pool.
// It takes the first row in row order.
void UncountReferences(Cellar &cellar, int wineRow) {
    const CellarTable &wines = cellar.Wines();
    Uncount(cellar.Producers(),
            cellar.Producers().FindKeyId(wines.CellId(wineRow, WineColumn::Producer)));
    Uncount(cellar.Appellations(),
            cellar.Appellations().FindKeyId(wines.CellId(wineRow, WineColumn::Appellation)));
}

} // namespace

int AddWineRow(Cellar &cellar, const QStringList &cells, const AutoPopulate &autoPopulate) {
    const int row = cellar.Wines().AppendRow(cells);
    CountReferences(cellar, row, autoPopulate);
    return row;
}

void ModifyWineRow(Cellar &cellar, int row, const QStringList &cells,
                   const AutoPopulate &autoPopulate) {
    // This must come before the cells are replaced, because it reads the old producer and
    // appellation ids from the row.
    UncountReferences(cellar, row);
    cellar.Wines().SetRowCells(row, cells);
    CountReferences(cellar, row, autoPopulate);
}

void DeleteWineRows(Cellar &cellar, const QList<int> &rows) {
    // Indexes out of range are skipped. Every reference is dropped before RemoveRows, so each
    // index still names the wine it named when it was given.
    for (const int row : rows) {
        if (row >= 0 && row < cellar.Wines().RowCount())
            UncountReferences(cellar, row);
    }
    cellar.Wines().RemoveRows(rows);
}

QStringList DerivedWineCells(const QStringList &cells, const QString &topVintage) {
    QStringList derived = cells;
    // Short input is padded to WineColumn::Count cells so that the assignments below stay in
    // range. Longer input is kept as it is.
    while (derived.size() < WineColumn::Count)
        derived.append(QString());
    derived[WineColumn::Vintage] = topVintage;
    derived[WineColumn::Quantity] = QStringLiteral("1");
    derived[WineColumn::DatePurchased].clear();
    derived[WineColumn::LocationPurchased].clear();
    derived[WineColumn::DateOpened].clear();
    derived[WineColumn::Rating] = QStringLiteral("0");
    derived[WineColumn::DrinkBy].clear();
    derived[WineColumn::Notes].clear();
    return derived;
}

std::optional<QDate> ReadWineDateCell(const QString &text) {
    // The pattern is built once. Only surrounding spaces are allowed, so " 2021-3-7 " reads as 7
    // March 2021 while "21-03-07" fails.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    // isValid rejects days that do not exist, such as "2021-02-30". Years below 100, such as
    // "0099-01-01", are refused as well.
    if (!date.isValid() || date < QDate(100, 1, 1))
        return std::nullopt;
    return date;
}

QString InvalidWineDateMessage(const QString &text) {
    return QCoreApplication::translate("WineEditor", "'%1' is not a valid date.").arg(text);
}

QString CheckWineDateCells(const QStringList &cells) {
    // cells.value gives an empty string for a column past the end of the list, so a short list
    // passes those checks.
    for (const int column : {int(WineColumn::DatePurchased), int(WineColumn::DateOpened)}) {
        const QString text = cells.value(column);
        if (!text.isEmpty() && !ReadWineDateCell(text))
            return InvalidWineDateMessage(text);
    }
    return QString();
}

void BuildWineSummary(const CellarTable &wines, int row, QStringList &lines) {
    constexpr int kCaptionWidth = 23;
    for (int column = WineColumn::Producer; column <= WineColumn::GrapeVarieties; ++column) {
        const QString &value = wines.Cell(row, column);
        // Column 0 is written even when it is empty; other empty columns are left out.
        if (column > 0 && value.isEmpty())
            continue;
        const QString caption = wines.Columns().at(column).caption + QLatin1Char(':');
        // leftJustified pads to 23 characters but never truncates, so a caption of 23 or more
        // characters runs straight into its value.
        lines.append(caption.leftJustified(kCaptionWidth, QLatin1Char(' ')) + value);
    }
}

QStringList BuildWineSummaries(const CellarTable &wines, const QList<int> &rows) {
    QStringList lines;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The rule goes only between two summaries, never before the first or after the last.
        if (i > 0)
            lines.append(QString(98, QLatin1Char('-')));
        BuildWineSummary(wines, rows.at(i), lines);
    }
    return lines;
}
