/*
 * Defines the fixed columns of the three tables as lists built once and returned by reference.
 * Their order must match the WineColumn, ProducerColumn and AppellationColumn indexes.
 */
#include "CellarColumn.h"

namespace {

// The attribute name is the caption without blanks; only "Alcohol Content (%)" is special.
CellarColumn Column(const char *caption, int width) {
    CellarColumn column;
    column.caption = QString::fromLatin1(caption);
    column.width = width;
    // Removing blanks alone would leave "AlcoholContent(%)", so this caption gets its own name.
    // Other captions just lose their blanks, so "Grape Varieties" becomes "GrapeVarieties".
    column.attribute = column.caption == QLatin1String("Alcohol Content (%)")
                           ? QStringLiteral("AlcoholContent")
                           : QString(column.caption).remove(QLatin1Char(' '));
    return column;
}

} // namespace

const QList<CellarColumn> &CellarColumns(CellarTableKind kind) {
    // These are function-local statics: built on the first call and kept for the program's life,
    // so the returned references stay valid.
    static const QList<CellarColumn> wines = {
        Column("Producer", 350),
        Column("Cuvee", 350),
        Column("Appellation", 350),
        Column("Region", 300),
        Column("Country", 150),
        Column("Vintage", 100),
        Column("Color", 100),
        Column("Grape Varieties", 350),
        Column("Quantity", 100),
        Column("Volume", 100),
        Column("Closure Type", 150),
        Column("Date Purchased", 150),
        Column("Location Purchased", 175),
        Column("Date Opened", 150),
        Column("Rating", 100),
        Column("Drink By", 100),
        Column("Sweetness", 100),
        Column("Alcohol Content (%)", 125),
        Column("Notes", 300),
    };
    static const QList<CellarColumn> producers = {
        Column("Producer", 350),   Column("Region", 300), Column("Country", 150),
        Column("Winemakers", 350), Column("Notes", 300),
    };
    static const QList<CellarColumn> appellations = {
        Column("Appellation", 350),
        Column("Region", 300),
        Column("Country", 150),
    };
    switch (kind) {
    case CellarTableKind::Wines:
        return wines;
    case CellarTableKind::Producers:
        return producers;
    case CellarTableKind::Appellations:
        break;
    }
    // CellarTableKind::Appellations, and any value outside the listed cases, gets the appellation
    // columns.
    return appellations;
}
