#pragma once

#include "cellar/CellarColumn.h"

#include <QString>

class QAction;
class QMenu;

// The actions of a table's context menu. The command class creates them once and connects them;
// the window sets their states (one place for every command's state). Actions a table does not
// have stay null.
struct TableActions {
    QAction *properties = nullptr;
    QAction *add = nullptr; // reads modifyText while exactly one row is selected
    QString addText;
    QString modifyText;
    QAction *derive = nullptr;
    QAction *find = nullptr;
    QAction *copySummary = nullptr;
    QMenu *locate = nullptr;
    QAction *clear = nullptr;
    QAction *deleteRows = nullptr;
    QMenu *contextMenu = nullptr;
};

// The commands of one table, looked up by its kind, so that the window treats the three tables
// alike.
class TableCommands {
public:
    virtual ~TableCommands() = default;

    virtual const TableActions &Actions() const = 0;
    // The tool bar's Add on the table's page: always a new row, whatever is selected.
    virtual void AddFromToolBar() = 0;
    // A double-click or Enter on the table: Properties, or Add / Modify, as the preferences say.
    virtual void QelListViewDblClick() = 0;
    // The Delete key.
    virtual void DeleteSelected() = 0;
    // The tool bar's Sort: the table's own order on several columns.
    virtual void SortTable() = 0;
};
