/*
 * Chooses the colour of a wine row from its Quantity and Drink By texts and the current year. The
 * ready-to-drink test reuses that choice.
 */
#include "WineRowColour.h"

WineRowColour WineRowColourFor(const QString &quantity, const QString &drinkBy, int currentYear) {
    // Only the exact text "0" greys a row; "00" or an empty quantity does not.
    if (quantity == QLatin1String("0"))
        return WineRowColour::Disabled;
    bool digits = !drinkBy.isEmpty();
    for (const QChar ch : drinkBy)
        digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (!digits)
        return WineRowColour::Black;
    // A very long digit string is a year far in the future, not an overflow.
    bool ok = false;
    const qlonglong year = drinkBy.toLongLong(&ok);
    // For example, a drink-by of 2020 in the year 2024 gives 2024 >= 2020, so the row is
    // highlighted.
    if (ok && currentYear >= year)
        return WineRowColour::Highlight;
    return WineRowColour::Normal;
}

bool IsReadyToDrink(const QString &quantity, const QString &drinkBy, int currentYear) {
    bool ok = false;
    // The colour alone would highlight an empty or non-numeric quantity, so the quantity must also
    // read as a number above 0.
    const qlonglong bottles = quantity.toLongLong(&ok);
    return ok && bottles > 0 &&
           WineRowColourFor(quantity, drinkBy, currentYear) == WineRowColour::Highlight;
}
