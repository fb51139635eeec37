#pragma once

#include "commands/CommandContext.h"
#include "commands/TableCommands.h"

#include <QObject>
#include <QPointer>
#include <QString>

class CellarTable;
class ReferenceRecordEditor;
class TQelListView;
struct RememberedValues;

// What tells one reference table's commands from the other's.
struct ReferenceTableSetup {
    CellarTableKind kind;
    QString menuSuffix; // ends every name in the context menu: "PopupMenu2", "Add2" ...
    QString addTitle;
    QString modifyTitle;
    QString propertiesTitle;
    // The names of the undo steps: "Delete Producer", "Delete %1 Producers", "Clear Producers".
    QString deleteOneText;
    QString deleteManyText;
    QString clearText;
    // The table's own order on several columns (SortProducers, SortAppellations).
    void (*sort)(const CellarSorter &sorter, CellarTable &table) = nullptr;
    // Every change to the rows sets the appellations-changed mark, since the lists drawn from
    // the appellations follow them.
    bool marksAppellationsChanged = false;
};

// The commands on the rows of a reference table (Producers, Appellations): Add (Modify when
// exactly one row is selected), Properties, Delete, Clear and Find, with the table's context
// menu ("PopupMenu" and the suffix, with the items "Properties", "Add", "Find", "Clear" and
// "Delete" and the suffix). Add and Properties drive the table's editor, which is created once
// and reused.
class ReferenceTableCommands : public QObject, public TableCommands {
    Q_OBJECT
public:
    ReferenceTableCommands(const CommandContext &context, TQelListView &view,
                           const RememberedValues &remembered, ReferenceTableSetup setup);

    ReferenceRecordEditor &RecordEditor();

    const TableActions &Actions() const override { return m_actions; }
    void AddFromToolBar() override;
    void QelListViewDblClick() override;
    void DeleteSelected() override { DeleteRows(); }
    void SortTable() override;

protected:
    virtual ReferenceRecordEditor *CreateEditor(QWidget *parent) = 0;
    // Properties may make a link in the row clickable; editing never does.
    virtual void UpdateLinkPointer(bool /*properties*/) {}

    Prompter &Prompts() const { return m_context.prompter; }

    void Add();
    void ShowProperties();
    void DeleteRows();
    void ClearRows();
    void Find();

private:
    void CreateActions();
    // Editing or display mode, with the checked countries as the country entries.
    ReferenceRecordEditor &PrepareEditor(bool editable);
    void MarkModified();

    CommandContext m_context;
    TQelListView &m_view;
    const RememberedValues &m_remembered;
    const ReferenceTableSetup m_setup;
    TableActions m_actions;
    QPointer<ReferenceRecordEditor> m_editor;
};
