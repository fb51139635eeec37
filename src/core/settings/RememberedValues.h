#pragma once

#include <QString>

class TQelRegistryEnhanced;

// What a new wine or producer starts with, remembered between runs under the application's key.
struct RememberedValues {
    QString topCountry;
    QString topVintage;
    QString topColor;
};

// "France", this year and "Red" when nothing is stored.
RememberedValues LoadRememberedValues(TQelRegistryEnhanced &store);
void SaveRememberedValues(const RememberedValues &values, TQelRegistryEnhanced &store);
