#include "views/TQelListView.h"

#include "cellar/CellarTable.h"
#include "dialogs/Prompter.h"
#include "views/CellarTableModel.h"
#include "views/FindDialog.h"
#include "views/ListViewColumns.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

TQelListView::TQelListView(CellarTable &table, const CellarSorter &sorter, Prompter &prompter,
                           QWidget *parent)
    : QTreeView(parent), m_table(table), m_sorter(sorter), m_prompter(prompter),
      m_model(new CellarTableModel(table, this)), m_columns(nullptr) {
    setModel(m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false); // the view sorts the table itself, never through a proxy
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    QList<int> widths;
    for (const CellarColumn &column : table.Columns())
        widths.append(column.width);
    m_columns = new ListViewColumns(*header(), widths);
    connect(header(), &QHeaderView::sectionClicked, this, &TQelListView::HeaderClicked);
    connect(m_model, &CellarTableModel::FilterChanged, this, &TQelListView::FilterChanged);
    // Sorts started elsewhere (after an open or an edit) move the arrow too.
    connect(&table, &CellarTable::Reordered, this, &TQelListView::ShowSortArrow);
    connect(&table, &CellarTable::BulkUpdateEnded, this, &TQelListView::ShowSortArrow);
}

void TQelListView::HeaderClicked(int column) {
    const bool ascending = column != m_table.LastSortColumn() ? true : !m_table.LastSortAscending();
    Sort(column, ascending);
    emit HeaderSorted();
}

void TQelListView::Sort(int column, bool ascending) {
    if (m_table.ColumnCount() == 0)
        return;
    m_sorter.Sort(m_table, column, ascending);
    ShowSortArrow();
}

void TQelListView::SortAsIs() {
    m_sorter.SortAsIs(m_table);
    ShowSortArrow();
}

void TQelListView::ShowSortArrow() {
    const int column = m_table.LastSortColumn();
    header()->setSortIndicatorShown(column >= 0);
    // Qt's header draws its down arrow for Qt::AscendingOrder; this view shows the up arrow
    // for an ascending sort.
    if (column >= 0)
        header()->setSortIndicator(column, m_table.LastSortAscending() ? Qt::DescendingOrder
                                                                       : Qt::AscendingOrder);
}

void TQelListView::Find() {
    m_findStart = 0;
    m_findOldStart = -1;
    if (m_findDialog)
        m_findDialog->deleteLater();
    // Kept when closed, by Cancel or Escape too: F3 searches again with its text.
    m_findDialog = new FindDialog(this);
    connect(m_findDialog, &FindDialog::FindNextRequested, this, &TQelListView::Search);
    m_findDialog->show();
    // Where nothing activates a new window by itself, typing would still go to the table.
    m_findDialog->activateWindow();
}

void TQelListView::SetFindOptions(const FindOptions &options) {
    m_findOptions = options;
    m_model->SetFindOptions(options);
}

QString TQelListView::FilterText() const {
    return m_model->FilterText();
}

void TQelListView::SetFilterText(const QString &text) {
    m_model->SetFilterText(text);
}

bool TQelListView::ReadyToDrinkOnly() const {
    return m_model->ReadyToDrinkOnly();
}

void TQelListView::SetReadyToDrinkOnly(bool only) {
    m_model->SetReadyToDrinkOnly(only);
}

bool TQelListView::IsFiltered() const {
    return m_model->IsFiltered();
}

void TQelListView::ClearFilter() {
    m_model->SetReadyToDrinkOnly(false);
    m_model->SetFilterText(QString());
}

QList<int> TQelListView::ShownRows() const {
    QList<int> rows;
    const int count = m_model->rowCount();
    rows.reserve(count);
    for (int row = 0; row < count; ++row)
        rows.append(m_model->TableRow(row));
    return rows;
}

int TQelListView::ShownRowCount() const {
    return m_model->rowCount();
}

void TQelListView::FindNext() {
    if (m_findDialog && !m_findDialog->Text().isEmpty())
        Search();
}

void TQelListView::FindText(const QString &text) {
    m_findStart = 0;
    m_findOldStart = -1;
    if (m_findDialog)
        m_findDialog->deleteLater();
    m_findDialog = new FindDialog(this);
    connect(m_findDialog, &FindDialog::FindNextRequested, this, &TQelListView::Search);
    m_findDialog->SetText(text);
    FindNext();
}

void TQelListView::FindRefresh() {
    const int first = FirstSelectedRow();
    m_findStart = first >= 0 ? first : 0;
}

void TQelListView::Search() {
    const QString text = m_findDialog ? m_findDialog->Text() : QString();
    // Only the rows shown are searched: a hidden match could not be selected.
    int row = -1;
    for (int shown = m_model->ModelRowAtOrAfter(m_findStart); shown < m_model->rowCount();
         ++shown) {
        const int candidate = m_model->TableRow(shown);
        if (RowMatches(m_table, candidate, text, m_findOptions, m_customFind)) {
            row = candidate;
            break;
        }
    }
    if (m_findDialog)
        m_findDialog->hide(); // kept for F3, which searches again with its text
    if (row >= 0) {
        SelectRow(row);
        emit RowClicked();
        m_findStart = row + 1;
        m_findOldStart = row + 1;
    } else if (m_findOldStart == -1) {
        m_findStart = 0;
        m_prompter.ShowMessage(tr("Search Results"),
                               tr("Search string \"%1\" not found.").arg(text));
    } else {
        m_prompter.ShowMessage(tr("Search Results"),
                               tr("No more instances of \"%1\" found.").arg(text));
    }
    setFocus();
}

QList<int> TQelListView::SelectedRows() const {
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // The ranges of the selection, marked row by row: selectedRows() would test every row
    // against every range, which a scattered selection of a large table makes very slow.
    const int shown = m_model->rowCount();
    std::vector<char> selected(size_t(shown), 0);
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = qMax(0, range.top()); row <= range.bottom() && row < shown; ++row)
            selected[size_t(row)] = 1;
    }
    // The filter keeps table order, so the rows come out in display order and ascending.
    for (int row = 0; row < shown; ++row) {
        if (selected[size_t(row)])
            rows.append(m_model->TableRow(row));
    }
    return rows;
}

int TQelListView::FirstSelectedRow() const {
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

int TQelListView::SelectedRowCountUpTo(int limit) const {
    if (!selectionModel())
        return 0;
    QList<int> rows; // distinct rows seen, at most limit of them
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = qMax(0, range.top());
             row <= range.bottom() && row < m_model->rowCount() && rows.size() < limit; ++row) {
            if (!rows.contains(row))
                rows.append(row);
        }
        if (rows.size() >= limit)
            break;
    }
    return int(rows.size());
}

void TQelListView::SelectRow(int row) {
    clearSelection();
    const int shown = m_model->ModelRow(row);
    if (shown < 0)
        return;
    const QModelIndex index = m_model->index(shown, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(index, QAbstractItemView::EnsureVisible);
}

void TQelListView::RevealRow(int row) {
    if (row >= 0 && row < m_table.RowCount() && m_model->ModelRow(row) < 0)
        ClearFilter();
    SelectRow(row);
}

void TQelListView::SortAsIsShowing(int row) {
    SelectRow(row);
    SortAsIs();
    scrollTo(currentIndex(), QAbstractItemView::EnsureVisible);
}

void TQelListView::SelectRowAfterRemoval(const QList<int> &removedRows) {
    if (removedRows.isEmpty() || m_model->rowCount() == 0)
        return;
    const int first = *std::min_element(removedRows.begin(), removedRows.end());
    const int shown = qMin(m_model->ModelRowAtOrAfter(first), m_model->rowCount() - 1);
    SelectRow(m_model->TableRow(shown));
}

void TQelListView::keyPressEvent(QKeyEvent *event) {
    event->ignore(); // a handler of KeyPressed accepts what it handles
    emit KeyPressed(event);
    if (!event->isAccepted())
        QTreeView::keyPressEvent(event);
}

void TQelListView::mouseReleaseEvent(QMouseEvent *event) {
    QTreeView::mouseReleaseEvent(event);
    emit RowClicked();
}

void TQelListView::mouseDoubleClickEvent(QMouseEvent *event) {
    // The view's own doubleClicked() needs a row under the pointer.
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}
