#pragma once

#include "analysis/StatisticsList.h"
#include "cellar/CellComparison.h"

#include <QCollator>
#include <QTreeView>

class QAction;
class StatisticsListModel;

// The report view of one statistics list: whole-row selection, no editing, the columns at their
// widths, a header click sorts with the tables' typed comparison and shows the direction arrow,
// and the context menu holds "Export...".
class StatisticsListView : public QTreeView {
    Q_OBJECT
public:
    StatisticsListView(StatisticsList list, QWidget *parent = nullptr);

    StatisticsList List() const { return m_list; }
    StatisticsListModel *ListModel() const { return m_model; }
    QAction *ExportAction() const { return m_exportAction; }

    // Shows the rows as they come (sorted by Bottles descending).
    void SetRows(const QList<QStringList> &rows);
    void SetFormatSettings(const CellFormatSettings &settings) { m_settings = settings; }
    void Sort(int column, bool ascending);

private:
    void HeaderClicked(int column);
    void ShowSortArrow();

    StatisticsList m_list;
    StatisticsListModel *m_model;
    QAction *m_exportAction;
    CellFormatSettings m_settings;
    QCollator m_collator;
};
