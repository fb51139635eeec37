/*
 * Runs the Wines table's commands, each reached through one action of the context menu that the
 * constructor builds once. Add, Derive and Properties share one wine editor, created on first use:
 * each prepares it, fills it from a row or from remembered defaults, and runs it. When the editor
 * is accepted, the row is written through the core's wine operations and kept in view after
 * sorting, then one undo step is committed and the modified mark set. Delete and Clear wrap the
 * core's change in BeginUpdate and EndUpdate before committing. Add, Derive, Delete and Clear end
 * by refreshing the status bar, even when nothing changed.
 */
#include "commands/WineCommands.h"

#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "cellar/WineOperations.h"
#include "commands/CellarUndoStack.h"
#include "commands/WindowStatus.h"
#include "desktop/WindowRoutines.h"
#include "dialogs/Prompter.h"
#include "editors/WineEditor.h"
#include "settings/Preferences.h"
#include "settings/RememberedValues.h"
#include "text/LinkText.h"
#include "views/TQelListView.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace {

// Packs the two auto-populate preferences in AutoPopulate's field order, producers first, for
// AddWineRow and ModifyWineRow.
AutoPopulate AutoPopulateOf(const Preferences &options) {
    return AutoPopulate{options.AutoPopulateProducers, options.AutoPopulateAppellations};
}

} // namespace

// The view is the parent, so these commands and their menu are destroyed with the table's view.
WineCommands::WineCommands(const CommandContext &context, TQelListView &view,
                           const RememberedValues &remembered)
    : QObject(&view), m_context(context), m_view(view), m_remembered(remembered) {
    CreateActions();
}

void WineCommands::CreateActions() {
    // Parented to the view as well; the object names set here and on each action are how the menu
    // and its items are looked up by name.
    auto *menu = new QMenu(&m_view);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    // Icons by freedesktop name, as the main window's commands (main/MainActions.cpp).
    const auto item = [this](QMenu *into, const char *name, const QString &text, const char *icon,
                             void (WineCommands::*slot)()) {
        // Each action gets a themed icon, its object name and its slot. The pointer is returned
        // for m_actions, where the window sets the states; the two Locate items are kept only by
        // their submenu.
        QAction *action = into->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_actions.contextMenu = menu;
    // Both captions are stored so the window can switch the Add item between Add and Modify as the
    // selection changes; the action starts with addText.
    m_actions.addText = tr("&Add");
    m_actions.modifyText = tr("&Modify");
    m_actions.properties = item(menu, "Properties1", tr("&Properties"), "document-properties",
                                &WineCommands::ShowWineProperties);
    m_actions.add = item(menu, "Add1", m_actions.addText, "list-add", &WineCommands::AddWine);
    m_actions.derive = item(menu, "Derive1", tr("De&rive"), "document-new-from-template",
                            &WineCommands::DeriveWine);
    menu->addSeparator();
    m_actions.find = item(menu, "Find1", tr("&Find..."), "edit-find", &WineCommands::FindWine);
    m_actions.copySummary =
        item(menu, "CopyWineSummaryToClipboard1", tr("&Copy Wine Summary To Clipboard"),
             "edit-copy", &WineCommands::CopyWineSummaryToClipboard);
    m_actions.locate =
        menu->addMenu(QIcon::fromTheme(QStringLiteral("find-location")), tr("&Locate"));
    m_actions.locate->setObjectName(QStringLiteral("Locate1"));
    item(m_actions.locate, "Producer2", tr("&Producer"), "go-home", &WineCommands::LocateProducer);
    item(m_actions.locate, "Appellation2", tr("&Appellation"), "mark-location",
         &WineCommands::LocateAppellation);
    menu->addSeparator();
    m_actions.deleteRows =
        item(menu, "Delete1", tr("&Delete"), "edit-delete", &WineCommands::DeleteWines);
    m_actions.clear =
        item(menu, "Clear1", tr("C&lear"), "edit-clear-all", &WineCommands::ClearWines);
}

// The QPointer turns null if the dialog is destroyed, and the next call then creates a fresh
// editor under the window's dialog parent.
WineEditor &WineCommands::Editor() {
    if (!m_editor) {
        m_editor = new WineEditor(m_context.cellar, m_context.preferences, m_context.prompter,
                                  m_context.window.DialogParent());
        m_editor->setObjectName(QStringLiteral("WineEditor"));
    }
    return *m_editor;
}

// Editing shows Just Opened and OK and leaves Cancel non-default; display hides both and makes
// Cancel the default. The notes hand pointer is reset here, so Properties sets it again after
// filling.
WineEditor &WineCommands::PrepareEditor(bool editable) {
    WineEditor &editor = Editor();
    editor.SetEditingMode(editable);
    editor.SetNotesHandPointer(false);
    editor.SetJustOpenedVisible(editable);
    editor.SetOKVisible(editable);
    editor.SetCancelDefault(!editable);
    editor.RefillLists();
    return editor;
}

bool WineCommands::FillEditor(const QStringList &cells, bool listsAsEntries) {
    const QString error = Editor().SetRowCells(cells, listsAsEntries);
    // A non-empty text is SetRowCells's report of a cell it could not read; the caller then does
    // not run the editor.
    if (!error.isEmpty()) {
        m_context.prompter.ShowError(error);
        return false;
    }
    Editor().QuantityEditChange(); // Just Opened follows the quantity
    return true;
}

void WineCommands::AddWine() {
    const QList<int> selected = m_view.SelectedRows();
    // One selected row means Modify, where the row is rewritten in place; none or several mean
    // Add, with the remembered top country, vintage and colour as defaults.
    const bool modify = selected.size() == 1;
    WineEditor &editor = PrepareEditor(true);
    CellarTable &wines = m_context.cellar.Wines();
    if (modify) {
        editor.SetTitle(tr("Modify Wine"));
        // On a failed fill only the status bar is refreshed; the editor is not shown.
        if (!FillEditor(wines.RowCells(selected.first()), false)) {
            m_context.window.UpdateStatusBar();
            return;
        }
    } else {
        editor.SetTitle(tr("Add Wine"));
        editor.SetAddDefaults(m_remembered.topCountry, m_remembered.topVintage,
                              m_remembered.topColor);
        editor.QuantityEditChange();
    }
    if (editor.Execute() == QDialog::Accepted) {
        m_context.window.SetModified(true);
        const QStringList cells = editor.RowCells();
        const AutoPopulate autoPopulate = AutoPopulateOf(m_context.preferences);
        // For Modify this is the only selected row; Add replaces it with the index AddWineRow
        // returns. With three rows selected it starts as the first of them, but is then
        // overwritten by the new row's index.
        int row = selected.value(0, -1);
        if (modify)
            ModifyWineRow(m_context.cellar, row, cells, autoPopulate);
        else
            row = AddWineRow(m_context.cellar, cells, autoPopulate);
        // Keeps the written row in view after the table re-sorts.
        m_view.SortAsIsShowing(row);
        m_context.undo.Commit(modify ? tr("Modify Wine") : tr("Add Wine"));
    }
    m_context.window.UpdateStatusBar();
}

void WineCommands::DeriveWine() {
    const QList<int> selected = m_view.SelectedRows();
    // Derive needs exactly one selected row; otherwise nothing happens, not even a status refresh.
    if (selected.size() != 1)
        return;
    WineEditor &editor = PrepareEditor(true);
    editor.SetTitle(tr("Derive Wine"));
    const QStringList cells = DerivedWineCells(m_context.cellar.Wines().RowCells(selected.first()),
                                               m_remembered.topVintage);
    // The && keeps a failed fill from opening the editor. An accepted editor is always added as a
    // new row, never written over the source row.
    if (FillEditor(cells, false) && editor.Execute() == QDialog::Accepted) {
        m_context.window.SetModified(true);
        m_view.SortAsIsShowing(
            AddWineRow(m_context.cellar, editor.RowCells(), AutoPopulateOf(m_context.preferences)));
        m_context.undo.Commit(tr("Derive Wine"));
    }
    m_context.window.UpdateStatusBar();
}

void WineCommands::ShowWineProperties() {
    // Works on the first selected row, whatever else is selected; with no selection nothing opens.
    const int row = m_view.FirstSelectedRow();
    if (row < 0)
        return;
    WineEditor &editor = PrepareEditor(false);
    editor.SetTitle(tr("Wine Properties"));
    const QStringList cells = m_context.cellar.Wines().RowCells(row);
    if (!FillEditor(cells, true))
        return;
    // A link found in the Notes cell makes the pointer over the notes a hand. The editor's result
    // is ignored, since display mode changes nothing.
    editor.SetNotesHandPointer(!FindLinkInText(cells[WineColumn::Notes]).isEmpty());
    editor.Execute();
}

void WineCommands::DeleteWines() {
    const QList<int> rows = m_view.SelectedRows();
    m_context.cellar.BeginUpdate();
    DeleteWineRows(m_context.cellar, rows);
    m_context.cellar.EndUpdate();
    // Gets the indices as they were before the deletion.
    m_view.SelectRowAfterRemoval(rows);
    // The undo name counts the rows, for example "Delete 3 Wines" for three and "Delete Wine" for
    // one.
    m_context.undo.Commit(rows.size() == 1 ? tr("Delete Wine")
                                           : tr("Delete %1 Wines").arg(rows.size()));
    m_context.window.SetModified(true);
    m_context.window.UpdateStatusBar();
}

void WineCommands::ClearWines() {
    m_context.cellar.BeginUpdate();
    m_context.cellar.ClearWines();
    m_context.cellar.EndUpdate();
    m_context.undo.Commit(tr("Clear Wines"));
    m_context.window.SetModified(true);
    m_context.window.UpdateStatusBar();
}

// The selected wine's cell in wineColumn is the key searched for in the kind's table. For example,
// LocateProducer looks up the wine's Producer cell in the Producers table. A negative result shows
// failure and leaves the page as it is.
void WineCommands::Locate(int wineColumn, CellarTableKind kind, const QString &failure) {
    const int wine = m_view.FirstSelectedRow();
    if (wine < 0)
        return;
    const QString &key = m_context.cellar.Wines().Cell(wine, wineColumn);
    const int row = m_context.cellar.Table(kind).FindListItem(key, 0);
    if (row < 0) {
        m_context.prompter.ShowError(failure);
        return;
    }
    m_context.window.ShowRow(kind, row);
}

void WineCommands::LocateProducer() {
    Locate(WineColumn::Producer, CellarTableKind::Producers, tr("The producer can't be located."));
}

void WineCommands::LocateAppellation() {
    Locate(WineColumn::Appellation, CellarTableKind::Appellations,
           tr("The appellation can't be located."));
}

void WineCommands::FindWine() {
    m_view.Find();
}

void WineCommands::CopyWineSummaryToClipboard() {
    // One summary line per selected row; CopyLinesToClipboard joins them with CR LF.
    CopyLinesToClipboard(BuildWineSummaries(m_context.cellar.Wines(), m_view.SelectedRows()));
}

void WineCommands::AddFromToolBar() {
    // With the selection cleared, AddWine sees no row and always adds.
    m_view.clearSelection();
    AddWine();
}

// The HandleDoubleClicksAsPropertiesDisplay preference chooses between Properties and Add /
// Modify.
void WineCommands::QelListViewDblClick() {
    if (m_context.preferences.HandleDoubleClicksAsPropertiesDisplay)
        ShowWineProperties();
    else
        AddWine();
}

void WineCommands::SortTable() {
    // The table's own multi-column order, committed as one undo step named Sort.
    SortWines(m_context.sorter, m_context.cellar.Wines());
    m_context.undo.Commit(tr("Sort"));
}
