#pragma once

#include "update/AppUpdateDesktop.h"
#include "update/AppUpdateDialogs.h"
#include "update/TQelAppUpdate.h"

#include <QFont>

#include <functional>

class Prompter;
class TQelRegistryEnhanced;
struct Preferences;

// Help > Check for Updates: the application's update component and the command that runs it.
// It is handed what it uses: the settings store (whose string value "UpdateFileURL" under the
// main key, when present, replaces the update list's address), the prompter, and a callback
// that closes the main window through its usual close handler and says whether it closed.
class UpdateCommands {
public:
    static constexpr const char *kUpdateFileURL =
        "https://updates.example.org/korvane/KorvaneUpdates.txt";
    static constexpr const char *kUpdatePageURL = "https://updates.example.org/korvane/";

    UpdateCommands(TQelRegistryEnhanced &settings, Prompter &prompter,
                   std::function<bool()> closeMainWindow);

    // The application's instance: sizes in kilobytes, proxy port 80, the update list and page of
    // the update server, and downloads checked against their SHA-256 checksum.
    TQelAppUpdate &QelAppUpdate1() { return m_update; }
    QFont &Font() { return m_font; }
    QFont &FontReadme() { return m_fontReadme; }

    // Hands the proxy preferences to the update component: the proxy when one is used, else
    // none on port 80.
    void ActivateOptions(const Preferences &preferences);

    // Sets the component's version from the build ("1.00.16") and runs the interactive check.
    void CheckforUpdates1Click();

    // Tests open nothing for real.
    AppUpdateDesktop &Desktop() { return m_desktop; }

private:
    TQelRegistryEnhanced &m_settings;
    Prompter &m_prompter;
    TQelAppUpdate m_update;
    AppUpdateDesktop m_desktop;
    QFont m_font;
    QFont m_fontReadme;
    bool m_listUrlFromSettings = false;
    QString m_ownListUrl;
};
