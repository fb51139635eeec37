/*
 * Fills the shared reference-table commands with the Producers setup, "2" as the suffix of the
 * menu and action names and SortProducers as the sort, and supplies a ProducerEditor whose notes
 * can show a link pointer.
 */
#include "commands/ProducerCommands.h"

#include "cellar/CellarSorter.h"
#include "editors/ProducerEditor.h"

ProducerCommands::ProducerCommands(const CommandContext &context, TQelListView &view,
                                   const RememberedValues &remembered)
    : ReferenceTableCommands(context, view, remembered,
                             {.kind = CellarTableKind::Producers,
                              .menuSuffix = QStringLiteral("2"),
                              .addTitle = tr("Add Producer"),
                              .modifyTitle = tr("Modify Producer"),
                              .propertiesTitle = tr("Producer Properties"),
                              .deleteOneText = tr("Delete Producer"),
                              .deleteManyText = tr("Delete %1 Producers"),
                              .clearText = tr("Clear Producers"),
                              .sort = &SortProducers}) {}

ProducerEditor &ProducerCommands::Editor() {
    // The static cast relies on CreateEditor below, through which RecordEditor builds its editor.
    return static_cast<ProducerEditor &>(RecordEditor());
}

ReferenceRecordEditor *ProducerCommands::CreateEditor(QWidget *parent) {
    return new ProducerEditor(Prompts(), parent);
}

void ProducerCommands::UpdateLinkPointer(bool properties) {
    ProducerEditor &editor = Editor();
    // The pointer shows only in Properties and only when WebLinkInNotes finds something in the
    // notes; PrepareEditor first calls this with false.
    editor.SetNotesHandPointer(properties &&
                               !ProducerEditor::WebLinkInNotes(editor.Notes()).isEmpty());
}
