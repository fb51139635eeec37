#pragma once

#include "commands/CommandContext.h"

#include <QString>

class InterchangeCommands;
class RecentFilesMenu;
struct ProgramFolders;

// New, Open, Save, Save As and the save question, around the core reader and writer: the
// dialogs, the exact extension rules, the recent-documents list, the progress bar and the
// modified mark.
class DocumentCommands {
public:
    DocumentCommands(const CommandContext &context, RecentFilesMenu &recentDocuments,
                     InterchangeCommands &interchange, const ProgramFolders &folders);

    void NewToolButtonClick();
    void OpenToolButtonClick();
    // True when the document was saved.
    bool SaveToolButtonClick();
    bool SaveAsToolButtonClick();
    // Offers to save before the tables are replaced. False when the user cancelled the question,
    // or asked to save and the save did not happen (cancelled or failed): the caller then keeps
    // the tables as they are, so that the unsaved cellar is not thrown away. The modified mark
    // stays until a document actually replaces the tables.
    bool SaveCurrent();
    // The question before the window closes: false when the window must stay open.
    bool SaveBeforeClosing();

    // Replaces the tables with the document. Nothing happens for a missing file; a document that
    // cannot be read is reported and the open document stays as it was. True when it was read.
    bool OpenXMLFile(const QString &path);
    // Writes the tables; a failure is reported and leaves the modified mark set.
    bool SaveXMLFile(const QString &path);
    // A click on an entry of the recent-documents menu.
    void OpenPopupMenuClick(const QString &path);

private:
    // "Do you want to save the current file?": Yes saves, No goes on, Cancel (or Escape) stops.
    bool AskToSave();

    CommandContext m_context;
    RecentFilesMenu &m_recentDocuments;
    InterchangeCommands &m_interchange;
    const ProgramFolders &m_folders;
    QString m_lastOpenFolder;
    int m_saveAsFilter = 0;
};
