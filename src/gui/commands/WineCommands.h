#pragma once

#include <QObject>
#include <QPointer>

#include "cellar/CellarColumn.h"

class MainWindow;
class QMenu;
class QWidget;
class WineEditor;

// The commands on the rows of the Wines table: Add (Modify when exactly one wine is selected),
// Derive, Properties, Delete, Clear, Locate Producer and Locate Appellation, Find and Copy Wine
// Summary To Clipboard, with the table's context menu. The wine editor is created once and
// reused; the reference bookkeeping is the core's (WineOperations).
class WineCommands : public QObject {
    Q_OBJECT
public:
    explicit WineCommands(MainWindow &window);

    WineEditor &Editor();

    // The table's context menu ("PopupMenu1"), prepared each time it opens.
    QMenu *BuildContextMenu(QWidget *parent);
    void PrepareContextMenu(QMenu *menu);

    // The tool bar's Add on the Wines page: always adds, whatever is selected.
    void AddFromToolBar();
    // A double-click or Enter on the table: Properties, or Add / Modify, as the options say.
    void QelListViewDblClick();

public slots:
    void AddWine();
    void DeriveWine();
    void ShowWineProperties();
    void DeleteWines();
    void ClearWines();
    void LocateProducer();
    void LocateAppellation();
    void FindWine();
    void CopyWineSummaryToClipboard();

private:
    // Editing mode with the three lists refilled, as every editing command starts.
    WineEditor &PrepareEditor(bool editable);
    // Fills the editor from cells; a date it cannot read is reported and false returned.
    bool FillEditor(const QStringList &cells, bool listsAsEntries);
    void Locate(int wineColumn, CellarTableKind kind, const QString &failure);

    MainWindow &m_window;
    QPointer<WineEditor> m_editor;
};
