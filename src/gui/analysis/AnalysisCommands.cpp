/*
 * Runs the Statistics and Check Consistency commands against the shared command context.
 * Statistics switches the shared sorter to a "." decimal separator, computes over the cellar's
 * wines, copies any top country, vintage and color into the remembered values, and then fills and
 * shows one statistics window. That window is created on first use and reused afterwards. Check
 * Consistency runs the check with a progress callback and a warning callback, then commits its
 * changes as one undo step, updates the window status and reports a summary.
 */
#include "analysis/AnalysisCommands.h"

#include "analysis/ConsistencyCheck.h"
#include "analysis/Statistics.h"
#include "analysis/StatisticsWindow.h"
#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "commands/CellarUndoStack.h"
#include "commands/WindowStatus.h"
#include "dialogs/Prompter.h"
#include "platform/SpecialFolders.h"
#include "settings/Preferences.h"
#include "settings/RememberedValues.h"

#include <QFileInfo>

AnalysisCommands::AnalysisCommands(const CommandContext &context, CellarSorter &programSorter,
                                   RememberedValues &remembered)
    : m_context(context), m_programSorter(programSorter), m_remembered(remembered) {}

AnalysisCommands::~AnalysisCommands() {
    // m_window is a QPointer, so if the dialog parent already destroyed the window it reads null
    // here and the delete does nothing.
    delete m_window;
}

StatisticsWindow &AnalysisCommands::Window() {
    // The window is built on the first call and kept. Because the QPointer goes null if the parent
    // destroys the window, a later call builds a fresh one.
    if (!m_window)
        m_window = new StatisticsWindow(m_context.prompter, m_context.window.DialogParent());
    return *m_window;
}

void AnalysisCommands::StatisticsToolButtonClick() {
    // From now on every number the program writes or reads uses "." as decimal separator.
    CellFormatSettings settings = m_programSorter.FormatSettings();
    settings.decimalSeparator = QLatin1Char('.');
    m_programSorter.SetFormatSettings(settings);

    // The computation reads numbers with the same settings that the window's list headers later
    // sort by.
    StatisticsOptions options;
    options.formatSettings = settings;
    const StatisticsResult result = ComputeStatistics(m_context.cellar.Wines(), options);
    // The Top values are copied before the failure check, so they are updated even when the result
    // is then reported as an error.
    if (result.topCountry)
        m_remembered.topCountry = *result.topCountry;
    if (result.topVintage)
        m_remembered.topVintage = *result.topVintage;
    if (result.topColor)
        m_remembered.topColor = *result.topColor;
    // On failure only the message is shown, and Window() is not reached, so no window is created
    // for it.
    if (!result.ok) {
        m_context.prompter.ShowError(result.message);
        return;
    }

    StatisticsWindow &window = Window();
    window.SetFormatSettings(settings);
    const QString document = m_context.window.CurrentDocumentPath();
    // Export starts in the folder of the open document, or in the user's documents folder when no
    // document path is known.
    window.SetExportSettings(document.isEmpty() ? UserDocumentsFolder()
                                                : QFileInfo(document).absolutePath(),
                             m_context.preferences.PromptBeforeOverwritingFiles);
    window.SetStatistics(result);
    m_context.prompter.RunModal(window);
}

void AnalysisCommands::CheckConsistencyToolButtonClick() {
    const auto progress = [this](qint64 done, qint64 total) {
        m_context.window.ShowProgress(done, total);
    };
    // The callback returns false once the user ticks "Do not show further warnings", and true
    // otherwise.
    const auto warn = [this](const ConsistencyWarning &warning) {
        const bool noMore = m_context.prompter.ShowWarningWithCheckBox(
            warning.text, tr("Do not show further warnings during this check"));
        return !noMore;
    };
    const ConsistencyCheckResult result = CheckConsistency(m_context.cellar, warn, progress);
    // Commit pushes nothing when the check changed no row.
    m_context.undo.Commit(tr("Check Consistency"));
    // The modified mark is set only when the check reports issues, never cleared here.
    if (result.IssuesFound())
        m_context.window.SetModified(true);
    m_context.window.UpdateStatusBar();
    m_context.prompter.ShowInformation(result.SummaryText());
}
