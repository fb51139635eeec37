/*
 * Carries imports and exports of CSV and DEF lists from the file dialogs and the recent-imports
 * menu to the core importers and exporters, choosing the format with InterchangeFileKindOf. Every
 * import passes PrepareImport, which records the file in the recent list and keeps its folder,
 * then reads inside a BusyGuard and a BeginUpdate/EndUpdate pair on the cellar. FinishImport then
 * commits an undo step, sets the modified mark only for imports the user asked for, and shows the
 * errors. Exports write the table of the active page and report a failure or warning afterwards.
 */
#include "commands/InterchangeCommands.h"

#include "cellar/Cellar.h"
#include "commands/BusyGuard.h"
#include "commands/CellarUndoStack.h"
#include "dialogs/Prompter.h"
#include "interchange/CsvFile.h"
#include "interchange/DefFile.h"
#include "interchange/InterchangeFileKind.h"
#include "platform/SpecialFolders.h"
#include "settings/Preferences.h"
#include "views/RecentFilesMenu.h"

#include <QFileInfo>

namespace {

// The filter chosen in the dialog is not read back; the format is decided afterwards from the
// chosen path alone.
const QStringList kListFilters = {QObject::tr("CSV files (*.csv)"),
                                  QObject::tr("DEF files (*.def)"), QObject::tr("All files (*.*)")};

// Hands each progress pair to busy.Step and returns its bool to the core routine. The guard is
// captured by reference, so the function must not outlive it; each use below calls it only inside
// the guard's block.
std::function<bool(qint64, qint64)> Stepper(BusyGuard &busy) {
    return [&busy](qint64 done, qint64 total) { return busy.Step(done, total); };
}

} // namespace

InterchangeCommands::InterchangeCommands(const CommandContext &context,
                                         RecentFilesMenu &recentImports)
    : m_context(context), m_recentImports(recentImports) {}

void InterchangeCommands::ImportToolButtonClick() {
    FileDialogRequest request;
    request.title = QObject::tr("Import");
    request.filters = kListFilters;
    request.defaultSuffix = QStringLiteral("csv");
    // Starts in the folder of the last file PrepareImport accepted, or in the documents folder
    // before any import.
    request.directory = m_importFolder.isEmpty() ? UserDocumentsFolder() : m_importFolder;
    const QString path = m_context.prompter.ChooseOpenFile(request).path;
    if (path.isEmpty())
        return;
    // When InterchangeFileKindOf gives None for the path, nothing is imported and no message
    // appears.
    ImportFile(path);
    m_context.window.UpdateStatusBar();
}

void InterchangeCommands::ExportToolButtonClick() {
    FileDialogRequest request;
    request.title = QObject::tr("Export");
    request.filters = kListFilters;
    request.defaultSuffix = QStringLiteral("csv");
    request.promptOverwrite = m_context.preferences.PromptBeforeOverwritingFiles;
    const QString document = m_context.window.CurrentDocumentPath();
    // Export starts beside the current document, not in the last import folder.
    request.directory =
        document.isEmpty() ? UserDocumentsFolder() : QFileInfo(document).absolutePath();
    const QString path = m_context.prompter.ChooseSaveFile(request).path;
    if (path.isEmpty())
        return;
    bool exported = false;
    // The kind of the chosen path selects the writer; None reports that nothing was exported and
    // skips the closing note.
    switch (InterchangeFileKindOf(path)) {
    case InterchangeFileKind::Csv:
        exported = ExportToCSVFile(path);
        break;
    case InterchangeFileKind::Def:
        exported = ExportToDEFFile(path);
        break;
    case InterchangeFileKind::None:
        m_context.prompter.ShowError(QObject::tr("No data has been exported."));
        return;
    }
    // The note follows only a successful write, since each exporter reports its own failure.
    if (exported)
        m_context.prompter.ShowInformation(QObject::tr("Only the active view has been exported."));
}

void InterchangeCommands::ImportFile(const QString &path) {
    switch (InterchangeFileKindOf(path)) {
    case InterchangeFileKind::Csv:
        ImportFromCSVFile(path);
        break;
    case InterchangeFileKind::Def:
        ImportFromDEFFile(path);
        break;
    case InterchangeFileKind::None:
        break;
    }
}

bool InterchangeCommands::PrepareImport(const QString &path) {
    // A missing file returns false before the recent list or the folder is touched, so the caller
    // then does nothing further.
    if (!QFileInfo(path).isFile())
        return false;
    m_recentImports.AddRecentFileMenuItem(path, m_context.preferences.RecentlyUsedFileList);
    m_importFolder = QFileInfo(path).absolutePath();
    return true;
}

void InterchangeCommands::FinishImport(const QString &path, bool ok, const QString &message,
                                       int errorCount, bool changed, bool userImport) {
    // Only a user import becomes an undo step, named after the file, e.g. "Import wines.csv"; it
    // is committed even when the import failed or changed nothing.
    if (userImport)
        m_context.undo.Commit(QObject::tr("Import %1").arg(QFileInfo(path).fileName()));
    // The mark needs both: a user import that changed nothing leaves it as it was, and the default
    // appellations never set it.
    if (changed && userImport) {
        m_context.window.SetModified(true);
        m_context.window.UpdateStatusBar();
    }
    // A failure shows its message; otherwise a nonzero count, e.g. 3, gives "3 error(s) found
    // while importing."; the two boxes never both appear.
    if (!ok)
        m_context.prompter.ShowError(message);
    else if (errorCount > 0)
        m_context.prompter.ShowError(
            QObject::tr("%1 error(s) found while importing.").arg(errorCount));
}

void InterchangeCommands::ImportFromCSVFile(const QString &path) {
    if (!PrepareImport(path))
        return;
    CsvImportOptions options;
    options.autoPopulateProducers = m_context.preferences.AutoPopulateProducers;
    options.autoPopulateAppellations = m_context.preferences.AutoPopulateAppellations;
    options.sortDataOnMultipleColumns = m_context.preferences.SortDataOnMultipleColumns;
    options.sorter = &m_context.sorter;
    CsvImportResult result;
    {
        BusyGuard busy(m_context.window, BusyKind::Processing, QObject::tr("Importing ") + path);
        // BeginUpdate and EndUpdate enclose the whole read and close inside the busy block.
        m_context.cellar.BeginUpdate();
        result = ::ImportFromCSVFile(path, m_context.cellar, options, Stepper(busy));
        m_context.cellar.EndUpdate();
    }
    // The page switches only when ImportedTable names a table for this result.
    if (const std::optional<CellarTableKind> page = ImportedTable(result))
        m_context.window.ShowPage(*page);
    FinishImport(path, result.ok, result.message, result.errorCount, result.changed, true);
}

void InterchangeCommands::ImportFromDEFFile(const QString &path) {
    ImportDEF(path, true);
}

// Follows the user DEF import but with userImport false: no undo step and no modified mark, though
// the file still joins the recent-imports list and sets the import folder.
void InterchangeCommands::ImportDefaultAppellations(const QString &path) {
    ImportDEF(path, false);
}

void InterchangeCommands::ImportDEF(const QString &path, bool userImport) {
    if (!PrepareImport(path))
        return;
    DefImportOptions options;
    options.sortDataOnMultipleColumns = m_context.preferences.SortDataOnMultipleColumns;
    options.sorter = &m_context.sorter;
    DefImportResult result;
    {
        BusyGuard busy(m_context.window, BusyKind::Processing, QObject::tr("Importing ") + path);
        m_context.cellar.BeginUpdate();
        result = ::ImportFromDEFFile(path, m_context.cellar, options, Stepper(busy));
        m_context.cellar.EndUpdate();
    }
    // A DEF import shows the Appellations page whenever it imported at least one row.
    if (result.importedCount > 0)
        m_context.window.ShowPage(CellarTableKind::Appellations);
    FinishImport(path, result.ok, result.message, result.errorCount, result.changed, userImport);
}

bool InterchangeCommands::ExportToCSVFile(const QString &path) {
    // The table is the one behind whichever page is active when the dialog closes.
    const CellarTable &table = m_context.cellar.Table(m_context.window.ActivePage());
    TextFileResult result;
    {
        BusyGuard busy(m_context.window, BusyKind::Processing, QObject::tr("Exporting ") + path);
        result = ::ExportToCSVFile(path, &table, Stepper(busy));
    }
    if (!result.ok)
        m_context.prompter.ShowError(result.message);
    return result.ok;
}

bool InterchangeCommands::ExportToDEFFile(const QString &path) {
    const bool appellations = m_context.window.ActivePage() == CellarTableKind::Appellations;
    TextFileResult result;
    {
        BusyGuard busy(m_context.window, BusyKind::Processing, QObject::tr("Exporting ") + path);
        // Any page other than Appellations passes a null table, which per the header gives an
        // empty DEF file.
        result = ::ExportToDEFFile(path, appellations ? &m_context.cellar.Appellations() : nullptr,
                                   Stepper(busy));
    }
    if (!result.ok)
        m_context.prompter.ShowError(result.message);
    else if (!result.warning.isEmpty())
        m_context.prompter.ShowWarning(result.warning); // rows a DEF file cannot give back
    return result.ok;
}

void InterchangeCommands::ImportPopupMenuClick(const QString &path) {
    // Unlike OpenPopupMenuClick there is no save question, and an existing file of another kind is
    // left to ImportFile, which ignores it.
    if (QFileInfo(path).isFile()) {
        ImportFile(path);
        return;
    }
    m_context.prompter.ShowError(QObject::tr("Cannot import \"%1\".").arg(path) +
                                 QLatin1Char('\r') +
                                 QObject::tr("The file has been deleted or moved."));
    // The missing file is dropped from the recent-imports list.
    m_recentImports.RemoveEntry(path);
}
