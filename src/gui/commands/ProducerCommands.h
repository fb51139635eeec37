#pragma once

#include "commands/ReferenceTableCommands.h"

class ProducerEditor;

// The commands on the Producers table. Its context menu is "PopupMenu2" with the items
// "Properties2", "Add2", "Find2", "Clear2" and "Delete2".
class ProducerCommands : public ReferenceTableCommands {
    Q_OBJECT
public:
    ProducerCommands(const CommandContext &context, TQelListView &view,
                     const RememberedValues &remembered);

    ProducerEditor &Editor();

public slots:
    void AddProducer() { Add(); }

protected:
    ReferenceRecordEditor *CreateEditor(QWidget *parent) override;
    // The hand pointer over notes that hold a web address, in Properties only.
    void UpdateLinkPointer(bool properties) override;
};
