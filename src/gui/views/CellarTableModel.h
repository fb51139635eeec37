#pragma once

#include "cellar/CellarTable.h"

#include <QAbstractTableModel>

// Shows one core table in a report view. The model holds no copy of the rows: it reads the
// table's cells on demand and forwards the table's notifications, so 100,000 rows open as fast
// as 100. A bulk update of the table becomes one model reset.
class CellarTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CellarTableModel(CellarTable &table, QObject *parent = nullptr);

    CellarTable &Table() const { return m_table; }
    // Wine rows are coloured against this year (the current one unless a test sets it).
    void SetCurrentYear(int year) { m_currentYear = year; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void MoveToNewRows(const QList<int> &newIndexOfOld);

    CellarTable &m_table;
    // Cleared and bulk-updated tables both reset the model; a nested pair resets once.
    int m_resetDepth = 0;
    int m_currentYear;
};
