#pragma once

#include <QString>

// How a wine row's text is coloured: grey when no bottle is left, the highlight colour when its
// drink-by year has come, black when the drink-by year is missing or not a year, and the
// table's normal colour otherwise.
enum class WineRowColour { Disabled, Highlight, Black, Normal };

WineRowColour WineRowColourFor(const QString &quantity, const QString &drinkBy, int currentYear);
