#include "commands/DocumentCommands.h"

#include "commands/InterchangeCommands.h"
#include "main/MainWindow.h"
#include "dialogs/Prompter.h"
#include "main/RecentFilesMenu.h"
#include "views/TQelListView.h"
#include "document/CellarDocument.h"
#include "platform/SpecialFolders.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>

namespace {

const QStringList kXmlFilters = {QObject::tr("XML files (*.xml)"), QObject::tr("All files (*.*)")};

// Extensions are compared exactly, as the dialogs always did: "CELLAR.XML" is not a document.
bool HasXmlExtension(const QString &path) { return path.endsWith(QLatin1String(".xml")); }

QString FolderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

} // namespace

bool DocumentCommands::SaveCurrent() {
    const bool due = m_window.Modified() ||
                     (m_window.Data().TotalRowCount() > 0 && m_window.CurrentDocumentPath().isEmpty());
    if (!due)
        return true;
    if (m_window.Prompts().AskYesNo(QObject::tr("Do you want to save the current file?")))
        return SaveToolButtonClick();
    return true;
}

void DocumentCommands::NewToolButtonClick() {
    if (!SaveCurrent())
        return;
    m_window.Data().Clear();
    m_window.SetCurrentDocumentPath(QString());
    m_window.SetModified(false);
    m_window.ProgressBar1()->setValue(0);
    m_window.Data().SetAppellationsChanged(true);
    if (m_window.Options().UseDefaultAppellations)
        m_window.Interchange().ImportFromDEFFile(m_window.DefFilesPath() +
                                                 QStringLiteral("Appellations.def"));
    m_window.UpdateStatusBar();
}

void DocumentCommands::OpenToolButtonClick() {
    if (!SaveCurrent())
        return;
    FileDialogRequest request;
    request.title = QObject::tr("Open");
    request.filters = kXmlFilters;
    request.defaultSuffix = QStringLiteral("xml");
    request.directory = m_lastOpenFolder.isEmpty() ? UserDocumentsFolder() : m_lastOpenFolder;
    const FileDialogAnswer answer = m_window.Prompts().ChooseOpenFile(request);
    if (answer.path.isEmpty())
        return;
    if (HasXmlExtension(answer.path))
        OpenXMLFile(answer.path);
    m_window.PageControl1Change();
}

bool DocumentCommands::SaveToolButtonClick() {
    const QString path = m_window.CurrentDocumentPath();
    if (HasXmlExtension(path) && QFileInfo(path).isFile())
        return SaveXMLFile(path);
    return SaveAsToolButtonClick();
}

bool DocumentCommands::SaveAsToolButtonClick() {
    const QString current = m_window.CurrentDocumentPath();
    FileDialogRequest request;
    request.title = QObject::tr("Save As");
    request.filters = kXmlFilters;
    request.defaultSuffix = QStringLiteral("xml");
    request.promptOverwrite = m_window.Options().PromptBeforeOverwritingFiles;
    if (current.isEmpty()) {
        request.directory = UserDocumentsFolder();
    } else {
        request.directory = FolderOf(current);
        request.fileName = QFileInfo(current).fileName();
    }
    // ".def" picks the first entry and ".xml" the second, as it always has; any other
    // extension keeps the previous choice.
    if (current.endsWith(QLatin1String(".def")))
        m_saveAsFilter = 0;
    else if (current.endsWith(QLatin1String(".xml")))
        m_saveAsFilter = 1;
    request.selectedFilter = m_saveAsFilter;
    const FileDialogAnswer answer = m_window.Prompts().ChooseSaveFile(request);
    m_saveAsFilter = answer.selectedFilter >= 0 ? answer.selectedFilter : m_saveAsFilter;
    if (answer.path.isEmpty() || !HasXmlExtension(answer.path))
        return false;
    const bool saved = SaveXMLFile(answer.path);
    if (saved)
        m_window.SetCurrentDocumentPath(answer.path);
    m_window.UpdateStatusBar();
    return saved;
}

bool DocumentCommands::OpenXMLFile(const QString &path) {
    if (!QFileInfo(path).isFile())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_window.SetToolBarEnabled(false);
    m_lastOpenFolder = FolderOf(path);
    m_window.SetStatusText(QObject::tr("Opening ") + path);
    QProgressBar *progress = m_window.ProgressBar1();
    progress->setRange(0, 0);
    progress->setValue(0);
    const bool visible = m_window.isVisible();
    const DocumentResult result =
        ::OpenXMLFile(path, m_window.Data(), [progress, visible](qint64 done, qint64 total) {
            if (!visible)
                return;
            progress->setMaximum(int(qMin<qint64>(total, INT_MAX)));
            progress->setValue(int(qMin<qint64>(done, INT_MAX)));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    if (result.ok) {
        // Only a document that could be read joins the recent list, so that the start-up
        // does not reopen a file that it cannot read.
        m_window.RecentDocuments().AddRecentFileMenuItem(path,
                                                         m_window.Options().RecentlyUsedFileList);
        m_window.SetCurrentDocumentPath(path);
        m_window.SetModified(false);
        if (m_window.Options().SortDataOnMultipleColumns) {
            m_window.Data().BeginUpdate();
            SortWines(m_window.Sorter(), m_window.Data().Wines());
            SortProducers(m_window.Sorter(), m_window.Data().Producers());
            SortAppellations(m_window.Sorter(), m_window.Data().Appellations());
            // Counted again in the sorted order: with duplicate names the first row counts.
            m_window.Data().RebuildReferenceCounts();
            m_window.Data().EndUpdate();
        }
    }
    progress->setRange(0, 1);
    progress->setValue(1);
    m_window.UpdateStatusBar();
    m_window.SetToolBarEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!result.ok)
        m_window.Prompts().ShowError(result.message);
    return result.ok;
}

bool DocumentCommands::SaveXMLFile(const QString &path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QProgressBar *progress = m_window.ProgressBar1();
    progress->setRange(0, qMax(1, m_window.Data().TotalRowCount()));
    progress->setValue(0);
    m_window.SetStatusText(QObject::tr("Saving ") + path);
    m_window.RecentDocuments().AddRecentFileMenuItem(path, m_window.Options().RecentlyUsedFileList);
    const DocumentResult result =
        ::SaveXMLFile(path, m_window.Data(), [progress](qint64 done, qint64 total) {
            progress->setMaximum(int(qMin<qint64>(qMax<qint64>(total, 1), INT_MAX)));
            progress->setValue(int(qMin<qint64>(done, INT_MAX)));
        });
    if (result.ok)
        m_window.SetModified(false);
    m_window.UpdateStatusBar();
    QApplication::restoreOverrideCursor();
    if (!result.ok)
        m_window.Prompts().ShowError(result.message);
    return result.ok;
}

void DocumentCommands::OpenPopupMenuClick(const QString &path) {
    if (!SaveCurrent())
        return;
    if (QFileInfo(path).isFile()) {
        if (HasXmlExtension(path))
            OpenXMLFile(path);
        return;
    }
    m_window.Prompts().ShowError(QObject::tr("Cannot open \"%1\".").arg(path) + QLatin1Char('\r') +
                                 QObject::tr("The file has been deleted or moved."));
    m_window.RecentDocuments().RemoveEntry(path);
}
