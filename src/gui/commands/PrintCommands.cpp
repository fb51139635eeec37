/*
 * Builds one TableReport from the active page's list view, taking its shown columns, their widths,
 * the rows it shows and the model's current year, and hands it either to a TableReportPainter for
 * the print preview or to WriteTableReportPdf for a PDF file. The view is picked from m_views by
 * the page kind, so the array order must follow the values of CellarTableKind.
 */
#include "commands/PrintCommands.h"

#include "cellar/Cellar.h"
#include "commands/BusyGuard.h"
#include "commands/WindowStatus.h"
#include "dialogs/Prompter.h"
#include "platform/SpecialFolders.h"
#include "print/TableReportPainter.h"
#include "settings/Preferences.h"
#include "views/CellarTableModel.h"
#include "views/ListViewColumns.h"
#include "views/TQelListView.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

PrintCommands::PrintCommands(const CommandContext &context,
                             const std::array<TQelListView *, 3> &views)
    : m_context(context), m_views(views) {}

TableReport PrintCommands::ActiveReport() const {
    const CellarTableKind kind = m_context.window.ActivePage();
    // The enum value of the active page is the index into the three views.
    const TQelListView &view = *m_views[size_t(kind)];
    const ColumnLayout layout = view.Columns().Layout();
    const QList<int> columns = layout.ShownColumns();
    QList<int> widths;
    // Widths are collected in the order of the shown columns, so widths[i] belongs to columns[i].
    for (const int column : columns)
        widths.append(layout.widths[column]);
    const QList<int> rows = view.ShownRows();
    TableReport report =
        BuildTableReport(view.Table(), rows, columns, widths, view.TableModel()->CurrentYear());
    const QString document = m_context.window.CurrentDocumentPath();
    // A document with a path adds its file name, e.g. " - cellar.xml"; an unnamed one keeps the
    // plain title.
    if (!document.isEmpty())
        report.title += QStringLiteral(" - ") + QFileInfo(document).fileName();
    // The description gets the shown and total row counts, the filter text and the ready-to-drink
    // flag.
    report.description = ReportDescription(kind, int(rows.size()), view.Table().RowCount(),
                                           view.FilterText(), view.ReadyToDrinkOnly());
    // The date is taken when the report is built, once per command.
    report.date = QDate::currentDate();
    return report;
}

void PrintCommands::PrintTable() {
    const TableReport report = ActiveReport();
    const TableReportPainter painter(report);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    QPageLayout portrait = printer.pageLayout();
    portrait.setOrientation(QPageLayout::Portrait);
    // The painter picks the orientation, starting from the printer's layout turned to portrait.
    printer.setPageOrientation(painter.PreferredOrientation(portrait));
    QPrintPreviewDialog preview(&printer, m_context.window.DialogParent());
    preview.setObjectName(QStringLiteral("PrintPreviewDialog"));
    preview.setWindowTitle(tr("Print"));
    // The lambda captures the local painter by reference, so the preview must not paint after this
    // method returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&painter](QPrinter *target) { painter.Paint(*target); });
    m_context.prompter.RunModal(preview);
}

void PrintCommands::ExportPdf() {
    const TableReport report = ActiveReport();
    FileDialogRequest request;
    request.title = tr("Export PDF");
    request.filters = {tr("PDF files (*.pdf)"), tr("All files (*.*)")};
    request.defaultSuffix = QStringLiteral("pdf");
    request.promptOverwrite = m_context.preferences.PromptBeforeOverwritingFiles;
    const QString document = m_context.window.CurrentDocumentPath();
    const QString table = TableTitle(m_context.window.ActivePage());
    request.directory =
        document.isEmpty() ? UserDocumentsFolder() : QFileInfo(document).absolutePath();
    // For "cellar.xml" the suggested name is "cellar - " followed by the table title and ".pdf";
    // an unnamed document gets only the table title and ".pdf".
    request.fileName = (document.isEmpty() ? table
                                           : QFileInfo(document).completeBaseName() +
                                                 QStringLiteral(" - ") + table) +
                       QStringLiteral(".pdf");
    const QString path = m_context.prompter.ChooseSaveFile(request).path;
    if (path.isEmpty())
        return;
    QString error;
    bool written = false;
    {
        BusyGuard busy(m_context.window, BusyKind::Saving, tr("Writing %1...").arg(path));
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a
        // failure at any step leaves an existing file as it was.
        written = file.open(QIODevice::WriteOnly) && WriteTableReportPdf(report, file, &error) &&
                  file.commit();
        // The writer's own error takes precedence; otherwise the file's error string explains a
        // failed open or commit.
        if (!written && error.isEmpty())
            error = file.errorString();
    }
    if (!written)
        m_context.prompter.ShowError(
            tr("Cannot write the file \"%1\": %2.").arg(QDir::toNativeSeparators(path), error));
}
