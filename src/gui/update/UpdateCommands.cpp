/*
 * Owns the application's update component, sets it up once (unit, port, list and page addresses,
 * SHA-256 checks, fonts) and runs the interactive check. ActivateOptions may be called any time to
 * pass on proxy preferences; each check rereads the list address from the settings store.
 */
#include "update/UpdateCommands.h"

#include "desktop/WindowRoutines.h"
#include "settings/Preferences.h"
#include "settings/TQelRegistryEnhanced.h"
#include "text/VersionText.h"

UpdateCommands::UpdateCommands(TQelRegistryEnhanced &settings, Prompter &prompter,
                               std::function<bool()> closeMainWindow)
    : m_settings(settings), m_prompter(prompter), m_desktop(AppUpdateDesktop::System()),
      m_font(QStringLiteral("Segoe UI"), 9), m_fontReadme(QStringLiteral("Calibri"), 9) {
    // Only the close callback is replaced; the other desktop callbacks stay as System() set them.
    m_desktop.closeMainWindow = std::move(closeMainWindow);
    m_update.SetFileSizeUnit(TQelAppUpdateFileSizeUnit::KiloBytes);
    m_update.SetProxyPort(QStringLiteral("80"));
    m_update.SetUpdateFileURL(QLatin1String(kUpdateFileURL));
    m_update.SetUpdatePageURL(QLatin1String(kUpdatePageURL));
    // The installer is opened only when it is exactly the file the publisher listed.
    m_update.SetHashType(THashType::htSHA256);
    SetInterfaceFont(m_font);
    SetReadingFont(m_fontReadme);
}

void UpdateCommands::ActivateOptions(const Preferences &preferences) {
    m_update.SetProxyAddress(preferences.UseProxyServer ? preferences.ProxyAddress : QString());
    m_update.SetProxyPort(preferences.UseProxyServer ? preferences.ProxyPort
                                                     : QStringLiteral("80"));
}

void UpdateCommands::CheckforUpdates1Click() {
    m_update.SetVersion(ExtractVersion(false));
    // The stored address serves only while it is there; without it the built-in one comes back.
    const QVariant listUrl = m_settings.GetValue(QStringLiteral("UpdateFileURL"));
    // Only a string value counts; an absent value or one of another type acts as no override.
    if (listUrl.typeId() == QMetaType::QString) {
        // The built-in address is saved only on the first switch, so repeated checks with a stored
        // address never overwrite it with that address.
        if (!m_listUrlFromSettings)
            m_ownListUrl = m_update.UpdateFileURL();
        m_listUrlFromSettings = true;
        m_update.SetUpdateFileURL(listUrl.toString());
    } else if (m_listUrlFromSettings) {
        m_listUrlFromSettings = false;
        m_update.SetUpdateFileURL(m_ownListUrl);
    }
    // The dialogs are built anew for each check from the current desktop and fonts.
    AppUpdateDialogs dialogs(m_prompter, m_desktop, m_font, m_fontReadme);
    m_update.Execute(false, dialogs);
}
