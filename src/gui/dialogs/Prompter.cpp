/*
 * QtPrompter answers the Prompter questions with Qt's standard message boxes and file dialogs.
 * Each is parented to the widget given at construction and, except ShowMessage, titled with the
 * application's display name. Each box is modal and returns the user's answer. Both file choosers
 * go through one routine that differs only in accept mode and file mode.
 */
#include "dialogs/Prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString Title() {
    return QApplication::applicationDisplayName();
}

} // namespace

bool QtPrompter::AskYesNo(const QString &text) {
    // Yes is the default button, so Enter answers Yes.
    return QMessageBox::question(m_parent, Title(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

Prompter::Answer QtPrompter::AskYesNoCancel(const QString &text) {
    switch (QMessageBox::question(m_parent, Title(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any button other than Yes or No, including how Escape or closing the box is reported, maps
    // to Cancel.
    default:
        return Answer::Cancel;
    }
}

void QtPrompter::ShowError(const QString &text) {
    QMessageBox::critical(m_parent, Title(), text);
}

void QtPrompter::ShowWarning(const QString &text) {
    QMessageBox::warning(m_parent, Title(), text);
}

void QtPrompter::ShowInformation(const QString &text) {
    QMessageBox::information(m_parent, Title(), text);
}

void QtPrompter::ShowMessage(const QString &title, const QString &text) {
    // The caller's title is used here instead of the application name, and there is no icon.
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtPrompter::ShowWarningWithCheckBox(const QString &text, const QString &checkBoxText) {
    QMessageBox box(QMessageBox::Warning, Title(), text, QMessageBox::Ok, m_parent);
    // The box owns the check box; its state is read after exec and before the box goes out of
    // scope.
    auto *checkBox = new QCheckBox(checkBoxText, &box);
    box.setCheckBox(checkBox);
    box.exec();
    return checkBox->isChecked();
}

FileDialogAnswer QtPrompter::ChooseOpenFile(const FileDialogRequest &request) {
    return RunFileDialog(request, false);
}

FileDialogAnswer QtPrompter::ChooseSaveFile(const FileDialogRequest &request) {
    return RunFileDialog(request, true);
}

int QtPrompter::RunModal(QDialog &dialog) {
    return dialog.exec();
}

FileDialogAnswer QtPrompter::RunFileDialog(const FileDialogRequest &request, bool save) {
    QFileDialog dialog(m_parent, request.title, request.directory);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    // An out-of-range index, for example 3 with two filters, leaves the dialog's own first filter
    // selected.
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.selectedFilter));
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Overwrite confirmation stays on unless the request turns it off.
    if (!request.promptOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(QDir(request.directory).filePath(request.fileName));
    FileDialogAnswer answer;
    // On cancel the answer keeps an empty path and filter 0.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        answer.path = QDir::toNativeSeparators(dialog.selectedFiles().first());
        // The path gets native separators, backslashes on Windows. indexOf gives -1 if the chosen
        // filter is not in the request's list.
        answer.selectedFilter = int(request.filters.indexOf(dialog.selectedNameFilter()));
    }
    return answer;
}
