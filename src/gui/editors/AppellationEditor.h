#pragma once

#include "editors/ReferenceRecordEditor.h"

// The editor of an Appellations row: the shared reference fields and nothing more, so its
// values are the three cells of the row.
class AppellationEditor : public ReferenceRecordEditor {
    Q_OBJECT
public:
    explicit AppellationEditor(Prompter &prompter, QWidget *parent = nullptr);

    QString Appellation() const { return Key(); }
    void SetAppellation(const QString &text) { SetKey(text); }
};
