#include "commands/AppellationCommands.h"

#include "editors/AppellationEditor.h"
#include "main/MainWindow.h"

AppellationCommands::AppellationCommands(MainWindow &window)
    : ReferenceTableCommands(window, {.kind = CellarTableKind::Appellations,
                                      .menuSuffix = QStringLiteral("3"),
                                      .addTitle = tr("Add Appellation"),
                                      .modifyTitle = tr("Modify Appellation"),
                                      .propertiesTitle = tr("Appellation Properties"),
                                      .marksAppellationsChanged = true}) {}

AppellationEditor &AppellationCommands::Editor() {
    return static_cast<AppellationEditor &>(RecordEditor());
}

ReferenceRecordEditor *AppellationCommands::CreateEditor() {
    return new AppellationEditor(Window().Prompts(), &Window());
}
