/*
 * Runs DEF import and export for the main window. Each wraps the library call in the window's
 * processing state, drives the status-bar progress bar through a shared stepper, and afterwards
 * reports the result's error or warning. Imports are recorded in the recent-imports menu, and a
 * recent entry whose file is gone is removed from it.
 */
#include "InterchangeCommands.h"

#include "MainWindow.h"
#include "Prompter.h"
#include "RecentFilesMenu.h"
#include "interchange/DefFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>

namespace {

// Steps the progress bar and lets the window answer clicks; false when the user stopped.
DefProgress Stepper(MainWindow &window) {
    return [&window](qint64 done, qint64 total) {
        QProgressBar *progress = window.ProgressBar1();
        // QProgressBar takes int, so the maximum is clamped to 1..INT_MAX and the value to
        // INT_MAX; a total of 0 gives a maximum of 1.
        progress->setMaximum(int(qMin<qint64>(qMax<qint64>(total, 1), INT_MAX)));
        progress->setValue(int(qMin<qint64>(done, INT_MAX)));
        return window.ProcessPendingEvents();
    };
}

} // namespace

void InterchangeCommands::ImportFromDEFFile(const QString &path) {
    if (!QFileInfo(path).isFile())
        return;
    // The path is recorded before the import runs, so a file that fails to import still appears in
    // the recent list.
    m_window.RecentImports().AddRecentFileMenuItem(path, m_window.Options().RecentlyUsedFileList);
    m_window.BeginProcessing(QObject::tr("Importing ") + path);
    DefImportOptions options;
    options.sortDataOnMultipleColumns = m_window.Options().SortDataOnMultipleColumns;
    options.sorter = &m_window.Sorter();
    const DefImportResult result =
        ::ImportFromDEFFile(path, m_window.Data(), options, Stepper(m_window));
    m_window.EndProcessing();
    if (!result.ok)
        m_window.Prompts().ShowError(result.message);
    else if (result.errorCount > 0)
        m_window.Prompts().ShowError(
            QObject::tr("%1 error(s) found while importing.").arg(result.errorCount));
    // The Appellations page is shown whenever anything was imported, even if errors were also
    // counted.
    if (result.importedCount > 0)
        m_window.ShowPage(CellarTableKind::Appellations);
}

void InterchangeCommands::ExportToDEFFile(const QString &path) {
    m_window.BeginProcessing(QObject::tr("Exporting ") + path);
    m_window.ProgressBar1()->setValue(0);
    TQelListView *active = m_window.GetActiveQelListView();
    // The Appellations table is passed only when its view is the active one; any other page passes
    // no table.
    const bool appellations = active == m_window.ListView(CellarTableKind::Appellations);
    const TextFileResult result =
        ::ExportToDEFFile(path, appellations ? &m_window.Data().Appellations() : nullptr,
                          Stepper(m_window));
    m_window.EndProcessing();
    if (!result.ok)
        m_window.Prompts().ShowError(result.message);
    else if (!result.warning.isEmpty())
        m_window.Prompts().ShowWarning(result.warning);
}

void InterchangeCommands::ImportPopupMenuClick(const QString &path) {
    if (QFileInfo(path).isFile()) {
        // The suffix test is case-sensitive; an existing file without ".def" is ignored without a
        // message.
        if (path.endsWith(QLatin1String(".def")))
            ImportFromDEFFile(path);
        return;
    }
    m_window.Prompts().ShowError(QObject::tr("Cannot import \"%1\".").arg(path) +
                                 QLatin1Char('\r') +
                                 QObject::tr("The file has been deleted or moved."));
    m_window.RecentImports().RemoveEntry(path);
}
