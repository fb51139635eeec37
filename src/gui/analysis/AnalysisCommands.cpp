#include "AnalysisCommands.h"

#include "AnalysisWindowStatus.h"
#include "Prompter.h"
#include "StatisticsWindow.h"
#include "analysis/ConsistencyCheck.h"
#include "analysis/Statistics.h"
#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "platform/SpecialFolders.h"
#include "settings/Preferences.h"

#include <QFileInfo>

AnalysisCommands::AnalysisCommands(Cellar &cellar, CellarSorter &sorter,
                                   const Preferences &preferences, Prompter &prompter,
                                   AnalysisWindowStatus &status, QWidget *parent)
    : m_cellar(cellar), m_sorter(sorter), m_preferences(preferences), m_prompter(prompter),
      m_status(status), m_parent(parent) {}

AnalysisCommands::~AnalysisCommands() {
    delete m_window;
}

StatisticsWindow &AnalysisCommands::Window() {
    if (!m_window)
        m_window = new StatisticsWindow(m_prompter, m_parent);
    return *m_window;
}

void AnalysisCommands::StatisticsToolButtonClick() {
    // From now on every number the program writes or reads uses "." as decimal separator.
    CellFormatSettings settings = m_sorter.FormatSettings();
    settings.decimalSeparator = QLatin1Char('.');
    m_sorter.SetFormatSettings(settings);

    StatisticsOptions options;
    options.formatSettings = settings;
    const StatisticsResult result = ComputeStatistics(m_cellar.Wines(), options);
    if (result.topCountry)
        m_status.SetTopCountry(*result.topCountry);
    if (result.topVintage)
        m_status.SetTopVintage(*result.topVintage);
    if (result.topColor)
        m_status.SetTopColor(*result.topColor);
    if (!result.ok) {
        m_prompter.ShowError(result.message);
        return;
    }

    StatisticsWindow &window = Window();
    window.SetFormatSettings(settings);
    const QString document = m_status.CurrentDocumentPath();
    window.SetExportSettings(document.isEmpty() ? UserDocumentsFolder()
                                                : QFileInfo(document).absolutePath(),
                             m_preferences.PromptBeforeOverwritingFiles);
    window.SetStatistics(result);
    if (m_showModal)
        m_showModal(window);
    else
        window.exec();
}

void AnalysisCommands::CheckConsistencyToolButtonClick() {
    const auto progress = [this](qint64 done, qint64 total) { m_status.SetProgress(done, total); };
    const auto warn = [this](const ConsistencyWarning &warning) {
        const bool noMore = m_prompter.ShowWarningWithCheckBox(
            warning.text, tr("Do not show further warnings during this check"));
        return !noMore;
    };
    const ConsistencyCheckResult result = CheckConsistency(m_cellar, warn, progress);
    if (result.IssuesFound())
        m_status.SetModified();
    m_prompter.ShowInformation(result.SummaryText());
}
