/*
 * Runs the options dialog over the live preferences. On OK it copies the edits back, applies them
 * and saves them to the settings. On any other result it rebuilds the preferences from those
 * settings, using the reference list paths and the system HTTP proxy, and applies them.
 */
#include "options/OptionsCommands.h"

#include "commands/WindowStatus.h"
#include "dialogs/Prompter.h"
#include "options/OptionsDialog.h"
#include "platform/SystemProxy.h"
#include "settings/Preferences.h"
#include "settings/ProgramFolders.h"

OptionsCommands::OptionsCommands(const CommandContext &context, TQelRegistryEnhanced &settings,
                                 const ProgramFolders &folders,
                                 std::function<void()> activateOptions)
    : m_context(context), m_settings(settings), m_folders(folders),
      m_activateOptions(std::move(activateOptions)) {}

OptionsDialog &OptionsCommands::Dialog() {
    // The dialog is created once and reused, so the page and editor state it builds up survive
    // between runs.
    if (!m_dialog)
        m_dialog =
            new OptionsDialog(m_context.prompter, m_folders, m_context.window.DialogParent());
    return *m_dialog;
}

void OptionsCommands::OptionsToolButtonClick() {
    OptionsDialog &dialog = Dialog();
    Preferences &preferences = m_context.preferences;
    dialog.SetPreferences(preferences);
    dialog.ShowPreferencesPage();
    if (m_context.prompter.RunModal(dialog) == QDialog::Accepted) {
        // Edits reach the preferences only here; before this point the dialog holds them alone.
        dialog.GetPreferences(preferences);
        m_activateOptions();
        SaveOptionsToRegistry(preferences, m_settings);
        return;
    }
    const ReferenceListPaths paths{m_folders.Countries(), m_folders.GrapeVarieties()};
    const PreferencesLoadResult loaded =
        LoadOptionsFromRegistry(preferences, m_settings, paths, GetIEProxy(QStringLiteral("http")));
    // After a failed load the message is shown, but activateOptions still runs on whatever the
    // load left in the preferences.
    if (!loaded.ok)
        m_context.prompter.ShowError(loaded.message);
    m_activateOptions();
}
