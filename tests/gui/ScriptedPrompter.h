#pragma once

#include "dialogs/Prompter.h"

#include <QDialog>
#include <QList>
#include <QQueue>
#include <QStringList>

#include <functional>

// Answers the program's questions from a script and records every one, so that a test can run
// any command headless and assert the exact texts the user would have seen.
class ScriptedPrompter : public Prompter {
public:
    QStringList asked; // every text shown, prefixed by its kind ("yesno: ...")
    QQueue<bool> yesNoAnswers;
    QQueue<Answer> yesNoCancelAnswers; // answers of AskYesNoCancel; No when the queue is empty //
                                       // answers of AskYesNo; No when the queue is empty
    QQueue<QString> fileAnswers;       // paths chosen in file dialogs; cancel when empty
    QQueue<bool> checkBoxAnswers;      // ticks of warning check boxes; unticked when empty
    QList<FileDialogRequest> fileRequests;
    // Fills and answers the program's own modal dialogs (editors, pickers); Cancel when empty.
    std::function<int(QDialog &)> modalRunner;

    bool AskYesNo(const QString &text) override {
        asked.append(QStringLiteral("yesno: ") + text);
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
    }
    Answer AskYesNoCancel(const QString &text) override {
        asked.append(QStringLiteral("yesnocancel: ") + text);
        return yesNoCancelAnswers.isEmpty() ? Answer::No : yesNoCancelAnswers.dequeue();
    }
    void ShowError(const QString &text) override { asked.append(QStringLiteral("error: ") + text); }
    void ShowWarning(const QString &text) override {
        asked.append(QStringLiteral("warning: ") + text);
    }
    void ShowInformation(const QString &text) override {
        asked.append(QStringLiteral("information: ") + text);
    }
    void ShowMessage(const QString &title, const QString &text) override {
        asked.append(title + QStringLiteral(": ") + text);
    }
    bool ShowWarningWithCheckBox(const QString &text, const QString &checkBoxText) override {
        asked.append(QStringLiteral("warning: ") + text + QStringLiteral(" [") + checkBoxText +
                     QLatin1Char(']'));
        return checkBoxAnswers.isEmpty() ? false : checkBoxAnswers.dequeue();
    }
    FileDialogAnswer ChooseOpenFile(const FileDialogRequest &request) override {
        return Answer(request, QStringLiteral("open: "));
    }
    FileDialogAnswer ChooseSaveFile(const FileDialogRequest &request) override {
        return Answer(request, QStringLiteral("save: "));
    }

    int RunModal(QDialog &dialog) override {
        return modalRunner ? modalRunner(dialog) : int(QDialog::Rejected);
    }

    QString TakeAsked() {
        const QString all = asked.join(QLatin1Char('\n'));
        asked.clear();
        return all;
    }

private:
    FileDialogAnswer Answer(const FileDialogRequest &request, const QString &kind) {
        asked.append(kind + request.title);
        fileRequests.append(request);
        FileDialogAnswer answer;
        answer.selectedFilter = request.selectedFilter;
        if (!fileAnswers.isEmpty())
            answer.path = fileAnswers.dequeue();
        return answer;
    }
};
