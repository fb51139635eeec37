#pragma once

#include "commands/CommandContext.h"

#include <functional>

class OptionsDialog;
class TQelRegistryEnhanced;
struct ProgramFolders;

// Tools > Options: shows the preferences in the options dialog on its first page. OK applies
// them (through the window's activateOptions) and then stores them; any other end reloads the
// stored preferences and applies those, so that the edits are dropped.
class OptionsCommands {
public:
    OptionsCommands(const CommandContext &context, TQelRegistryEnhanced &settings,
                    const ProgramFolders &folders, std::function<void()> activateOptions);

    void OptionsToolButtonClick();

private:
    OptionsDialog &Dialog();

    CommandContext m_context;
    TQelRegistryEnhanced &m_settings;
    const ProgramFolders &m_folders;
    std::function<void()> m_activateOptions;
    OptionsDialog *m_dialog = nullptr; // created at first use, owned by the window
};
