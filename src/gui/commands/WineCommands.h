#pragma once

#include "commands/CommandContext.h"
#include "commands/TableCommands.h"

#include <QObject>
#include <QPointer>

class TQelListView;
class WineEditor;
struct RememberedValues;

// The commands on the rows of the Wines table: Add (Modify when exactly one wine is selected),
// Derive, Properties, Delete, Clear, Locate Producer and Locate Appellation, Find and Copy Wine
// Summary To Clipboard, with the table's context menu ("PopupMenu1"). The wine editor is created
// once and reused; the reference bookkeeping is the core's (WineOperations).
class WineCommands : public QObject, public TableCommands {
    Q_OBJECT
public:
    WineCommands(const CommandContext &context, TQelListView &view,
                 const RememberedValues &remembered);

    WineEditor &Editor();

    const TableActions &Actions() const override { return m_actions; }
    void AddFromToolBar() override;
    void QelListViewDblClick() override;
    void DeleteSelected() override { DeleteWines(); }
    void SortTable() override;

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
    void CreateActions();
    // Editing mode with the three lists refilled, as every editing command starts.
    WineEditor &PrepareEditor(bool editable);
    // Fills the editor from cells; a date it cannot read is reported and false returned.
    bool FillEditor(const QStringList &cells, bool listsAsEntries);
    void Locate(int wineColumn, CellarTableKind kind, const QString &failure);

    CommandContext m_context;
    TQelListView &m_view;
    const RememberedValues &m_remembered;
    TableActions m_actions;
    QPointer<WineEditor> m_editor;
};
