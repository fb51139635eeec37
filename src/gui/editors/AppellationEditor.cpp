/*
 * Sets up the shared reference editor for an Appellations row: the dialog and key field names, the
 * key's label, the starting reference line and the message for an empty key.
 */
#include "editors/AppellationEditor.h"

AppellationEditor::AppellationEditor(Prompter &prompter, QWidget *parent)
    : ReferenceRecordEditor(prompter,
                            {.dialogName = QStringLiteral("AppellationEditor"),
                             .keyName = QStringLiteral("AppellationEdit"),
                             .keyLabel = tr("&Appellation :"),
                             .referenceLine = tr("Appellation referenced by 0 bottle(s)"),
                             .keyMissing = tr("The appellation value must be non-empty.")},
                            parent) {}
