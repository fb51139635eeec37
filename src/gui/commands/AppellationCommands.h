#pragma once

#include "commands/ReferenceTableCommands.h"

class AppellationEditor;

// The commands on the Appellations table; every change to its rows sets the appellations-changed
// mark. Its context menu is "PopupMenu3" with the items "Properties3", "Add3", "Find3",
// "Clear3" and "Delete3".
class AppellationCommands : public ReferenceTableCommands {
    Q_OBJECT
public:
    AppellationCommands(const CommandContext &context, TQelListView &view,
                        const RememberedValues &remembered);

    AppellationEditor &Editor();

public slots:
    void AddAppellation() { Add(); }

protected:
    ReferenceRecordEditor *CreateEditor(QWidget *parent) override;
};
