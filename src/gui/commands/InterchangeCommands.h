#pragma once

#include "commands/CommandContext.h"

#include <QString>

class RecentFilesMenu;

// Imports and exports of the text lists, around the core importers: the busy state, the
// progress bar and the stop question, the recent-imports list and the messages.
class InterchangeCommands {
public:
    InterchangeCommands(const CommandContext &context, RecentFilesMenu &recentImports);

    // The Import and Export commands: a file dialog, then CSV or DEF by the exact extension.
    void ImportToolButtonClick();
    void ExportToolButtonClick();

    void ImportFromDEFFile(const QString &path);
    // Writes the Appellations table when its page is active, else an empty list. A failure is
    // reported and false returned.
    bool ExportToDEFFile(const QString &path);
    // A click on an entry of the recent-imports menu.
    void ImportPopupMenuClick(const QString &path);

private:
    CommandContext m_context;
    RecentFilesMenu &m_recentImports;
    QString m_importFolder; // where the last imported file was
};
