/*
 * Implements the pdf command, the one command that paints. It reads the document, picks the rows
 * of one table through a TableRowFilter with the text filter and, for wines, the ready-to-drink
 * condition, takes every column at its stored width, builds a TableReport and paints it into a
 * QSaveFile that is committed only when painting succeeded. CliCommandNeedsGui lets main choose
 * the application object before any command runs.
 */
#include "CliPdfCommand.h"

#include "cellar/Cellar.h"
#include "cellar/TableRowFilter.h"
#include "print/TableReportPainter.h"
#include "report/TableReport.h"

#include <QCommandLineParser>
#include <QDate>
#include <QFileInfo>
#include <QSaveFile>

bool CliCommandNeedsGui(const QString &command) {
    return command == QLatin1String("pdf");
}

int RunPdf(const QStringList &arguments, CliStreams &streams) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("CELLAR"), QStringLiteral("The cellar document."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The PDF file to write."));
    const QCommandLineOption tableOption(
        QStringLiteral("table"),
        QStringLiteral("The table to print, in document order with all its columns: wines, "
                       "producers or appellations."),
        QStringLiteral("name"), QStringLiteral("wines"));
    const QCommandLineOption filterOption(
        QStringLiteral("filter"),
        QStringLiteral("Only the rows with a cell that contains the text (accents and case "
                       "ignored, as the program's quick filter)."),
        QStringLiteral("text"));
    const QCommandLineOption readyOption(
        QStringLiteral("ready-to-drink"),
        QStringLiteral("Only the wines with bottles left whose Drink By year has come."));
    parser.addOptions({tableOption, filterOption, readyOption});
    if (const int status = ParseArguments(parser, QStringLiteral("pdf"), arguments, 2, streams);
        status >= 0)
        return status;
    const std::optional<CellarTableKind> kind = TableNamed(parser.value(tableOption), streams);
    if (!kind)
        return kExitUsage;
    const bool ready = parser.isSet(readyOption);
    // Checked before the document is read, so this usage error opens no file.
    if (ready && *kind != CellarTableKind::Wines) {
        streams.err << "--ready-to-drink applies to the wines only.\n";
        return kExitUsage;
    }
    const QString documentPath = parser.positionalArguments().at(0);
    Cellar cellar;
    if (!ReadDocument(documentPath, cellar, streams))
        return kExitFailure;
    const CellarTable &table = cellar.Table(*kind);
    // Read once, so the filter year, the report year and the report date all come from one day.
    const QDate today = QDate::currentDate();

    TableRowFilter filter(table);
    filter.SetText(parser.value(filterOption));
    if (ready)
        filter.SetCondition(ReadyToDrinkCondition(today.year()));
    QList<int> rows;
    // An inactive filter, with no text and no condition, gives every row in document order.
    if (filter.IsActive()) {
        rows = QList<int>(filter.Rows().begin(), filter.Rows().end());
    } else {
        for (int row = 0; row < table.RowCount(); ++row)
            rows.append(row);
    }
    QList<int> columns;
    QList<int> widths;
    for (int column = 0; column < table.ColumnCount(); ++column) {
        columns.append(column);
        widths.append(table.Columns().at(column).width);
    }
    // Every column is printed at the width stored with the table.
    TableReport report = BuildTableReport(table, rows, columns, widths, today.year());
    report.title += QStringLiteral(" - ") + QFileInfo(documentPath).fileName();
    // The description gets the count of rows shown and the table's total, such as 12 of 340, along
    // with the filter text and the ready-to-drink flag.
    report.description = ReportDescription(*kind, int(rows.size()), table.RowCount(),
                                           parser.value(filterOption), ready);
    report.date = today;

    // Written whole or not at all: a failed run leaves an older report as it was.
    const QString out = parser.positionalArguments().at(1);
    QSaveFile file(out);
    QString error;
    // Each step runs only when the previous one succeeded, so a failed open or paint never reaches
    // commit and the temporary file is dropped.
    if (!file.open(QIODevice::WriteOnly) || !WriteTableReportPdf(report, file, &error) ||
        !file.commit()) {
        // The painter's own error is preferred; when it gave none, the error of the save file is
        // shown.
        streams.err << "Cannot write the file \"" << out
                    << "\": " << (error.isEmpty() ? file.errorString() : error) << ".\n";
        return kExitFailure;
    }
    return kExitOk;
}
