/*
 * Loads and saves the three starting values for a new wine or producer as text values under the
 * store's current key. Each value is read through GetValueDefault and toString, so a stored DWord
 * comes back as its decimal text. The default vintage is the current year at the moment of
 * loading.
 */
#include "RememberedValues.h"

#include "TQelRegistryEnhanced.h"

#include <QDate>

RememberedValues LoadRememberedValues(TQelRegistryEnhanced &store) {
    RememberedValues values;
    values.topCountry = store.GetValueDefault("TopCountry", QStringLiteral("France")).toString();
    values.topVintage =
        store.GetValueDefault("TopVintage", QString::number(QDate::currentDate().year()))
            .toString();
    values.topColor = store.GetValueDefault("TopColor", QStringLiteral("Red")).toString();
    return values;
}

void SaveRememberedValues(const RememberedValues &values, TQelRegistryEnhanced &store) {
    store.SetValue("TopCountry", values.topCountry);
    store.SetValue("TopVintage", values.topVintage);
    store.SetValue("TopColor", values.topColor);
}
