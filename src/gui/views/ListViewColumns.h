#pragma once

#include "settings/ColumnLayout.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

class QAction;
class QHeaderView;
class QPoint;
class TQelRegistryEnhanced;

// The columns of a table view as the user arranges them: the header's context menu hides and
// shows columns and ends with "Reset Columns"; sections are dragged into another order and
// resized. Only the view changes: the table keeps its own column order.
class ListViewColumns : public QObject {
    Q_OBJECT
public:
    // defaultWidths are the designed widths, one per column.
    ListViewColumns(QHeaderView &header, const QList<int> &defaultWidths);

    // The entry that restores the designed layout, shown at the end of the header's menu.
    void SetResetAction(QAction *action) { m_resetAction = action; }

    ColumnLayout Layout() const;
    void Apply(const ColumnLayout &layout);
    void Reset() { Apply(m_defaults); }
    const ColumnLayout &Defaults() const { return m_defaults; }

    void Restore(TQelRegistryEnhanced &settings, const QString &name);
    void Store(TQelRegistryEnhanced &settings, const QString &name) const;

    // The menu last shown by a right-click on the header.
    QMenu *HeaderMenu() const { return m_menu; }

private:
    void ShowHeaderMenu(const QPoint &at);
    void SetColumnShown(int column, bool shown);

    QHeaderView &m_header;
    ColumnLayout m_defaults;
    // The width each column had when last shown: a hidden section reports none.
    QList<int> m_widths;
    QPointer<QAction> m_resetAction;
    QPointer<QMenu> m_menu;
};
