/*
 * Measures the quick filter on the Wines page of a window whose prompter hands the file to the
 * Open command. Each run types the word letter by letter into the filter edit, deletes three
 * letters, sends Escape, times Ready to Drink, and then times a bare TableRowFilter on the same
 * wines table. Window steps are timed with the event loop run after them, and every figure keeps
 * the best value over all runs.
 */
#include "FilterBench.h"

#include "BenchSupport.h"

#include "cellar/TableRowFilter.h"
#include "main/MainWindow.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/TQelRegistryEnhanced.h"
#include "views/TQelListView.h"
#include "views/TableFilterBar.h"
#include "views/TablePage.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace {

// Runs a step and the event loop after it (layout and repaint of the view), in milliseconds.
template <typename Step> double Timed(Step step) {
    QElapsedTimer timer;
    timer.start();
    step();
    // Running the event loop inside the timing brings the layout and repaint that the step queued
    // into the measured time.
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

void Keep(double &best, double value) {
    best = std::min(best, value);
}

} // namespace

FilterFigures MeasureFilter(const QString &file, int runs) {
    BenchWindow bench(file);
    MainWindow &window = *bench.window;
    window.Actions().open->trigger();
    QApplication::processEvents();
    QLineEdit *edit = window.Page(CellarTableKind::Wines)->FilterBar()->Edit();
    TQelListView *view = window.ListView(CellarTableKind::Wines);
    view->setFocus();

    // A word found in appellations and producers: each letter narrows what the one before found.
    FilterFigures f;
    f.typed = QStringLiteral("chateauneuf");
    const double max = std::numeric_limits<double>::max();
    // Every figure starts at the largest double, so the first run's value always replaces it
    // through Keep's minimum.
    f.firstKeyMs = f.narrowMeanMs = f.narrowMaxMs = f.backspaceMaxMs = f.clearMs = max;
    f.coreFirstMs = f.coreNarrowMaxMs = f.readyToDrinkMs = max;
    for (int run = 0; run < runs; ++run) {
        double sum = 0;
        double slowest = 0;
        for (qsizetype i = 0; i < f.typed.size(); ++i) {
            const double ms = Timed([&] { edit->insert(f.typed.mid(i, 1)); });
            if (i == 0) {
                Keep(f.firstKeyMs, ms);
            } else {
                sum += ms;
                slowest = std::max(slowest, ms);
            }
        }
        // Only the letters after the first count here: for "chateauneuf", 11 letters, the sum of
        // 10 timings is divided by 10.
        Keep(f.narrowMeanMs, sum / double(f.typed.size() - 1));
        Keep(f.narrowMaxMs, slowest);
        // This is overwritten each run, so the reported count is the one from the last run.
        f.shownAfterWord = view->ShownRowCount();
        slowest = 0;
        // Three backspaces leave "chateaun". Only the slowest of the three is kept.
        for (int i = 0; i < 3; ++i)
            slowest = std::max(slowest, Timed([&] { edit->backspace(); }));
        Keep(f.backspaceMaxMs, slowest);
        Keep(f.clearMs, Timed([&] {
                 QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                 QApplication::sendEvent(edit, &escape);
             }));
        Keep(f.readyToDrinkMs, Timed([&] { window.Actions().readyToDrink->trigger(); }));
        // Only the first trigger is timed; the second one and its events run outside every timing.
        window.Actions().readyToDrink->trigger();
        QApplication::processEvents();

        // The filter alone, on the same table.
        TableRowFilter filter(window.Data().Wines());
        QElapsedTimer timer;
        timer.start();
        filter.SetText(f.typed.left(1));
        Keep(f.coreFirstMs, double(timer.nsecsElapsed()) / 1e6);
        slowest = 0;
        // The prefixes grow from 2 to 11 letters, each narrowing the previous one, and only the
        // slowest is kept.
        for (qsizetype i = 2; i <= f.typed.size(); ++i) {
            timer.restart();
            filter.SetText(f.typed.left(i));
            slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6);
        }
        Keep(f.coreNarrowMaxMs, slowest);
    }
    return f;
}
