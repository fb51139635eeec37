#pragma once

#include "dialogs/Prompter.h"

// The benchmark's answers: No to every question, the file to open to the Open dialog, Cancel to
// everything else; errors are printed, since a measurement of a failed command means nothing.
class BenchPrompter : public Prompter {
public:
    QString openPath;

    bool AskYesNo(const QString &) override { return false; }
    Answer AskYesNoCancel(const QString &) override { return Answer::No; }
    void ShowError(const QString &text) override { qWarning("%s", qPrintable(text)); }
    void ShowWarning(const QString &) override {}
    void ShowInformation(const QString &) override {}
    bool ShowWarningWithCheckBox(const QString &, const QString &) override { return false; }
    int RunModal(QDialog &) override { return 0; }
    void ShowMessage(const QString &, const QString &) override {}
    FileDialogAnswer ChooseOpenFile(const FileDialogRequest &) override { return {openPath, 0}; }
    FileDialogAnswer ChooseSaveFile(const FileDialogRequest &) override { return {}; }
};
