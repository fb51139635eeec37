/*
 * Builds the report view for one statistics list over a model it owns, naming the view and its
 * Export action after the list. Qt's own sorting stays off. A header click goes through
 * HeaderClicked to Sort, where the model reorders its rows with the stored format settings and
 * collator. ShowSortArrow then redraws the header arrow from the model's recorded sort, so the
 * arrow always reflects the model rather than the header's own state.
 */
#include "analysis/StatisticsListView.h"

#include "analysis/StatisticsListModel.h"

#include <QAction>
#include <QHeaderView>

namespace {

// The names of the lists in the names of their controls: "Producers" gives
// "ProducersExportMenuItem".
QString ListName(StatisticsList list) {
    // The array is indexed by size_t(list), so its order must match the StatisticsList values.
    static const char *const names[kStatisticsListCount] = {"Producers", "Appellations", "Regions",
                                                            "Countries", "Vintages",     "Colors"};
    return QLatin1String(names[size_t(list)]);
}

} // namespace

StatisticsListView::StatisticsListView(StatisticsList list, QWidget *parent)
    : QTreeView(parent), m_list(list), m_model(new StatisticsListModel(list, this)) {
    setObjectName(ListName(list) + QStringLiteral("QelListView"));
    setModel(m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // the header sorts the rows themselves, as in the main tables
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    const QList<CellarColumn> &columns = StatisticsColumns(list);
    // Each column starts at the width given by its definition.
    for (int column = 0; column < columns.size(); ++column)
        header()->resizeSection(column, columns.at(column).width);
    connect(header(), &QHeaderView::sectionClicked, this, &StatisticsListView::HeaderClicked);

    m_exportAction = new QAction(tr("Export..."), this);
    m_exportAction->setObjectName(ListName(list) + QStringLiteral("ExportMenuItem"));
    addAction(m_exportAction);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    // One collator is set here and used by every header sort of this view.
    m_collator = DefaultCellCollator();
    ShowSortArrow();
}

void StatisticsListView::SetRows(const QList<QStringList> &rows) {
    // Rows arrive ordered by Bottles descending, so that order is recorded and the arrow shows it
    // at once.
    m_model->SetRows(rows, StatisticsColumn::Bottles, false);
    ShowSortArrow();
}

void StatisticsListView::Sort(int column, bool ascending) {
    m_model->Sort(column, ascending, m_settings, m_collator);
    ShowSortArrow();
}

void StatisticsListView::HeaderClicked(int column) {
    // A click on a new column sorts ascending, and another click on the same column flips the
    // direction. After SetRows, a click on Bottles (recorded descending) sorts ascending.
    const bool ascending =
        column != m_model->LastSortColumn() ? true : !m_model->LastSortAscending();
    Sort(column, ascending);
}

void StatisticsListView::ShowSortArrow() {
    const int column = m_model->LastSortColumn();
    // No arrow is shown while the recorded column is -1, as after construction.
    header()->setSortIndicatorShown(column >= 0);
    // Qt's header draws its down arrow for Qt::AscendingOrder; the up arrow stands for an
    // ascending sort here, as in the main tables.
    if (column >= 0)
        header()->setSortIndicator(column, m_model->LastSortAscending() ? Qt::DescendingOrder
                                                                        : Qt::AscendingOrder);
}
