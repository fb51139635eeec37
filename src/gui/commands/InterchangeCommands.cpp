#include "commands/InterchangeCommands.h"

#include "cellar/Cellar.h"
#include "commands/BusyGuard.h"
#include "dialogs/Prompter.h"
#include "interchange/DefFile.h"
#include "platform/SpecialFolders.h"
#include "settings/Preferences.h"
#include "views/RecentFilesMenu.h"

#include <QFileInfo>

namespace {

const QStringList kListFilters = {QObject::tr("CSV files (*.csv)"),
                                  QObject::tr("DEF files (*.def)"), QObject::tr("All files (*.*)")};

DefProgress Stepper(BusyGuard &busy) {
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
    request.directory = m_importFolder.isEmpty() ? UserDocumentsFolder() : m_importFolder;
    const QString path = m_context.prompter.ChooseOpenFile(request).path;
    if (path.isEmpty())
        return;
    // The extension is compared exactly: "LIST.DEF" is neither kind.
    if (path.endsWith(QLatin1String(".def")))
        ImportFromDEFFile(path);
    m_context.window.UpdateStatusBar();
}

void InterchangeCommands::ExportToolButtonClick() {
    FileDialogRequest request;
    request.title = QObject::tr("Export");
    request.filters = kListFilters;
    request.defaultSuffix = QStringLiteral("csv");
    request.promptOverwrite = m_context.preferences.PromptBeforeOverwritingFiles;
    const QString document = m_context.window.CurrentDocumentPath();
    request.directory =
        document.isEmpty() ? UserDocumentsFolder() : QFileInfo(document).absolutePath();
    const QString path = m_context.prompter.ChooseSaveFile(request).path;
    if (path.isEmpty())
        return;
    if (path.endsWith(QLatin1String(".def"))) {
        if (ExportToDEFFile(path))
            m_context.prompter.ShowInformation(
                QObject::tr("Only the active view has been exported."));
    } else {
        m_context.prompter.ShowError(QObject::tr("No data has been exported."));
    }
}

void InterchangeCommands::ImportFromDEFFile(const QString &path) {
    if (!QFileInfo(path).isFile())
        return;
    m_importFolder = QFileInfo(path).absolutePath();
    m_recentImports.AddRecentFileMenuItem(path, m_context.preferences.RecentlyUsedFileList);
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
    if (!result.ok)
        m_context.prompter.ShowError(result.message);
    else if (result.errorCount > 0)
        m_context.prompter.ShowError(
            QObject::tr("%1 error(s) found while importing.").arg(result.errorCount));
    if (result.importedCount > 0)
        m_context.window.ShowPage(CellarTableKind::Appellations);
}

bool InterchangeCommands::ExportToDEFFile(const QString &path) {
    const bool appellations = m_context.window.ActivePage() == CellarTableKind::Appellations;
    TextFileResult result;
    {
        BusyGuard busy(m_context.window, BusyKind::Processing, QObject::tr("Exporting ") + path);
        result = ::ExportToDEFFile(path, appellations ? &m_context.cellar.Appellations() : nullptr,
                                   Stepper(busy));
    }
    if (!result.ok)
        m_context.prompter.ShowError(result.message);
    return result.ok;
}

void InterchangeCommands::ImportPopupMenuClick(const QString &path) {
    if (QFileInfo(path).isFile()) {
        if (path.endsWith(QLatin1String(".def")))
            ImportFromDEFFile(path);
        return;
    }
    m_context.prompter.ShowError(QObject::tr("Cannot import \"%1\".").arg(path) +
                                 QLatin1Char('\r') +
                                 QObject::tr("The file has been deleted or moved."));
    m_recentImports.RemoveEntry(path);
}
