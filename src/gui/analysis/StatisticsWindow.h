#pragma once

#include "analysis/StatisticsList.h"
#include "cellar/CellComparison.h"

#include <QDialog>

#include <array>

class Prompter;
class QLabel;
class QPushButton;
class QTabWidget;
class StatisticsListView;
struct StatisticsResult;

// Shows the statistics of the wines: the totals and the date range above, the six lists on
// their pages, the count of the active list below, and Close. Each list can be exported as a
// CSV file from its context menu. The window computes nothing; it shows a result.
class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    explicit StatisticsWindow(Prompter &prompter, QWidget *parent = nullptr);

    // Fills the labels and the lists and makes the Producers page active.
    void SetStatistics(const StatisticsResult &result);
    // How header clicks read the cells of the lists.
    void SetFormatSettings(const CellFormatSettings &settings);
    // Where the export dialog starts, and whether it asks before replacing a file.
    void SetExportSettings(const QString &folder, bool promptBeforeOverwriting);

    StatisticsListView *ListView(StatisticsList list) const { return m_views[size_t(list)]; }
    QTabWidget *Pages() const { return m_pages; }

    // The count label of the active page: "2 countries", "1 producer(s)".
    void StatisticsPageControlChange();
    // Asks for a file and writes the list to it as CSV, when its name ends in ".csv".
    void ExportQelListView(StatisticsList list);

    static QString CountText(StatisticsList list, qsizetype rows);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Prompter &m_prompter;
    QLabel *m_totalWines;
    QLabel *m_totalBottles;
    QLabel *m_startDate;
    QLabel *m_endDate;
    QTabWidget *m_pages;
    std::array<StatisticsListView *, kStatisticsListCount> m_views = {};
    QLabel *m_countLabel;
    QPushButton *m_closeButton;
    QString m_exportFolder;
    bool m_promptBeforeOverwriting = true;
};
