#pragma once

#include "cellar/CellarFind.h"
#include "cellar/CellarSorter.h"

#include <QPointer>
#include <QTreeView>

class CellarTable;
class CellarTableModel;
class ListViewColumns;
#include "views/FindDialog.h"
class Prompter;

// The report view of a table: sorts on a header click with the direction arrow, repeats the
// last sort, and searches all cells from the Find dialog. Sorting reorders the table's rows
// themselves, so what is saved or exported follows what the user sees.
//
// A quick filter may hide rows; everything the view's callers see is in table rows (the
// selected rows, the row to select), and only the rows shown can be selected or found. The
// user arranges the columns through the header (ListViewColumns).
class TQelListView : public QTreeView {
    Q_OBJECT
public:
    TQelListView(CellarTable &table, const CellarSorter &sorter, Prompter &prompter,
                 QWidget *parent = nullptr);

    CellarTable &Table() const { return m_table; }
    CellarTableModel *TableModel() const { return m_model; }
    ListViewColumns &Columns() const { return *m_columns; }

    // The quick filter, and the ready-to-drink condition of the Wines table.
    QString FilterText() const;
    void SetFilterText(const QString &text);
    bool ReadyToDrinkOnly() const;
    void SetReadyToDrinkOnly(bool only);
    bool IsFiltered() const;
    void ClearFilter();
    // The table rows shown, in display order, and how many.
    QList<int> ShownRows() const;
    int ShownRowCount() const;

    void Sort(int column, bool ascending);
    void SortAsIs();
    void Find();
    void FindNext();
    void FindText(const QString &text);
    void FindRefresh();
    FindDialog *CurrentFindDialog() const { return m_findDialog; }

    FindOptions Options() const { return m_findOptions; }
    void SetFindOptions(const FindOptions &options);
    void SetOnCustomFind(CustomFind customFind) { m_customFind = std::move(customFind); }

    // Selected rows in display order; the first selected row or -1.
    QList<int> SelectedRows() const;
    int FirstSelectedRow() const;
    // The number of selected rows, counted no further than limit: cheap on any table.
    int SelectedRowCountUpTo(int limit) const;
    // Selects a table row alone and scrolls to it; nothing is selected when the row is hidden.
    void SelectRow(int row);
    // Selects the row, clearing the filter first when it hides the row.
    void RevealRow(int row);
    // Selects the row alone, repeats the last sort and scrolls to where the row went: how a row
    // that was just added or changed is shown.
    void SortAsIsShowing(int row);
    // After rows were removed: selects the row that now stands where the first removed one
    // stood (the next one shown), else the last row shown; nothing when no row was removed or
    // none is left.
    void SelectRowAfterRemoval(const QList<int> &removedRows);

signals:
    // The user sorted the table with a click on a column's header.
    void HeaderSorted();
    // A click on the view, also raised when a search selects a row.
    void RowClicked();
    // A double-click anywhere in the view: on a row, below the rows or on an empty table.
    void DoubleClicked();
    void KeyPressed(QKeyEvent *event);
    // The filter's text or the ready-to-drink condition changed.
    void FilterChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void HeaderClicked(int column);
    void ShowSortArrow();
    void Search();

    CellarTable &m_table;
    const CellarSorter &m_sorter;
    Prompter &m_prompter;
    CellarTableModel *m_model;
    ListViewColumns *m_columns;
    QPointer<FindDialog> m_findDialog;
    FindOptions m_findOptions;
    CustomFind m_customFind;
    int m_findStart = 0;
    int m_findOldStart = -1;
};
