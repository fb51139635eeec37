#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class AnalysisWindowStatus;
class Cellar;
class CellarSorter;
class Prompter;
class QDialog;
class QWidget;
class StatisticsWindow;
struct Preferences;

// The Statistics and Check Consistency commands around their core computations: the statistics
// window, the warning boxes, the summary, the progress bar and the modified mark.
class AnalysisCommands : public QObject {
    Q_OBJECT
public:
    // Shows a dialog modally and returns its result; tests look at it without exec().
    using ShowModalFunction = std::function<int(QDialog &dialog)>;

    AnalysisCommands(Cellar &cellar, CellarSorter &sorter, const Preferences &preferences,
                     Prompter &prompter, AnalysisWindowStatus &status, QWidget *parent);
    ~AnalysisCommands() override;

    void SetShowModal(ShowModalFunction showModal) { m_showModal = std::move(showModal); }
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
    Cellar &m_cellar;
    CellarSorter &m_sorter;
    const Preferences &m_preferences;
    Prompter &m_prompter;
    AnalysisWindowStatus &m_status;
    QPointer<QWidget> m_parent;
    QPointer<StatisticsWindow> m_window;
    ShowModalFunction m_showModal;
};
