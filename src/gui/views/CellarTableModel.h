#pragma once

#include "cellar/CellarTable.h"
#include "cellar/TableRowFilter.h"

#include <QAbstractTableModel>

#include <functional>

// Shows one core table in a report view, or the rows of it that a quick filter lets through.
// The model holds no copy of the rows: it reads the table's cells on demand and forwards the
// table's notifications, so 100,000 rows open as fast as 100. A bulk update of the table becomes
// one model reset. While a filter is active, model row r is the table row FilteredRows()[r]; the
// filter never reorders rows, so what is shown stays in the table's own (sorted) order.
class CellarTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CellarTableModel(CellarTable &table, QObject *parent = nullptr);

    CellarTable &Table() const { return m_table; }
    // Wine rows are coloured, and ready to drink, against this year (the current one unless a
    // test sets it).
    int CurrentYear() const { return m_currentYear; }
    void SetCurrentYear(int year);

    // The quick filter: rows with a cell that contains the text, folded as Find folds it.
    QString FilterText() const { return m_filter.Text(); }
    void SetFilterText(const QString &text);
    void SetFindOptions(const FindOptions &options);
    // Only the wines that should be drunk now (the Wines table).
    bool ReadyToDrinkOnly() const { return m_readyToDrinkOnly; }
    void SetReadyToDrinkOnly(bool only);
    bool IsFiltered() const { return m_filter.IsActive(); }

    // The table row shown at a model row, and the model row of a table row (-1 when hidden).
    int TableRow(int modelRow) const;
    int ModelRow(int tableRow) const;
    // The model row of the first shown table row at or after tableRow, or rowCount().
    int ModelRowAtOrAfter(int tableRow) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // The filter's text or condition changed (the rows shown changed with it).
    void FilterChanged();

private:
    void BeginReset();
    void EndReset();
    void InsertTableRows(int first, int last);
    void BeginRemoveTableRows(int first, int last);
    void EndRemoveTableRows(int first, int last);
    void MoveToNewRows(const QList<int> &newIndexOfOld);
    void TableRowChanged(int row);
    // Changes the filter as one layout change that keeps the selection on the rows still shown.
    void ChangeFilter(const std::function<void()> &change);

    CellarTable &m_table;
    TableRowFilter m_filter;
    // Cleared and bulk-updated tables both reset the model; a nested pair resets once.
    int m_resetDepth = 0;
    int m_currentYear;
    bool m_readyToDrinkOnly = false;
    bool m_removingShownRows = false;
};
