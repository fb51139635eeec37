#pragma once

#include "commands/CommandContext.h"

#include <QString>

class RecentFilesMenu;

// Imports and exports of the text lists (CSV and DEF), around the core importers and exporters:
// the file dialogs, the busy state with the progress bar and the stop question, the
// recent-imports list, the page shown afterwards and the messages.
//
// An import the user asked for (Import, a dropped file, a recent-imports entry) that added or
// changed a row sets the modified mark, so that Exit, New and Open offer to save what was
// imported. The default appellations that fill a new document are its content, not a change.
class InterchangeCommands {
public:
    InterchangeCommands(const CommandContext &context, RecentFilesMenu &recentImports);

    // The Import and Export commands: a file dialog, then CSV or DEF by the exact extension.
    void ImportToolButtonClick();
    void ExportToolButtonClick();

    // Imports a .csv or .def file the user chose; any other name is left alone.
    void ImportFile(const QString &path);
    void ImportFromCSVFile(const QString &path);
    void ImportFromDEFFile(const QString &path);
    // Fills a new document with the reference list of appellations; the document stays
    // unmodified.
    void ImportDefaultAppellations(const QString &path);
    // Write the table of the active page; DEF holds only the Appellations table and is written
    // empty from another page. A failure is reported and false returned.
    bool ExportToCSVFile(const QString &path);
    bool ExportToDEFFile(const QString &path);
    // A click on an entry of the recent-imports menu.
    void ImportPopupMenuClick(const QString &path);

private:
    // What every import shares before the file is read: the recent list and the dialog folder.
    bool PrepareImport(const QString &path);
    // After an import: the error boxes, the modified mark and the page of what was read.
    void FinishImport(const QString &path, bool ok, const QString &message, int errorCount,
                      bool changed, bool userImport);
    void ImportDEF(const QString &path, bool userImport);

    CommandContext m_context;
    RecentFilesMenu &m_recentImports;
    QString m_importFolder; // where the last imported file was
};
