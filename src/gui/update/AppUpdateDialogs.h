#pragma once

#include "update/AppUpdateDesktop.h"
#include "update/AppUpdateUi.h"

#include <QFont>

class Prompter;
class TQelAppUpdateNotifyBox;

// The update check's questions and messages through the prompter, and its "New Version
// Available" dialog with the update component's fonts.
class AppUpdateDialogs : public AppUpdateUi {
public:
    AppUpdateDialogs(Prompter &prompter, const AppUpdateDesktop &desktop, const QFont &font,
                     const QFont &fontReadme);

    void ShowError(const QString &text) override;
    void ShowInformation(const QString &text) override;
    bool AskYesNo(const QString &text) override;
    void OpenWebPage(const QString &url) override;
    void ShowNotifyBox(const UpdateOffer &offer) override;

private:
    Prompter &m_prompter;
    AppUpdateDesktop m_desktop;
    QFont m_font;
    QFont m_fontReadme;
};
