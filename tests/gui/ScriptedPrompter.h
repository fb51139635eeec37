#pragma once

#include "Prompter.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Answers the program's questions from a script and records every one, so that a test can run
// any command headless and assert the exact texts the user would have seen.
class ScriptedPrompter : public Prompter {
public:
    QStringList asked;              // every text shown, prefixed by its kind ("yesno: ...")
    QQueue<bool> yesNoAnswers;      // answers of AskYesNo; No when the queue is empty
    QQueue<QString> fileAnswers;    // paths chosen in file dialogs; cancel when empty
    QList<FileDialogRequest> fileRequests;

    bool AskYesNo(const QString &text) override {
        asked.append(QStringLiteral("yesno: ") + text);
        return yesNoAnswers.isEmpty() ? false : yesNoAnswers.dequeue();
    }
    void ShowError(const QString &text) override { asked.append(QStringLiteral("error: ") + text); }
    void ShowWarning(const QString &text) override {
        asked.append(QStringLiteral("warning: ") + text);
    }
    void ShowMessage(const QString &title, const QString &text) override {
        asked.append(title + QStringLiteral(": ") + text);
    }
    void ShowInformation(const QString &text) override {
        asked.append(QStringLiteral("info: ") + text);
    }
    FileDialogAnswer ChooseOpenFile(const FileDialogRequest &request) override {
        return Answer(request, QStringLiteral("open: "));
    }
    FileDialogAnswer ChooseSaveFile(const FileDialogRequest &request) override {
        return Answer(request, QStringLiteral("save: "));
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
