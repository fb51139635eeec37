#include "commands/WineCommands.h"

#include "main/MainWindow.h"
#include "dialogs/Prompter.h"
#include "views/TQelListView.h"
#include "desktop/WindowRoutines.h"
#include "editors/WineEditor.h"
#include "cellar/WineOperations.h"
#include "text/LinkText.h"

#include <QAction>
#include <QFont>
#include <QMenu>

namespace {

AutoPopulate AutoPopulateOf(const Preferences &options) {
    return AutoPopulate{options.AutoPopulateProducers, options.AutoPopulateAppellations};
}

} // namespace

WineCommands::WineCommands(MainWindow &window) : QObject(&window), m_window(window) {}

WineEditor &WineCommands::Editor() {
    if (!m_editor) {
        m_editor = new WineEditor(m_window.Data(), m_window.Options(), m_window.Prompts(),
                                  &m_window);
        m_editor->setObjectName(QStringLiteral("WineEditor"));
    }
    return *m_editor;
}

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
    if (!error.isEmpty()) {
        m_window.Prompts().ShowError(error);
        return false;
    }
    Editor().QuantityEditChange(); // Just Opened follows the quantity
    return true;
}

void WineCommands::AddWine() {
    TQelListView *view = m_window.ListView(CellarTableKind::Wines);
    const QList<int> selected = view->SelectedRows();
    const bool modify = selected.size() == 1;
    WineEditor &editor = PrepareEditor(true);
    CellarTable &wines = m_window.Data().Wines();
    if (modify) {
        editor.SetTitle(tr("Modify Wine"));
        if (!FillEditor(wines.RowCells(selected.first()), false)) {
            m_window.UpdateStatusBar();
            return;
        }
    } else {
        editor.SetTitle(tr("Add Wine"));
        editor.SetAddDefaults(m_window.TopCountry(), m_window.TopVintage(), m_window.TopColor());
        editor.QuantityEditChange();
    }
    if (editor.Execute() == QDialog::Accepted) {
        m_window.SetModified(true);
        const QStringList cells = editor.RowCells();
        if (modify)
            ModifyWineRow(m_window.Data(), selected.first(), cells, AutoPopulateOf(m_window.Options()));
        else
            AddWineRow(m_window.Data(), cells, AutoPopulateOf(m_window.Options()));
        view->SortAsIs();
    }
    m_window.UpdateStatusBar();
}

void WineCommands::DeriveWine() {
    TQelListView *view = m_window.ListView(CellarTableKind::Wines);
    const QList<int> selected = view->SelectedRows();
    if (selected.size() != 1)
        return;
    WineEditor &editor = PrepareEditor(true);
    editor.SetTitle(tr("Derive Wine"));
    QStringList cells = m_window.Data().Wines().RowCells(selected.first());
    cells[WineColumn::Vintage] = m_window.TopVintage();
    cells[WineColumn::Quantity] = QStringLiteral("1");
    cells[WineColumn::DatePurchased].clear();
    cells[WineColumn::LocationPurchased].clear();
    cells[WineColumn::DateOpened].clear();
    cells[WineColumn::Rating] = QStringLiteral("0");
    cells[WineColumn::DrinkBy].clear();
    cells[WineColumn::Notes].clear();
    if (FillEditor(cells, false) && editor.Execute() == QDialog::Accepted) {
        m_window.SetModified(true);
        AddWineRow(m_window.Data(), editor.RowCells(), AutoPopulateOf(m_window.Options()));
        view->SortAsIs();
    }
    m_window.UpdateStatusBar();
}

void WineCommands::ShowWineProperties() {
    const int row = m_window.ListView(CellarTableKind::Wines)->FirstSelectedRow();
    if (row < 0)
        return;
    WineEditor &editor = PrepareEditor(false);
    editor.SetTitle(tr("Wine Properties"));
    const QStringList cells = m_window.Data().Wines().RowCells(row);
    if (!FillEditor(cells, true))
        return;
    editor.SetNotesHandPointer(!FindLinkInText(cells[WineColumn::Notes]).isEmpty());
    editor.Execute();
}

void WineCommands::DeleteWines() {
    TQelListView *view = m_window.ListView(CellarTableKind::Wines);
    m_window.Data().BeginUpdate();
    DeleteWineRows(m_window.Data(), view->SelectedRows());
    m_window.Data().EndUpdate();
    m_window.UpdateStatusBar();
    m_window.SetModified(true);
}

void WineCommands::ClearWines() {
    m_window.Data().BeginUpdate();
    m_window.Data().ClearWines();
    m_window.Data().EndUpdate();
    m_window.UpdateStatusBar();
    m_window.SetModified(true);
}

void WineCommands::Locate(int wineColumn, CellarTableKind kind, const QString &failure) {
    const int wine = m_window.ListView(CellarTableKind::Wines)->FirstSelectedRow();
    if (wine < 0)
        return;
    const QString &key = m_window.Data().Wines().Cell(wine, wineColumn);
    const int row = m_window.Data().Table(kind).FindListItem(key, 0);
    if (row < 0) {
        m_window.Prompts().ShowError(failure);
        return;
    }
    m_window.ShowPage(kind);
    m_window.ListView(kind)->SelectRow(row);
    m_window.UpdateStatusBar();
}

void WineCommands::LocateProducer() {
    Locate(WineColumn::Producer, CellarTableKind::Producers, tr("The producer can't be located."));
}

void WineCommands::LocateAppellation() {
    Locate(WineColumn::Appellation, CellarTableKind::Appellations,
           tr("The appellation can't be located."));
}

void WineCommands::FindWine() { m_window.ListView(CellarTableKind::Wines)->Find(); }

void WineCommands::CopyWineSummaryToClipboard() {
    const QList<int> rows = m_window.ListView(CellarTableKind::Wines)->SelectedRows();
    CopyLinesToClipboard(BuildWineSummaries(m_window.Data().Wines(), rows));
}

void WineCommands::AddFromToolBar() {
    m_window.ListView(CellarTableKind::Wines)->clearSelection();
    AddWine();
}

void WineCommands::QelListViewDblClick() {
    if (m_window.Options().HandleDoubleClicksAsPropertiesDisplay)
        ShowWineProperties();
    else
        AddWine();
}

QMenu *WineCommands::BuildContextMenu(QWidget *parent) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this, menu](QMenu *into, const char *name, const QString &text,
                                   void (WineCommands::*slot)()) {
        QAction *action = into->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item(menu, "Properties1", tr("&Properties"), &WineCommands::ShowWineProperties);
    item(menu, "Add1", tr("&Add"), &WineCommands::AddWine);
    item(menu, "Derive1", tr("De&rive"), &WineCommands::DeriveWine);
    menu->addSeparator();
    item(menu, "Find1", tr("&Find..."), &WineCommands::FindWine);
    item(menu, "CopyWineSummaryToClipboard1", tr("&Copy Wine Summary To Clipboard"),
         &WineCommands::CopyWineSummaryToClipboard);
    QMenu *locate = menu->addMenu(tr("&Locate"));
    locate->setObjectName(QStringLiteral("Locate1"));
    item(locate, "Producer2", tr("&Producer"), &WineCommands::LocateProducer);
    item(locate, "Appellation2", tr("&Appellation"), &WineCommands::LocateAppellation);
    menu->addSeparator();
    item(menu, "Delete1", tr("&Delete"), &WineCommands::DeleteWines);
    item(menu, "Clear1", tr("C&lear"), &WineCommands::ClearWines);
    return menu;
}

void WineCommands::PrepareContextMenu(QMenu *menu) {
    const TQelListView *view = m_window.ListView(CellarTableKind::Wines);
    const qsizetype selected = view->SelectedRows().size();
    const bool rows = view->Table().RowCount() > 0;
    const auto action = [menu](const char *name) {
        return menu->findChild<QAction *>(QLatin1String(name));
    };
    const bool properties = m_window.Options().HandleDoubleClicksAsPropertiesDisplay;
    action("Properties1")->setEnabled(selected == 1);
    action("Add1")->setText(selected == 1 ? tr("&Modify") : tr("&Add"));
    menu->setDefaultAction(properties ? action("Properties1") : action("Add1"));
    action("Find1")->setEnabled(rows);
    action("CopyWineSummaryToClipboard1")->setEnabled(selected > 0);
    action("Clear1")->setEnabled(rows);
    if (auto *locate = menu->findChild<QMenu *>(QStringLiteral("Locate1")))
        locate->setEnabled(selected == 1);
    action("Delete1")->setEnabled(selected > 0);
    action("Derive1")->setEnabled(selected == 1);
}
