#pragma once

#include <QString>

// How a wine row's text is coloured: grey when no bottle is left, the highlight colour when its
// drink-by year has come, black when the drink-by year is missing or not a year, and the
// table's normal colour otherwise.
enum class WineRowColour { Disabled, Highlight, Black, Normal };

WineRowColour WineRowColourFor(const QString &quantity, const QString &drinkBy, int currentYear);

// Whether the wine should be drunk now: bottles left (a Quantity above 0) and a Drink By year
// that has come, which is what the highlight colour shows of a wine with bottles.
bool IsReadyToDrink(const QString &quantity, const QString &drinkBy, int currentYear);
