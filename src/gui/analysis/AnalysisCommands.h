#pragma once

#include "commands/CommandContext.h"

#include <QObject>
#include <QPointer>

class CellarSorter;
class StatisticsWindow;
struct RememberedValues;

// The Statistics and Check Consistency commands around their core computations: the statistics
// window, the warning boxes, the summary, the progress bar and the modified mark.
class AnalysisCommands : public QObject {
    Q_OBJECT
public:
    // programSorter is the sorter of the context, whose decimal separator Statistics changes for
    // the rest of the run; the statistics update the remembered values.
    AnalysisCommands(const CommandContext &context, CellarSorter &programSorter,
                     RememberedValues &remembered);
    ~AnalysisCommands() override;

    // The statistics window, created on first use and kept.
    StatisticsWindow &Window();

    // Sets the program's decimal separator to "." for the rest of the run, computes the
    // statistics, updates the Top values and shows the window. A date that cannot be read is
    // reported instead of the window.
    void StatisticsToolButtonClick();
    // Repairs the wines and producers from the appellations, with a warning per unknown
    // appellation or producer until the user asks for no more, then the summary.
    void CheckConsistencyToolButtonClick();

private:
    CommandContext m_context;
    CellarSorter &m_programSorter;
    RememberedValues &m_remembered;
    QPointer<StatisticsWindow> m_window;
};
