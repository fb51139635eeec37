/*
 * Implements AppUpdateUi by passing messages and questions to the Prompter and opening pages
 * through the desktop hooks. It also builds the notify box with the two fonts kept from
 * construction.
 */
#include "update/AppUpdateDialogs.h"

#include "desktop/WindowRoutines.h"
#include "dialogs/Prompter.h"
#include "update/TQelAppUpdateNotifyBox.h"

#include <QPlainTextEdit>

AppUpdateDialogs::AppUpdateDialogs(Prompter &prompter, const AppUpdateDesktop &desktop,
                                   const QFont &font, const QFont &fontReadme)
    : m_prompter(prompter), m_desktop(desktop), m_font(font), m_fontReadme(fontReadme) {}

void AppUpdateDialogs::ShowError(const QString &text) {
    m_prompter.ShowError(text);
}

void AppUpdateDialogs::ShowInformation(const QString &text) {
    m_prompter.ShowInformation(text);
}

bool AppUpdateDialogs::AskYesNo(const QString &text) {
    return m_prompter.AskYesNo(text);
}

void AppUpdateDialogs::OpenWebPage(const QString &url) {
    // Without an openFile hook, nothing opens and no error is shown; a refused open reports the
    // address.
    if (m_desktop.openFile && !m_desktop.openFile(url))
        m_prompter.ShowError(CannotOpenMessage(url));
}

void AppUpdateDialogs::ShowNotifyBox(const UpdateOffer &offer) {
    TQelAppUpdateNotifyBox box(offer, m_prompter, m_desktop);
    box.setFont(m_font);
    // The readme memo is found by object name; when the box has none, only the general font
    // applies.
    if (auto *memo = box.findChild<QPlainTextEdit *>(QStringLiteral("ReadmeMemo")))
        memo->setFont(m_fontReadme);
    // The box is on the stack and is destroyed when this returns, after RunModal.
    m_prompter.RunModal(box);
}
