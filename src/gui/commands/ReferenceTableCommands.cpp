/*
 * Gives a reference table a context menu of Properties, Add, Find, Clear and Delete, and runs
 * those commands on the table named in the setup. Add and Properties share one record editor made
 * on first use, which PrepareEditor sets up as editable or read-only. Each change commits an undo
 * step named from the setup and marks the window modified. Subclasses supply the editor through
 * CreateEditor and the link pointer through UpdateLinkPointer.
 */
#include "commands/ReferenceTableCommands.h"

#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "cellar/ReferenceBookkeeping.h"
#include "commands/CellarUndoStack.h"
#include "commands/WindowStatus.h"
#include "dialogs/Prompter.h"
#include "editors/ReferenceRecordEditor.h"
#include "settings/Preferences.h"
#include "settings/RememberedValues.h"
#include "views/TQelListView.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

ReferenceTableCommands::ReferenceTableCommands(const CommandContext &context, TQelListView &view,
                                               const RememberedValues &remembered,
                                               ReferenceTableSetup setup)
    : QObject(&view), m_context(context), m_view(view), m_remembered(remembered),
      m_setup(std::move(setup)) {
    CreateActions();
}

void ReferenceTableCommands::CreateActions() {
    auto *menu = new QMenu(&m_view);
    // Names take the setup's suffix, e.g. "PopupMenu2" and "Add2" for the suffix "2".
    menu->setObjectName(QStringLiteral("PopupMenu") + m_setup.menuSuffix);
    // Icons by freedesktop name, as the main window's commands (main/MainActions.cpp).
    const auto item = [this, menu](const char *name, const QString &text, const char *icon,
                                   void (ReferenceTableCommands::*command)()) {
        // QIcon::fromTheme gives an empty icon when the theme lacks the name, which leaves a
        // text-only item.
        QAction *action = menu->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        action->setObjectName(QLatin1String(name) + m_setup.menuSuffix);
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    m_actions.contextMenu = menu;
    m_actions.addText = tr("Add");
    m_actions.modifyText = tr("Modify");
    m_actions.properties = item("Properties", tr("Properties"), "document-properties",
                                &ReferenceTableCommands::ShowProperties);
    m_actions.add = item("Add", m_actions.addText, "list-add", &ReferenceTableCommands::Add);
    menu->addSeparator();
    m_actions.find = item("Find", tr("Find..."), "edit-find", &ReferenceTableCommands::Find);
    menu->addSeparator();
    m_actions.clear =
        item("Clear", tr("Clear"), "edit-clear-all", &ReferenceTableCommands::ClearRows);
    m_actions.deleteRows =
        item("Delete", tr("Delete"), "edit-delete", &ReferenceTableCommands::DeleteRows);
}

ReferenceRecordEditor &ReferenceTableCommands::RecordEditor() {
    if (!m_editor)
        m_editor = CreateEditor(m_context.window.DialogParent());
    return *m_editor;
}

ReferenceRecordEditor &ReferenceTableCommands::PrepareEditor(bool editable) {
    ReferenceRecordEditor &editor = RecordEditor();
    editor.SetEditable(editable);
    // The pointer is reset before the values change; ShowProperties turns it on again after
    // setting them.
    UpdateLinkPointer(false);
    editor.SetReferenceLineVisible(!editable);
    editor.SetOKVisible(editable);
    editor.SetCancelDefault(!editable);
    editor.SetCountries(m_context.preferences.CheckedCountries());
    return editor;
}

void ReferenceTableCommands::MarkModified() {
    m_context.window.SetModified(true);
    if (m_setup.marksAppellationsChanged)
        m_context.cellar.SetAppellationsChanged(true);
}

void ReferenceTableCommands::Add() {
    CellarTable &table = m_context.cellar.Table(m_setup.kind);
    ReferenceRecordEditor &editor = PrepareEditor(true);
    const QList<int> selected = m_view.SelectedRows();
    // Exactly one selected row means Modify that row; none or several means Add, e.g. two selected
    // rows open an empty Add editor.
    const int row = selected.size() == 1 ? selected.first() : -1;
    if (row >= 0) {
        editor.setWindowTitle(m_setup.modifyTitle);
        editor.SetValues(table.RowCells(row));
    } else {
        editor.setWindowTitle(m_setup.addTitle);
        editor.SetValues({});
        // The remembered top country is offered only when the editor has countries to choose from.
        if (!editor.Countries().isEmpty())
            editor.SetCountry(m_remembered.topCountry);
    }
    if (m_context.prompter.RunModal(editor) == QDialog::Accepted) {
        // On Cancel nothing changes but the status bar.
        MarkModified();
        // A renamed row keeps its count and the wines keep the old name.
        if (row >= 0)
            table.SetRowCells(row, editor.Values());
        // The modified row, or the index of the newly appended one, is passed to SortAsIsShowing.
        m_view.SortAsIsShowing(row >= 0 ? row : table.AppendRow(editor.Values(), 0));
        m_context.undo.Commit(row >= 0 ? m_setup.modifyTitle : m_setup.addTitle);
    }
    m_context.window.UpdateStatusBar();
}

void ReferenceTableCommands::ShowProperties() {
    const int row = m_view.FirstSelectedRow();
    // With no selected row there is nothing to show.
    if (row < 0)
        return;
    const Cellar &cellar = m_context.cellar;
    const CellarTable &table = cellar.Table(m_setup.kind);
    ReferenceRecordEditor &editor = PrepareEditor(false);
    editor.setWindowTitle(m_setup.propertiesTitle);
    editor.SetValues(table.RowCells(row));
    UpdateLinkPointer(true);
    // The line is built from the row's reference count, the number of wines and the decimal
    // separator of the sort settings.
    editor.SetReferenceLine(ReferenceLine(m_setup.kind, table.ReferenceCount(row),
                                          cellar.Wines().RowCount(),
                                          m_context.sorter.FormatSettings().decimalSeparator));
    m_context.prompter.RunModal(editor);
}

void ReferenceTableCommands::DeleteRows() {
    CellarTable &table = m_context.cellar.Table(m_setup.kind);
    const QList<int> rows = m_view.SelectedRows();
    // The removal runs between BeginUpdate and EndUpdate; with several rows the step name carries
    // the count, e.g. "Delete 3 Producers".
    table.BeginUpdate();
    table.RemoveRows(rows);
    table.EndUpdate();
    m_view.SelectRowAfterRemoval(rows);
    // The step is committed even when no row was selected; zero rows takes the plural text, e.g.
    // "Delete 0 Producers".
    m_context.undo.Commit(rows.size() == 1 ? m_setup.deleteOneText
                                           : m_setup.deleteManyText.arg(rows.size()));
    MarkModified();
    m_context.window.UpdateStatusBar();
}

void ReferenceTableCommands::ClearRows() {
    // Every row of this table goes, and the mark is set even if the table was already empty.
    m_context.cellar.Table(m_setup.kind).Clear();
    m_context.undo.Commit(m_setup.clearText);
    MarkModified();
    m_context.window.UpdateStatusBar();
}

void ReferenceTableCommands::Find() {
    m_view.Find();
}

void ReferenceTableCommands::AddFromToolBar() {
    // Clearing the selection forces Add into its new-row branch.
    m_view.clearSelection();
    Add();
}

void ReferenceTableCommands::QelListViewDblClick() {
    // The preference decides whether a double click shows or edits; with several rows selected,
    // Add opens an empty editor.
    if (m_context.preferences.HandleDoubleClicksAsPropertiesDisplay)
        ShowProperties();
    else
        Add();
}

void ReferenceTableCommands::SortTable() {
    // Sorting becomes an undo step named "Sort" but does not set the modified mark.
    m_setup.sort(m_context.sorter, m_context.cellar.Table(m_setup.kind));
    m_context.undo.Commit(tr("Sort"));
}
