#pragma once

#include <QString>

// What the main window adds to the core: opening a document into the views, the multi-column
// sort of the wines, the work of one Add after OK on a sorted cellar, and a Clear undone.
struct WindowFigures {
    double openMs = 0;       // the Open command with the views, sorting after open turned off
    double openSortedMs = 0; // the same with the three multi-column sorts after open
    double sortWinesMs = 0;  // SortWines alone (seven stable sorts)
    double addMs = 0;        // one wine added: the row, the counts, SortAsIs, the view refresh
    double clearMs = 0;      // Clear of the Wines table from its context menu, recorded for undo
    double undoClearMs = 0;  // Edit > Undo of that Clear: every wine and count back
};

WindowFigures MeasureWindow(const QString &file, int runs);
