/*
 * Carries the document commands from the user's click to the core reader and writer. New, Open and
 * a recent-documents entry first pass through SaveCurrent, which may ask the save question and, on
 * Yes, go through SaveToolButtonClick or Save As. Opening and saving each run inside a BusyGuard
 * that takes the progress steps, and on success set the current path and clear the modified mark.
 * New and Open also wrap their change of the tables in BeginNewDocument and EndNewDocument on the
 * undo stack. The dialogs start in the folder of the last opened file or of the current document,
 * or else in the user's documents folder, and Save As keeps the filter last chosen.
 */
#include "commands/DocumentCommands.h"

#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "commands/BusyGuard.h"
#include "commands/CellarUndoStack.h"
#include "commands/InterchangeCommands.h"
#include "dialogs/Prompter.h"
#include "document/CellarDocument.h"
#include "platform/SpecialFolders.h"
#include "settings/Preferences.h"
#include "settings/ProgramFolders.h"
#include "views/RecentFilesMenu.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The filter lists of the Open and Save As dialogs; Save As refers to their entries by index
// through m_saveAsFilter.
const QStringList kXmlFilters = {QObject::tr("XML files (*.xml)"), QObject::tr("All files (*.*)")};

// Extensions are compared exactly: "CELLAR.XML" is not a document.
bool HasXmlExtension(const QString &path) {
    // An empty path has no extension, so a new, unnamed document never counts as an XML document
    // here.
    return path.endsWith(QLatin1String(".xml"));
}

// The absolute folder of the path, e.g. "/home/u/cellar.xml" gives "/home/u"; a relative path is
// resolved against the current directory.
QString FolderOf(const QString &path) {
    return QFileInfo(path).absolutePath();
}

} // namespace

DocumentCommands::DocumentCommands(const CommandContext &context, RecentFilesMenu &recentDocuments,
                                   InterchangeCommands &interchange, const ProgramFolders &folders)
    : m_context(context), m_recentDocuments(recentDocuments), m_interchange(interchange),
      m_folders(folders) {}

bool DocumentCommands::SaveCurrent() {
    WindowStatus &window = m_context.window;
    // Saving is offered when the tables were changed, or when they hold rows but have no document
    // path yet, e.g. an unmodified, unnamed new document that already has rows.
    const bool due = window.Modified() || (m_context.cellar.TotalRowCount() > 0 &&
                                           window.CurrentDocumentPath().isEmpty());
    return !due || AskToSave();
}

bool DocumentCommands::SaveBeforeClosing() {
    // Unlike SaveCurrent, an unnamed document that was never modified closes without the question.
    return !m_context.window.Modified() || AskToSave();
}

bool DocumentCommands::AskToSave() {
    // Yes returns whatever the save returned, so a cancelled Save As dialog or a failed write
    // stops the caller as Cancel does.
    switch (
        m_context.prompter.AskYesNoCancel(QObject::tr("Do you want to save the current file?"))) {
    case Prompter::Answer::Yes:
        return SaveToolButtonClick();
    case Prompter::Answer::No:
        return true;
    case Prompter::Answer::Cancel:
        break;
    }
    return false;
}

void DocumentCommands::NewToolButtonClick() {
    if (!SaveCurrent())
        return;
    // Clearing and filling happen between BeginNewDocument and EndNewDocument, the same pair
    // OpenXMLFile puts around a read.
    m_context.undo.BeginNewDocument();
    m_context.cellar.Clear();
    m_context.window.SetCurrentDocumentPath(QString());
    m_context.window.SetModified(false);
    m_context.cellar.SetAppellationsChanged(true);
    // The defaults go through ImportDefaultAppellations, which sets no modified mark and commits
    // no undo step, so the new document stays unmodified.
    if (m_context.preferences.UseDefaultAppellations)
        m_interchange.ImportDefaultAppellations(m_folders.DefaultAppellations());
    m_context.undo.EndNewDocument(true);
    m_context.window.UpdateStatusBar();
}

void DocumentCommands::OpenToolButtonClick() {
    if (!SaveCurrent())
        return;
    FileDialogRequest request;
    request.title = QObject::tr("Open");
    request.filters = kXmlFilters;
    request.defaultSuffix = QStringLiteral("xml");
    // The first Open starts in the user's documents folder; later ones start in the folder of the
    // last existing file passed to OpenXMLFile.
    request.directory = m_lastOpenFolder.isEmpty() ? UserDocumentsFolder() : m_lastOpenFolder;
    const FileDialogAnswer answer = m_context.prompter.ChooseOpenFile(request);
    if (answer.path.isEmpty())
        return;
    // A chosen name without the exact ".xml" ending is dropped without a message.
    if (HasXmlExtension(answer.path))
        OpenXMLFile(answer.path);
    m_context.window.UpdateStatusBar();
}

bool DocumentCommands::SaveToolButtonClick() {
    const QString path = m_context.window.CurrentDocumentPath();
    // A document whose path is empty, lacks ".xml" or no longer names an existing file goes
    // through Save As instead, e.g. a new document or one whose file was deleted.
    if (HasXmlExtension(path) && QFileInfo(path).isFile())
        return SaveXMLFile(path);
    return SaveAsToolButtonClick();
}

bool DocumentCommands::SaveAsToolButtonClick() {
    const QString current = m_context.window.CurrentDocumentPath();
    FileDialogRequest request;
    request.title = QObject::tr("Save As");
    request.filters = kXmlFilters;
    request.defaultSuffix = QStringLiteral("xml");
    request.promptOverwrite = m_context.preferences.PromptBeforeOverwritingFiles;
    // An unnamed document starts in the documents folder with no file name; a named one starts in
    // its own folder with its name filled in.
    if (current.isEmpty()) {
        request.directory = UserDocumentsFolder();
    } else {
        request.directory = FolderOf(current);
        request.fileName = QFileInfo(current).fileName();
    }
    // ".def" picks the first entry and ".xml" the second; any other extension keeps the
    // previous choice.
    if (current.endsWith(QLatin1String(".def")))
        m_saveAsFilter = 0;
    else if (current.endsWith(QLatin1String(".xml")))
        m_saveAsFilter = 1;
    request.selectedFilter = m_saveAsFilter;
    const FileDialogAnswer answer = m_context.prompter.ChooseSaveFile(request);
    // A negative index from the dialog keeps the stored one, so the next Save As offers the same
    // filter.
    m_saveAsFilter = answer.selectedFilter >= 0 ? answer.selectedFilter : m_saveAsFilter;
    if (answer.path.isEmpty())
        return false;
    if (!HasXmlExtension(answer.path)) {
        // Such a file could not be opened again, so nothing is written.
        m_context.prompter.ShowError(
            QObject::tr("The file \"%1\" has not been saved: the name of a cellar document "
                        "ends with \".xml\".")
                .arg(QDir::toNativeSeparators(answer.path)));
        return false;
    }
    // The current path changes only after a successful write, so a failed Save As leaves the old
    // name in place.
    const bool saved = SaveXMLFile(answer.path);
    if (saved)
        m_context.window.SetCurrentDocumentPath(answer.path);
    m_context.window.UpdateStatusBar();
    return saved;
}

bool DocumentCommands::OpenXMLFile(const QString &path) {
    if (!QFileInfo(path).isFile())
        return false;
    // The folder is remembered even when the read then fails, so the next Open dialog starts
    // there.
    m_lastOpenFolder = FolderOf(path);
    DocumentResult result;
    {
        // The block limits the BusyGuard's lifetime, so it is destroyed before any error box
        // appears.
        BusyGuard busy(m_context.window, BusyKind::Opening, QObject::tr("Opening ") + path);
        m_context.undo.BeginNewDocument();
        // The progress callback hands each (done, total) pair to busy.Step and ignores its result.
        result = ::OpenXMLFile(path, m_context.cellar,
                               [&busy](qint64 done, qint64 total) { busy.Step(done, total); });
        if (result.ok) {
            // Only a document that could be read joins the recent list, so that the start-up
            // does not reopen a file that it cannot read.
            m_recentDocuments.AddRecentFileMenuItem(path,
                                                    m_context.preferences.RecentlyUsedFileList);
            m_context.window.SetCurrentDocumentPath(path);
            m_context.window.SetModified(false);
            if (m_context.preferences.SortDataOnMultipleColumns)
                SortOpenedCellar(m_context.sorter, m_context.cellar);
        }
        // Reached whether or not the read succeeded, so the pair opened by BeginNewDocument is
        // always closed and told the outcome.
        m_context.undo.EndNewDocument(result.ok);
    }
    if (!result.ok)
        m_context.prompter.ShowError(result.message);
    return result.ok;
}

bool DocumentCommands::SaveXMLFile(const QString &path) {
    // The path joins the recent list before the write, so it is listed even when the save fails.
    m_recentDocuments.AddRecentFileMenuItem(path, m_context.preferences.RecentlyUsedFileList);
    DocumentResult result;
    {
        BusyGuard busy(m_context.window, BusyKind::Saving, QObject::tr("Saving ") + path);
        result = ::SaveXMLFile(path, m_context.cellar,
                               [&busy](qint64 done, qint64 total) { busy.Step(done, total); });
        if (result.ok) {
            // Only a successful write marks the undo stack clean and clears the modified mark.
            m_context.undo.SetClean();
            m_context.window.SetModified(false);
        }
    }
    if (!result.ok)
        m_context.prompter.ShowError(result.message);
    return result.ok;
}

void DocumentCommands::OpenPopupMenuClick(const QString &path) {
    // The save question comes before the file is checked, so the user may save first and only then
    // learn the entry is gone.
    if (!SaveCurrent())
        return;
    // An existing file without the ".xml" ending is ignored silently; only a missing one is
    // reported.
    if (QFileInfo(path).isFile()) {
        if (HasXmlExtension(path))
            OpenXMLFile(path);
        return;
    }
    m_context.prompter.ShowError(QObject::tr("Cannot open \"%1\".").arg(path) + QLatin1Char('\r') +
                                 QObject::tr("The file has been deleted or moved."));
    // The missing file is dropped from the recent-documents list so it is not offered again.
    m_recentDocuments.RemoveEntry(path);
}
