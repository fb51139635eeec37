#include "commands/ReferenceTableCommands.h"

#include "main/MainWindow.h"
#include "editors/ReferenceRecordEditor.h"
#include "views/TQelListView.h"
#include "cellar/ReferenceBookkeeping.h"

#include <QAction>
#include <QMenu>

ReferenceTableCommands::ReferenceTableCommands(MainWindow &window, ReferenceTableSetup setup)
    : m_window(window), m_setup(std::move(setup)) {}

ReferenceRecordEditor &ReferenceTableCommands::RecordEditor() {
    if (!m_editor)
        m_editor = CreateEditor();
    return *m_editor;
}

ReferenceRecordEditor &ReferenceTableCommands::PrepareEditor(bool editable) {
    ReferenceRecordEditor &editor = RecordEditor();
    editor.SetEditable(editable);
    UpdateLinkPointer(false);
    editor.SetReferenceLineVisible(!editable);
    editor.SetOKVisible(editable);
    editor.SetCancelDefault(!editable);
    editor.SetCountries(m_window.Options().CheckedCountries());
    return editor;
}

int ReferenceTableCommands::ShowEditor() {
    return m_showModal ? m_showModal(RecordEditor()) : RecordEditor().ShowModal();
}

void ReferenceTableCommands::MarkModified() {
    m_window.SetModified(true);
    if (m_setup.marksAppellationsChanged)
        m_window.Data().SetAppellationsChanged(true);
}

void ReferenceTableCommands::Add() {
    TQelListView *view = m_window.ListView(m_setup.kind);
    CellarTable &table = m_window.Data().Table(m_setup.kind);
    ReferenceRecordEditor &editor = PrepareEditor(true);
    const QList<int> selected = view->SelectedRows();
    const int row = selected.size() == 1 ? selected.first() : -1;
    if (row >= 0) {
        editor.setWindowTitle(m_setup.modifyTitle);
        editor.SetValues(table.RowCells(row));
    } else {
        editor.setWindowTitle(m_setup.addTitle);
        editor.SetValues({});
        if (!editor.Countries().isEmpty())
            editor.SetCountry(m_window.TopCountry());
    }
    if (ShowEditor() == QDialog::Accepted) {
        MarkModified();
        // A renamed row keeps its count and the wines keep the old name.
        if (row >= 0)
            table.SetRowCells(row, editor.Values());
        else
            table.AppendRow(editor.Values(), 0);
        view->SortAsIs();
    }
    m_window.UpdateStatusBar();
}

void ReferenceTableCommands::ShowProperties() {
    TQelListView *view = m_window.ListView(m_setup.kind);
    const int row = view->FirstSelectedRow();
    if (row < 0)
        return;
    const Cellar &cellar = m_window.Data();
    const CellarTable &table = cellar.Table(m_setup.kind);
    ReferenceRecordEditor &editor = PrepareEditor(false);
    editor.setWindowTitle(m_setup.propertiesTitle);
    editor.SetValues(table.RowCells(row));
    UpdateLinkPointer(true);
    editor.SetReferenceLine(ReferenceLine(m_setup.kind, table.ReferenceCount(row),
                                          cellar.Wines().RowCount(),
                                          m_window.FormatSettings().decimalSeparator));
    ShowEditor();
}

void ReferenceTableCommands::DeleteRows() {
    TQelListView *view = m_window.ListView(m_setup.kind);
    CellarTable &table = m_window.Data().Table(m_setup.kind);
    table.BeginUpdate();
    table.RemoveRows(view->SelectedRows());
    table.EndUpdate();
    m_window.UpdateStatusBar();
    MarkModified();
}

void ReferenceTableCommands::ClearRows() {
    m_window.Data().Table(m_setup.kind).Clear();
    m_window.UpdateStatusBar();
    MarkModified();
}

void ReferenceTableCommands::Find() {
    m_window.ListView(m_setup.kind)->Find();
}

void ReferenceTableCommands::AddFromToolBar() {
    m_window.ListView(m_setup.kind)->clearSelection();
    Add();
}

void ReferenceTableCommands::QelListViewDblClick() {
    if (m_window.Options().HandleDoubleClicksAsPropertiesDisplay)
        ShowProperties();
    else
        Add();
}

QMenu *ReferenceTableCommands::BuildContextMenu(QWidget *parent) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu") + m_setup.menuSuffix);
    const auto item = [this, menu](const char *name, const QString &text,
                                   void (ReferenceTableCommands::*command)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name) + m_setup.menuSuffix);
        connect(action, &QAction::triggered, this, command);
    };
    item("Properties", tr("Properties"), &ReferenceTableCommands::ShowProperties);
    item("Add", tr("Add"), &ReferenceTableCommands::Add);
    menu->addSeparator();
    item("Find", tr("Find..."), &ReferenceTableCommands::Find);
    menu->addSeparator();
    item("Clear", tr("Clear"), &ReferenceTableCommands::ClearRows);
    item("Delete", tr("Delete"), &ReferenceTableCommands::DeleteRows);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { PrepareContextMenu(menu); });
    return menu;
}

void ReferenceTableCommands::PrepareContextMenu(QMenu *menu) {
    const TQelListView *view = m_window.ListView(m_setup.kind);
    const qsizetype selected = view->SelectedRows().size();
    const bool rows = view->Table().RowCount() > 0;
    const auto action = [this, menu](const char *name) {
        return menu->findChild<QAction *>(QLatin1String(name) + m_setup.menuSuffix);
    };
    QAction *properties = action("Properties");
    QAction *add = action("Add");
    properties->setEnabled(selected == 1);
    add->setText(selected == 1 ? tr("Modify") : tr("Add"));
    add->setEnabled(true);
    menu->setDefaultAction(m_window.Options().HandleDoubleClicksAsPropertiesDisplay ? properties
                                                                                    : add);
    action("Find")->setEnabled(rows);
    action("Clear")->setEnabled(rows);
    action("Delete")->setEnabled(selected > 0);
}
