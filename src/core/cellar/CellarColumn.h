#pragma once

#include <QList>
#include <QString>

enum class CellarTableKind { Wines, Producers, Appellations };

// One fixed column of a table: what the header shows, its default width in pixels and the
// attribute name under which the cell is stored in the cellar document.
struct CellarColumn {
    QString caption;
    int width = 0;
    QString attribute;
};

// The columns of each table, in display and document order.
const QList<CellarColumn> &CellarColumns(CellarTableKind kind);

// Column indexes of the Wines table, used wherever a wine cell is read by meaning.
namespace WineColumn {
enum : int {
    Producer,
    Cuvee,
    Appellation,
    Region,
    Country,
    Vintage,
    Color,
    GrapeVarieties,
    Quantity,
    Volume,
    ClosureType,
    DatePurchased,
    LocationPurchased,
    DateOpened,
    Rating,
    DrinkBy,
    Sweetness,
    AlcoholContent,
    Notes,
    Count
};
}

namespace ProducerColumn {
enum : int { Producer, Region, Country, Winemakers, Notes, Count };
}

namespace AppellationColumn {
enum : int { Appellation, Region, Country, Count };
}
