/*
 * Carries out the Appellations page's commands on the cellar's Appellations table through the main
 * window's list view. Add and Properties share one editor. PrepareEditor puts it in editing or
 * display mode and reloads its country entries. The command then fills it from the selected row,
 * and ShowEditor runs it modally or through the hook set by SetShowModal. Accepted edits are
 * written back to the table and mark both the window and the cellar's appellations as changed. The
 * context menu's items are found by object name each time it opens.
 */
#include "AppellationCommands.h"

#include "AppellationEditor.h"
#include "MainWindow.h"
#include "TQelListView.h"
#include "cellar/ReferenceBookkeeping.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr CellarTableKind kKind = CellarTableKind::Appellations;

} // namespace

AppellationCommands::AppellationCommands(MainWindow &window) : m_window(window) {}

// QPointer becomes null if the dialog is destroyed along with its parent window, and the next call
// then builds a new one; otherwise the same dialog is reused.
AppellationEditor &AppellationCommands::Editor() {
    if (!m_editor)
        m_editor = new AppellationEditor(m_window.Prompts(), &m_window);
    return *m_editor;
}

// This must run before any values are set, because SetCountries clears the entries and leaves the
// country blank, so a country chosen earlier would be lost. Editing shows OK as the default
// button; display hides OK, shows the reference line and makes Cancel the default.
AppellationEditor &AppellationCommands::PrepareEditor(bool editable) {
    AppellationEditor &editor = Editor();
    editor.SetEditable(editable);
    editor.SetReferenceLineVisible(!editable);
    editor.SetOKVisible(editable);
    editor.SetCancelDefault(!editable);
    editor.SetCountries(m_window.Options().CheckedCountries());
    return editor;
}

int AppellationCommands::ShowEditor() {
    // When a hook is set it replaces exec(), so the command can run without a modal event loop.
    return m_showModal ? m_showModal(Editor()) : Editor().ShowModal();
}

void AppellationCommands::AddAppellation() {
    TQelListView *view = m_window.ListView(kKind);
    Cellar &cellar = m_window.Data();
    CellarTable &appellations = cellar.Appellations();
    AppellationEditor &editor = PrepareEditor(true);
    const QList<int> selected = view->SelectedRows();
    // Exactly one selected row means Modify that row; none or several, such as rows 2 and 5, give
    // -1 and a new row is added.
    const int row = selected.size() == 1 ? selected.first() : -1;
    if (row >= 0) {
        editor.setWindowTitle(tr("Modify Appellation"));
        editor.SetValues(appellations.RowCells(row));
    } else {
        editor.setWindowTitle(tr("Add Appellation"));
        editor.SetValues({});
        // With no country entries there is nothing to choose from; otherwise the top country is
        // chosen, or the list stays blank if it is not among the entries.
        if (!editor.Countries().isEmpty())
            editor.SetCountry(m_window.TopCountry());
    }
    // A cancelled dialog leaves the table and the changed flags as they were; the status bar is
    // refreshed either way.
    if (ShowEditor() == QDialog::Accepted) {
        m_window.SetModified(true);
        cellar.SetAppellationsChanged(true);
        // A renamed appellation keeps its count and the wines keep the old name.
        if (row >= 0)
            appellations.SetRowCells(row, editor.Values());
        else
            appellations.AppendRow(editor.Values(), 0);
        view->SortAsIs();
    }
    m_window.UpdateStatusBar();
}

void AppellationCommands::ShowAppellationProperties() {
    TQelListView *view = m_window.ListView(kKind);
    const int row = view->FirstSelectedRow();
    if (row < 0)
        return;
    const Cellar &cellar = m_window.Data();
    AppellationEditor &editor = PrepareEditor(false);
    editor.setWindowTitle(tr("Appellation Properties"));
    editor.SetValues(cellar.Appellations().RowCells(row));
    editor.SetReferenceLine(ReferenceLine(kKind, cellar.Appellations().ReferenceCount(row),
                                          cellar.Wines().RowCount(),
                                          m_window.FormatSettings().decimalSeparator));
    ShowEditor();
}

void AppellationCommands::DeleteAppellations() {
    TQelListView *view = m_window.ListView(kKind);
    Cellar &cellar = m_window.Data();
    cellar.Appellations().BeginUpdate();
    cellar.Appellations().RemoveRows(view->SelectedRows());
    cellar.Appellations().EndUpdate();
    // This runs even when nothing is selected; the context menu enables Delete only when at least
    // one row is.
    m_window.UpdateStatusBar();
    m_window.SetModified(true);
    cellar.SetAppellationsChanged(true);
}

void AppellationCommands::ClearAppellations() {
    Cellar &cellar = m_window.Data();
    cellar.Appellations().Clear();
    m_window.UpdateStatusBar();
    m_window.SetModified(true);
    cellar.SetAppellationsChanged(true);
}

void AppellationCommands::FindAppellation() {
    m_window.ListView(kKind)->Find();
}

void AppellationCommands::AddFromToolBar() {
    // With no selection, AddAppellation computes row -1 and takes its Add branch.
    m_window.ListView(kKind)->clearSelection();
    AddAppellation();
}

void AppellationCommands::QelListViewDblClick() {
    if (m_window.Options().HandleDoubleClicksAsPropertiesDisplay)
        ShowAppellationProperties();
    else
        AddAppellation();
}

QMenu *AppellationCommands::BuildContextMenu(QWidget *parent) {
    auto *menu = new QMenu(parent);
    // PrepareContextMenu looks these object names up with findChild, so renaming one here alone
    // leaves it with a null action.
    menu->setObjectName(QStringLiteral("PopupMenu3"));
    const auto item = [menu](const char *name, const QString &text) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    connect(item("Properties3", tr("Properties")), &QAction::triggered, this,
            &AppellationCommands::ShowAppellationProperties);
    connect(item("Add3", tr("Add")), &QAction::triggered, this,
            &AppellationCommands::AddAppellation);
    menu->addSeparator();
    connect(item("Find3", tr("Find...")), &QAction::triggered, this,
            &AppellationCommands::FindAppellation);
    menu->addSeparator();
    connect(item("Clear3", tr("Clear")), &QAction::triggered, this,
            &AppellationCommands::ClearAppellations);
    connect(item("Delete3", tr("Delete")), &QAction::triggered, this,
            &AppellationCommands::DeleteAppellations);
    // The menu is prepared on every opening, so its items follow the selection and row count at
    // that moment.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { PrepareContextMenu(menu); });
    return menu;
}

void AppellationCommands::PrepareContextMenu(QMenu *menu) {
    const TQelListView *view = m_window.ListView(kKind);
    // Example: two selected rows disable Properties, keep the caption Add and enable Delete; an
    // empty table also disables Find and Clear.
    const qsizetype selected = view->SelectedRows().size();
    const bool rows = view->Table().RowCount() > 0;
    auto *properties = menu->findChild<QAction *>(QStringLiteral("Properties3"));
    auto *add = menu->findChild<QAction *>(QStringLiteral("Add3"));
    properties->setEnabled(selected == 1);
    add->setText(selected == 1 ? tr("Modify") : tr("Add"));
    add->setEnabled(true);
    menu->setDefaultAction(m_window.Options().HandleDoubleClicksAsPropertiesDisplay ? properties
                                                                                    : add);
    menu->findChild<QAction *>(QStringLiteral("Find3"))->setEnabled(rows);
    menu->findChild<QAction *>(QStringLiteral("Clear3"))->setEnabled(rows);
    menu->findChild<QAction *>(QStringLiteral("Delete3"))->setEnabled(selected > 0);
}
