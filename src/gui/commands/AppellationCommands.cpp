/*
 * Specialises the shared reference-table commands for the Appellations table. It passes the table
 * kind, menu suffix, titles, delete and clear texts, the appellation sort and the
 * appellations-changed flag to the base, and it supplies an AppellationEditor as the record
 * editor.
 */
#include "commands/AppellationCommands.h"

#include "cellar/CellarSorter.h"
#include "editors/AppellationEditor.h"

AppellationCommands::AppellationCommands(const CommandContext &context, TQelListView &view,
                                         const RememberedValues &remembered)
    : ReferenceTableCommands(context, view, remembered,
                             {.kind = CellarTableKind::Appellations,
                              .menuSuffix = QStringLiteral("3"),
                              .addTitle = tr("Add Appellation"),
                              .modifyTitle = tr("Modify Appellation"),
                              .propertiesTitle = tr("Appellation Properties"),
                              .deleteOneText = tr("Delete Appellation"),
                              .deleteManyText = tr("Delete %1 Appellations"),
                              .clearText = tr("Clear Appellations"),
                              .sort = &SortAppellations,
                              .marksAppellationsChanged = true}) {}

// The static cast is valid only while RecordEditor returns an editor built by CreateEditor, which
// here always makes an AppellationEditor.
AppellationEditor &AppellationCommands::Editor() {
    return static_cast<AppellationEditor &>(RecordEditor());
}

ReferenceRecordEditor *AppellationCommands::CreateEditor(QWidget *parent) {
    return new AppellationEditor(Prompts(), parent);
}
