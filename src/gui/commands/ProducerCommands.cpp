#include "commands/ProducerCommands.h"

#include "main/MainWindow.h"
#include "editors/ProducerEditor.h"

ProducerCommands::ProducerCommands(MainWindow &window)
    : ReferenceTableCommands(window, {.kind = CellarTableKind::Producers,
                                      .menuSuffix = QStringLiteral("2"),
                                      .addTitle = tr("Add Producer"),
                                      .modifyTitle = tr("Modify Producer"),
                                      .propertiesTitle = tr("Producer Properties")}) {}

ProducerEditor &ProducerCommands::Editor() {
    return static_cast<ProducerEditor &>(RecordEditor());
}

ReferenceRecordEditor *ProducerCommands::CreateEditor() {
    return new ProducerEditor(Window().Prompts(), &Window());
}

void ProducerCommands::UpdateLinkPointer(bool properties) {
    ProducerEditor &editor = Editor();
    editor.SetNotesHandPointer(properties &&
                               !ProducerEditor::WebLinkInNotes(editor.Notes()).isEmpty());
}
