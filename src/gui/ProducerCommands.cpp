/*
 * Carries out the Producers page's commands on the cellar's Producers table through the main
 * window's list view. Add and Properties share one editor. PrepareEditor sets its mode, resets the
 * notes hand pointer and reloads its country entries, and the command then fills it from the
 * selected row. ShowEditor runs it modally or through the hook set by SetShowModal. Accepted edits
 * are written back to the table and mark the window modified. The context menu's items are found
 * by object name each time it opens.
 */
#include "ProducerCommands.h"

#include "MainWindow.h"
#include "ProducerEditor.h"
#include "TQelListView.h"
#include "cellar/ReferenceBookkeeping.h"

#include <QAction>
#include <QMenu>

namespace {

constexpr CellarTableKind kKind = CellarTableKind::Producers;

} // namespace

ProducerCommands::ProducerCommands(MainWindow &window) : m_window(window) {}

ProducerEditor &ProducerCommands::Editor() {
    // QPointer becomes null if the dialog is destroyed along with its parent window, and the next
    // call then builds a new one.
    if (!m_editor)
        m_editor = new ProducerEditor(m_window.Prompts(), &m_window);
    return *m_editor;
}

ProducerEditor &ProducerCommands::PrepareEditor(bool editable) {
    ProducerEditor &editor = Editor();
    editor.SetEditable(editable);
    // The hand pointer is off in both modes here; Properties turns it on afterwards only when the
    // notes hold a web link.
    editor.SetNotesHandPointer(false);
    editor.SetReferenceLineVisible(!editable);
    editor.SetOKVisible(editable);
    editor.SetCancelDefault(!editable);
    // Reloading the countries blanks the choice, so the row's values must be set after this call.
    editor.SetCountries(m_window.Options().CheckedCountries());
    return editor;
}

int ProducerCommands::ShowEditor() {
    return m_showModal ? m_showModal(Editor()) : Editor().ShowModal();
}

void ProducerCommands::AddProducer() {
    TQelListView *view = m_window.ListView(kKind);
    CellarTable &producers = m_window.Data().Producers();
    ProducerEditor &editor = PrepareEditor(true);
    const QList<int> selected = view->SelectedRows();
    // Exactly one selected row means Modify that row; none or several give -1 and a new row is
    // appended.
    const int row = selected.size() == 1 ? selected.first() : -1;
    if (row >= 0) {
        editor.setWindowTitle(tr("Modify Producer"));
        editor.SetValues(producers.RowCells(row));
    } else {
        editor.setWindowTitle(tr("Add Producer"));
        editor.SetValues({});
        // With no country entries nothing can be chosen; a top country that is not among the
        // entries leaves the list blank.
        if (!editor.Countries().isEmpty())
            editor.SetCountry(m_window.TopCountry());
    }
    // A cancelled dialog leaves the table and the modified flag as they were; the status bar is
    // refreshed either way.
    if (ShowEditor() == QDialog::Accepted) {
        m_window.SetModified(true);
        // A renamed producer keeps its count and the wines keep the old name.
        if (row >= 0)
            producers.SetRowCells(row, editor.Values());
        else
            producers.AppendRow(editor.Values(), 0);
        view->SortAsIs();
    }
    m_window.UpdateStatusBar();
}

void ProducerCommands::ShowProducerProperties() {
    TQelListView *view = m_window.ListView(kKind);
    // Properties needs a selection; with none it returns without showing anything.
    const int row = view->FirstSelectedRow();
    if (row < 0)
        return;
    const Cellar &cellar = m_window.Data();
    ProducerEditor &editor = PrepareEditor(false);
    editor.setWindowTitle(tr("Producer Properties"));
    editor.SetValues(cellar.Producers().RowCells(row));
    // This is checked after SetValues, because it reads the notes the editor now holds.
    editor.SetNotesHandPointer(!ProducerEditor::WebLinkInNotes(editor.Notes()).isEmpty());
    editor.SetReferenceLine(ReferenceLine(kKind, cellar.Producers().ReferenceCount(row),
                                          cellar.Wines().RowCount(),
                                          m_window.FormatSettings().decimalSeparator));
    // The result is ignored because the dialog is read-only and shows no OK button.
    ShowEditor();
}

void ProducerCommands::DeleteProducers() {
    TQelListView *view = m_window.ListView(kKind);
    CellarTable &producers = m_window.Data().Producers();
    producers.BeginUpdate();
    producers.RemoveRows(view->SelectedRows());
    producers.EndUpdate();
    // This runs even when nothing is selected; the context menu enables Delete only when at least
    // one row is.
    m_window.UpdateStatusBar();
    m_window.SetModified(true);
}

void ProducerCommands::ClearProducers() {
    m_window.Data().Producers().Clear();
    m_window.UpdateStatusBar();
    m_window.SetModified(true);
}

void ProducerCommands::FindProducer() {
    m_window.ListView(kKind)->Find();
}

void ProducerCommands::AddFromToolBar() {
    // With no selection, AddProducer computes row -1 and takes its Add branch.
    m_window.ListView(kKind)->clearSelection();
    AddProducer();
}

void ProducerCommands::QelListViewDblClick() {
    if (m_window.Options().HandleDoubleClicksAsPropertiesDisplay)
        ShowProducerProperties();
    else
        AddProducer();
}

QMenu *ProducerCommands::BuildContextMenu(QWidget *parent) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu2"));
    // PrepareContextMenu looks these object names up with findChild, so they must match there.
    const auto item = [menu](const char *name, const QString &text) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    connect(item("Properties2", tr("Properties")), &QAction::triggered, this,
            &ProducerCommands::ShowProducerProperties);
    connect(item("Add2", tr("Add")), &QAction::triggered, this, &ProducerCommands::AddProducer);
    menu->addSeparator();
    connect(item("Find2", tr("Find...")), &QAction::triggered, this,
            &ProducerCommands::FindProducer);
    menu->addSeparator();
    connect(item("Clear2", tr("Clear")), &QAction::triggered, this,
            &ProducerCommands::ClearProducers);
    connect(item("Delete2", tr("Delete")), &QAction::triggered, this,
            &ProducerCommands::DeleteProducers);
    // The menu is prepared on every opening, so its items follow the current selection and row
    // count.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { PrepareContextMenu(menu); });
    return menu;
}

void ProducerCommands::PrepareContextMenu(QMenu *menu) {
    const TQelListView *view = m_window.ListView(kKind);
    // Example: one selected row enables Properties and Delete and renames Add to Modify; an empty
    // table disables Find and Clear.
    const qsizetype selected = view->SelectedRows().size();
    const bool rows = view->Table().RowCount() > 0;
    auto *properties = menu->findChild<QAction *>(QStringLiteral("Properties2"));
    auto *add = menu->findChild<QAction *>(QStringLiteral("Add2"));
    properties->setEnabled(selected == 1);
    add->setText(selected == 1 ? tr("Modify") : tr("Add"));
    add->setEnabled(true);
    // The default item matches what a double-click on the table does.
    menu->setDefaultAction(m_window.Options().HandleDoubleClicksAsPropertiesDisplay ? properties
                                                                                    : add);
    menu->findChild<QAction *>(QStringLiteral("Find2"))->setEnabled(rows);
    menu->findChild<QAction *>(QStringLiteral("Clear2"))->setEnabled(rows);
    menu->findChild<QAction *>(QStringLiteral("Delete2"))->setEnabled(selected > 0);
}
