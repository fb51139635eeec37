#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// What a file dialog is asked: the texts and the starting point. Filters are Qt's
// "Name (*.ext)" entries, in the order the dialog lists them.
struct FileDialogRequest {
    QString title;
    QStringList filters;
    int selectedFilter = 0;
    QString defaultSuffix; // without the dot
    QString directory;
    QString fileName;
    bool promptOverwrite = true;
};

struct FileDialogAnswer {
    QString path; // empty when the user cancelled
    int selectedFilter = 0;
};

// Every question the program asks the user goes through here: the application shows Qt's
// dialogs, tests install a scripted prompter that answers and records each question, so any
// command, modal ones included, runs headless.
class Prompter {
public:
    virtual ~Prompter() = default;

    enum class Answer { Yes, No, Cancel };

    // A confirmation box with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString &text) = 0;
    // A confirmation box with Yes, No and Cancel; Escape and closing the box answer Cancel.
    virtual Answer AskYesNoCancel(const QString &text) = 0;
    virtual void ShowError(const QString &text) = 0;
    virtual void ShowWarning(const QString &text) = 0;
    virtual void ShowInformation(const QString &text) = 0;
    // A box with an OK button and no icon.
    virtual void ShowMessage(const QString &title, const QString &text) = 0;
    virtual FileDialogAnswer ChooseOpenFile(const FileDialogRequest &request) = 0;
    virtual FileDialogAnswer ChooseSaveFile(const FileDialogRequest &request) = 0;
    // A warning box with an OK button and a check box below the text; true when the user
    // ticked it. Lets a long run of warnings be cut short.
    virtual bool ShowWarningWithCheckBox(const QString &text, const QString &checkBoxText) = 0;
    // Shows one of the program's own dialogs (an editor, a picker) modally and returns its
    // result, QDialog::Accepted or Rejected.
    virtual int RunModal(QDialog &dialog) = 0;
};

// The real dialogs, parented to a window.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget *parent) : m_parent(parent) {}

    bool AskYesNo(const QString &text) override;
    Answer AskYesNoCancel(const QString &text) override;
    void ShowError(const QString &text) override;
    void ShowWarning(const QString &text) override;
    void ShowInformation(const QString &text) override;
    void ShowMessage(const QString &title, const QString &text) override;
    FileDialogAnswer ChooseOpenFile(const FileDialogRequest &request) override;
    FileDialogAnswer ChooseSaveFile(const FileDialogRequest &request) override;
    bool ShowWarningWithCheckBox(const QString &text, const QString &checkBoxText) override;
    int RunModal(QDialog &dialog) override;

private:
    FileDialogAnswer RunFileDialog(const FileDialogRequest &request, bool save);

    QWidget *m_parent;
};
