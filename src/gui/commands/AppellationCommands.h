#pragma once

#include "commands/ReferenceTableCommands.h"

class AppellationEditor;

// The commands on the Appellations table; every change to its rows sets the appellations'
// mark. Its context menu is "PopupMenu3" with the items "Properties3", "Add3", "Find3",
// "Clear3" and "Delete3".
class AppellationCommands : public ReferenceTableCommands {
    Q_OBJECT
public:
    explicit AppellationCommands(MainWindow &window);

    AppellationEditor &Editor();

public slots:
    void AddAppellation() { Add(); }
    void ShowAppellationProperties() { ShowProperties(); }
    void DeleteAppellations() { DeleteRows(); }
    void ClearAppellations() { ClearRows(); }
    void FindAppellation() { Find(); }

protected:
    ReferenceRecordEditor *CreateEditor() override;
};
