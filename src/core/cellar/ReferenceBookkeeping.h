#pragma once

#include "CellarColumn.h"

#include <QChar>
#include <QString>

// The share of all wines that name a producer or an appellation: count × 100 / wines, in fixed
// notation with exactly two decimals and the given decimal separator ("33.33"). With no wines the
// share is "0" whatever the count, so nothing is ever divided by zero.
QString ReferencePercentage(qint32 referenceCount, int wineCount, QChar decimalSeparator);

// The line that the properties of a Producers or Appellations row show, for instance
// "Producer referenced by 1 bottle(s) [33.33%]"; with no wines at all always
// "Producer referenced by 0 bottle(s) [0%]". The count is of wine rows, not of bottles.
// Empty for the Wines table, whose rows carry no count.
QString ReferenceLine(CellarTableKind kind, qint32 referenceCount, int wineCount,
                      QChar decimalSeparator);
