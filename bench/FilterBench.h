#pragma once

#include <QString>

// What the quick filter costs on the Wines page of a window with the document open: each
// keystroke of a word typed into the filter (the first one tests every row, the later ones
// narrow), each backspace (every row again), and Escape, which shows all rows again. Each time
// runs from the key to the repainted view. Beside it, the filter alone, without a view.
struct FilterFigures {
    QString typed;
    double firstKeyMs = 0;     // the first letter
    double narrowMeanMs = 0;   // the later letters, mean
    double narrowMaxMs = 0;    // the later letters, slowest
    double backspaceMaxMs = 0; // deleting the letters again, slowest
    double clearMs = 0;        // Escape on the whole word
    double coreFirstMs = 0;    // the filter alone, first letter
    double coreNarrowMaxMs = 0;
    double readyToDrinkMs = 0; // View > Ready to Drink
    int shownAfterWord = 0;
};

FilterFigures MeasureFilter(const QString &file, int runs);
