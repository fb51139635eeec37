#include "AppUpdateDialogs.h"

#include "Prompter.h"
#include "TQelAppUpdateNotifyBox.h"

#include <QPlainTextEdit>

AppUpdateDialogs::AppUpdateDialogs(Prompter &prompter, const AppUpdateDesktop &desktop,
                                   const QFont &font, const QFont &fontReadme,
                                   const NotifyBoxRunner &runner)
    : m_prompter(prompter), m_desktop(desktop), m_font(font), m_fontReadme(fontReadme),
      m_runner(runner) {}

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
    if (m_desktop.openFile)
        m_desktop.openFile(url);
}

void AppUpdateDialogs::ShowNotifyBox(const UpdateOffer &offer) {
    TQelAppUpdateNotifyBox box(offer, m_prompter, m_desktop);
    box.setFont(m_font);
    if (auto *memo = box.findChild<QPlainTextEdit *>(QStringLiteral("ReadmeMemo")))
        memo->setFont(m_fontReadme);
    if (m_runner)
        m_runner(box);
    else
        box.exec();
}
