/*
 * Times the main window's commands on one document, keeping the fastest time of each step over
 * several runs. Each run triggers Open with sorting after open off, then the sort action, then
 * Open with it on, then one added wine with the refresh an Add performs, then Clear of the Wines
 * table and its undo. Every step acts on one shared window in this order: the sort and the add
 * work on the cellar the preceding Open loaded, and the Clear and its undo on the cellar left by
 * the add. Calling processEvents after each step brings queued work into that step's time.
 */
#include "WindowBench.h"

#include "BenchSupport.h"

#include "cellar/WineOperations.h"
#include "main/MainWindow.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/TQelRegistryEnhanced.h"
#include "views/TQelListView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <limits>

namespace {

// Nanoseconds to fractional milliseconds: 1,500,000 ns gives 1.5.
double Elapsed(const QElapsedTimer &timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

WindowFigures MeasureWindow(const QString &file, int runs) {
    BenchWindow bench(file);
    MainWindow &window = *bench.window;
    QApplication::processEvents();

    WindowFigures figures;
    // Each figure starts at the largest double so that the first run's time always replaces it
    // through std::min; with zero runs every figure is returned at that maximum.
    figures.openMs = figures.openSortedMs = figures.sortWinesMs = figures.addMs = figures.clearMs =
        figures.undoClearMs = std::numeric_limits<double>::max();
    // Built once outside the loop; only these four cells are filled and the other cells stay empty
    // strings.
    QStringList wine(WineColumn::Count);
    wine[WineColumn::Producer] = QStringLiteral("Bench Producer");
    wine[WineColumn::Appellation] = QStringLiteral("Bench Appellation");
    wine[WineColumn::Color] = QStringLiteral("Red");
    wine[WineColumn::Quantity] = QStringLiteral("6");
    for (int run = 0; run < runs; ++run) {
        // Set before the trigger so that this Open is timed without the multi-column sorts after
        // open; the second Open below turns them on.
        window.Options().SortDataOnMultipleColumns = false;
        QElapsedTimer timer;
        timer.start();
        window.Actions().open->trigger();
        QApplication::processEvents();
        figures.openMs = std::min(figures.openMs, Elapsed(timer));

        timer.restart();
        // Runs after the unsorted Open, so it times the full multi-column sort of the Wines table.
        window.Actions().sort->trigger(); // the Wines page is active
        QApplication::processEvents();
        figures.sortWinesMs = std::min(figures.sortWinesMs, Elapsed(timer));

        window.Options().SortDataOnMultipleColumns = true;
        timer.restart();
        window.Actions().open->trigger();
        QApplication::processEvents();
        figures.openSortedMs = std::min(figures.openSortedMs, Elapsed(timer));

        timer.restart();
        // Repeats by hand the steps an Add after OK takes, without the dialog: the row, the as-is
        // sort of the Wines view, the modified flag and the status bar.
        AddWineRow(window.Data(), wine, AutoPopulate{});
        window.ListView(CellarTableKind::Wines)->SortAsIs();
        window.SetModified(true);
        window.UpdateStatusBar();
        QApplication::processEvents();
        figures.addMs = std::min(figures.addMs, Elapsed(timer));

        // Looked up by object name before the timer restarts, so the lookup stays out of the Clear
        // figure.
        QAction *clear = window.findChild<QAction *>(QStringLiteral("Clear1"));
        timer.restart();
        clear->trigger();
        QApplication::processEvents();
        figures.clearMs = std::min(figures.clearMs, Elapsed(timer));
        timer.restart();
        window.Actions().undo->trigger();
        QApplication::processEvents();
        figures.undoClearMs = std::min(figures.undoClearMs, Elapsed(timer));
    }
    return figures;
}
