/*
 * Implements the cuvarium-cli commands and the helpers they share. Each Run function builds its
 * own QCommandLineParser and passes it to ParseArguments, which prints help or a usage error and
 * returns -1 only when the command should go on. The command then loads its document through
 * ReadDocument, works on an in-memory Cellar, and writes results to out and messages to err.
 * CliCommandList binds each command name to its function, and EscapeCell keeps a cell on one
 * tab-separated line. The exit status is 0 on success, 1 when a file or document fails and 2 for
 * bad usage.
 */
#include "CliCommands.h"
#include "CliPdfCommand.h"

#include "analysis/ConsistencyCheck.h"
#include "analysis/Statistics.h"
#include "cellar/Cellar.h"
#include "document/CellarDocument.h"
#include "interchange/CsvFile.h"
#include "interchange/DefFile.h"
#include "interchange/InterchangeFileKind.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <optional>

// With orMore the count of file arguments is a minimum.
int ParseArguments(QCommandLineParser &parser, const QString &command, const QStringList &arguments,
                   int positionalCount, CliStreams &streams, bool orMore) {
    // Shown at the top of the help text.
    parser.setApplicationDescription(command);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    parser.addOption(help);
    // The parser takes the first element as the program name, so the program and command names are
    // put in front; the help text then names the command.
    if (!parser.parse(QStringList{QStringLiteral("cuvarium-cli ") + command} + arguments)) {
        streams.err << parser.errorText() << "\n";
        return kExitUsage;
    }
    // Help is checked before the count of files, so "info --help" with no file prints help and
    // exits 0.
    if (parser.isSet(help)) {
        streams.out << parser.helpText();
        return kExitOk;
    }
    const qsizetype given = parser.positionalArguments().size();
    // Example: import passes 2 with orMore and accepts the cellar plus one or more files; info
    // passes 1 and rejects both zero and two files.
    if (orMore ? given < positionalCount : given != positionalCount) {
        streams.err << "Expected " << (orMore ? "at least " : "") << positionalCount
                    << " file argument(s); see --help.\n";
        return kExitUsage;
    }
    // No exit status is negative, so callers go on only when the result is below zero.
    return -1;
}

bool ReadDocument(const QString &path, Cellar &cellar, CliStreams &streams) {
    // The program opens nothing for a missing file; a script wants to hear about it.
    if (!QFileInfo(path).isFile()) {
        streams.err << "Cannot open \"" << path << "\": there is no such file.\n";
        return false;
    }
    // The message from OpenXMLFile is printed as it comes.
    const DocumentResult result = OpenXMLFile(path, cellar);
    if (!result.ok)
        streams.err << result.message << "\n";
    return result.ok;
}

std::optional<CellarTableKind> TableNamed(const QString &name) {
    // Exact, case-sensitive names: "Wines" gives nullopt.
    if (name == QLatin1String("wines"))
        return CellarTableKind::Wines;
    if (name == QLatin1String("producers"))
        return CellarTableKind::Producers;
    if (name == QLatin1String("appellations"))
        return CellarTableKind::Appellations;
    return std::nullopt;
}

std::optional<CellarTableKind> TableNamed(const QString &name, CliStreams &streams) {
    const std::optional<CellarTableKind> kind = TableNamed(name);
    if (!kind)
        streams.err << "Unknown table \"" << name
                    << "\": use --table wines, producers or appellations.\n";
    return kind;
}

namespace {

// Prints four lines of name, a tab and a number, such as "wines" then 120.
int RunInfo(const QStringList &arguments, CliStreams &streams) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DOC"), QStringLiteral("The cellar document."));
    if (const int status = ParseArguments(parser, QStringLiteral("info"), arguments, 1, streams);
        status >= 0)
        return status;
    Cellar cellar;
    if (!ReadDocument(parser.positionalArguments().at(0), cellar, streams))
        return kExitFailure;
    streams.out << "wines\t" << cellar.Wines().RowCount() << "\n"
                << "producers\t" << cellar.Producers().RowCount() << "\n"
                << "appellations\t" << cellar.Appellations().RowCount() << "\n"
                << "bottles\t" << cellar.TotalBottles() << "\n";
    return kExitOk;
}

int RunDump(const QStringList &arguments, CliStreams &streams) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DOC"), QStringLiteral("The cellar document."));
    const QCommandLineOption tableOption(
        QStringLiteral("table"),
        QStringLiteral("The table to print: wines, producers or appellations. Producers and "
                       "appellations end with their reference count."),
        QStringLiteral("name"), QStringLiteral("wines"));
    parser.addOption(tableOption);
    if (const int status = ParseArguments(parser, QStringLiteral("dump"), arguments, 1, streams);
        status >= 0)
        return status;
    // The table name is checked before the document is read, so a wrong name exits 2 without
    // opening any file.
    const std::optional<CellarTableKind> kind = TableNamed(parser.value(tableOption), streams);
    if (!kind)
        return kExitUsage;
    Cellar cellar;
    if (!ReadDocument(parser.positionalArguments().at(0), cellar, streams))
        return kExitFailure;
    const CellarTable &table = cellar.Table(*kind);
    // Each row is one line; cells are escaped so that a tab or line break inside a cell cannot
    // split the row.
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < table.ColumnCount(); ++column) {
            if (column > 0)
                streams.out << '\t';
            streams.out << EscapeCell(table.Cell(row, column));
        }
        // Tables with reference counts get one more last column, so their lines have one cell more
        // than the table has columns.
        if (table.HasReferenceCounts())
            streams.out << '\t' << table.ReferenceCount(row);
        streams.out << '\n';
    }
    return kExitOk;
}

int RunConvert(const QStringList &arguments, CliStreams &streams) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The document to read."));
    parser.addPositionalArgument(
        QStringLiteral("OUT"),
        QStringLiteral("The document to write; an existing file is kept as its backup copy."));
    if (const int status = ParseArguments(parser, QStringLiteral("convert"), arguments, 2, streams);
        status >= 0)
        return status;
    Cellar cellar;
    if (!ReadDocument(parser.positionalArguments().at(0), cellar, streams))
        return kExitFailure;
    // The document is written only after the input was read whole; a read failure leaves the
    // output untouched.
    const DocumentResult result = SaveXMLFile(parser.positionalArguments().at(1), cellar);
    if (!result.ok) {
        streams.err << result.message << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

int RunImport(const QStringList &arguments, CliStreams &streams) {
    QCommandLineParser parser;
    parser.addPositionalArgument(
        QStringLiteral("CELLAR"),
        QStringLiteral("The cellar document: read when it exists, else an empty cellar; written "
                       "back afterwards, the previous file kept as its backup copy."));
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("The files to import, in order: .csv or .def (exact, lower case)."),
        QStringLiteral("FILE..."));
    const QCommandLineOption noProducers(
        QStringLiteral("no-auto-producers"),
        QStringLiteral("An imported wine does not add its missing producer."));
    const QCommandLineOption noAppellations(
        QStringLiteral("no-auto-appellations"),
        QStringLiteral("An imported wine does not add its missing appellation."));
    const QCommandLineOption noSort(
        QStringLiteral("no-sort"),
        QStringLiteral("Do not sort the tables that received rows on all their columns."));
    const QCommandLineOption dateOrder(
        QStringLiteral("date-order"),
        QStringLiteral("How dates such as 5/1/07 are read: dmy (day first) or mdy (month "
                       "first). Default: the order of the system's short date format."),
        QStringLiteral("order"));
    parser.addOptions({noProducers, noAppellations, noSort, dateOrder});
    if (const int status =
            ParseArguments(parser, QStringLiteral("import"), arguments, 2, streams, true);
        status >= 0)
        return status;

    CsvImportOptions csvOptions;
    csvOptions.autoPopulateProducers = !parser.isSet(noProducers);
    csvOptions.autoPopulateAppellations = !parser.isSet(noAppellations);
    csvOptions.sortDataOnMultipleColumns = !parser.isSet(noSort);
    // Without the option csvOptions keeps its own date format; with it, an order other than dmy or
    // mdy exits 2 before anything is read.
    if (parser.isSet(dateOrder)) {
        const QString order = parser.value(dateOrder);
        if (order == QLatin1String("dmy")) {
            csvOptions.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        } else if (order == QLatin1String("mdy")) {
            csvOptions.shortDateFormat = QStringLiteral("MM/dd/yyyy");
        } else {
            streams.err << "Unknown date order \"" << order << "\": use dmy or mdy.\n";
            return kExitUsage;
        }
    }
    DefImportOptions defOptions;
    // A DEF import takes only the sort setting from the command line.
    defOptions.sortDataOnMultipleColumns = csvOptions.sortDataOnMultipleColumns;

    QStringList files = parser.positionalArguments();
    // The first positional argument is the cellar; the rest, at least one through orMore, are the
    // files, imported in the order given.
    const QString cellarPath = files.takeFirst();
    // Every file is checked before anything is imported, so that a mistake changes nothing.
    for (const QString &file : files) {
        if (InterchangeFileKindOf(file) == InterchangeFileKind::None) {
            streams.err << "Cannot import \"" << file << "\": use a .csv or .def file.\n";
            return kExitUsage;
        }
    }
    for (const QString &file : files) {
        if (!QFileInfo(file).isFile()) {
            streams.err << "Cannot import \"" << file << "\": there is no such file.\n";
            return kExitFailure;
        }
    }

    Cellar cellar;
    // A cellar path that does not exist starts from an empty cellar; one that exists but fails to
    // load stops the command.
    if (QFileInfo::exists(cellarPath) && !ReadDocument(cellarPath, cellar, streams))
        return kExitFailure;
    QStringList report;
    for (const QString &file : files) {
        int wines = 0;
        int producers = 0;
        int appellations = 0;
        int errors = 0;
        bool ok = true;
        QString message;
        if (InterchangeFileKindOf(file) == InterchangeFileKind::Csv) {
            const CsvImportResult result = ImportFromCSVFile(file, cellar, csvOptions);
            // A file that was not found counts as a failure even when the result reports ok.
            ok = result.ok && result.fileFound;
            message = result.message;
            wines = result.wineCount;
            producers = result.producerCount;
            appellations = result.appellationCount;
            errors = result.errorCount;
        } else {
            const DefImportResult result = ImportFromDEFFile(file, cellar, defOptions);
            ok = result.ok && result.fileFound;
            message = result.message;
            // A DEF file brings appellations only, so its report line keeps wines and producers at
            // 0.
            appellations = result.importedCount;
            errors = result.errorCount;
        }
        if (!ok) {
            // Nothing is saved: the cellar stays as it was before the command.
            streams.err << (message.isEmpty() ? QStringLiteral("Cannot import \"%1\".").arg(file)
                                              : message)
                        << "\n";
            return kExitFailure;
        }
        report.append(QStringLiteral("%1: %2 wine(s), %3 producer(s), %4 appellation(s), "
                                     "%5 error(s)")
                          .arg(file)
                          .arg(wines)
                          .arg(producers)
                          .arg(appellations)
                          .arg(errors));
    }
    // The save comes after every file imported, and the report lines are printed only after it
    // succeeded, so lines on out mean the document was written.
    const DocumentResult saved = SaveXMLFile(cellarPath, cellar);
    if (!saved.ok) {
        streams.err << saved.message << "\n";
        return kExitFailure;
    }
    for (const QString &line : report)
        streams.out << line << "\n";
    return kExitOk;
}

int RunExport(const QStringList &arguments, CliStreams &streams) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("CELLAR"), QStringLiteral("The cellar document."));
    parser.addPositionalArgument(
        QStringLiteral("OUT"),
        QStringLiteral("The file to write, .csv or .def (exact, lower case; .def holds "
                       "appellations only); an existing file is kept as its backup copy."));
    // No default here: without --table the value is empty and TableNamed rejects it with exit 2.
    const QCommandLineOption tableOption(
        QStringLiteral("table"),
        QStringLiteral("The table to write, whole, in document order: wines, producers or "
                       "appellations."),
        QStringLiteral("name"));
    parser.addOption(tableOption);
    if (const int status = ParseArguments(parser, QStringLiteral("export"), arguments, 2, streams);
        status >= 0)
        return status;
    const std::optional<CellarTableKind> kind = TableNamed(parser.value(tableOption), streams);
    if (!kind)
        return kExitUsage;
    const QString out = parser.positionalArguments().at(1);
    const InterchangeFileKind format = InterchangeFileKindOf(out);
    if (format == InterchangeFileKind::None) {
        streams.err << "Cannot export to \"" << out << "\": use a .csv or .def file.\n";
        return kExitUsage;
    }
    // Format and table are checked before the document is read, so these usage errors open no
    // file.
    if (format == InterchangeFileKind::Def && *kind != CellarTableKind::Appellations) {
        streams.err << "Cannot export to \"" << out << "\": a DEF file holds appellations only.\n";
        return kExitUsage;
    }
    Cellar cellar;
    if (!ReadDocument(parser.positionalArguments().at(0), cellar, streams))
        return kExitFailure;
    const CellarTable &table = cellar.Table(*kind);
    // The whole table goes to the writer matching the file extension.
    const TextFileResult result = format == InterchangeFileKind::Csv ? ExportToCSVFile(out, &table)
                                                                     : ExportToDEFFile(out, &table);
    if (!result.ok) {
        streams.err << result.message << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

int RunStats(const QStringList &arguments, CliStreams &streams) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DOC"), QStringLiteral("The cellar document."));
    const QCommandLineOption listOption(
        QStringLiteral("list"),
        QStringLiteral("The list to print, by bottles descending: producers, appellations, "
                       "regions, countries, vintages or colors. Each row is the group, wines, "
                       "% wines, bottles and % bottles."),
        QStringLiteral("name"));
    parser.addOption(listOption);
    if (const int status = ParseArguments(parser, QStringLiteral("stats"), arguments, 1, streams);
        status >= 0)
        return status;
    // The position of a name in this list is cast to StatisticsList below, so reordering the names
    // changes which list each word selects.
    static const QStringList names = {QStringLiteral("producers"), QStringLiteral("appellations"),
                                      QStringLiteral("regions"),   QStringLiteral("countries"),
                                      QStringLiteral("vintages"),  QStringLiteral("colors")};
    // indexOf gives -1 for an unknown name, and -1 also stands for no list asked for, which the
    // next check tells apart.
    const qsizetype list = parser.isSet(listOption) ? names.indexOf(parser.value(listOption)) : -1;
    if (parser.isSet(listOption) && list < 0) {
        streams.err << "Unknown list \"" << parser.value(listOption) << "\": use "
                    << names.join(QStringLiteral(", ")) << ".\n";
        return kExitUsage;
    }
    Cellar cellar;
    if (!ReadDocument(parser.positionalArguments().at(0), cellar, streams))
        return kExitFailure;
    const StatisticsResult result = ComputeStatistics(cellar.Wines());
    // A list does not depend on the dates, so an unreadable date only stops the totals.
    if (list >= 0) {
        for (const QStringList &row : result.List(StatisticsList(list))) {
            QStringList cells;
            for (const QString &cell : row)
                cells.append(EscapeCell(cell));
            streams.out << cells.join(QLatin1Char('\t')) << '\n';
        }
        return kExitOk;
    }
    if (!result.ok) {
        // Lines of the message separated by CR are printed on separate lines.
        streams.err << QString(result.message).replace(QLatin1Char('\r'), QLatin1Char('\n'))
                    << "\n";
        return kExitFailure;
    }
    // Reached only when the statistics succeeded; the four lines use the same name-tab-value
    // layout as info.
    streams.out << "wines\t" << result.wineCount << "\n"
                << "bottles\t" << result.bottleCount << "\n"
                << "start\t" << result.startText << "\n"
                << "end\t" << result.endText << "\n";
    return kExitOk;
}

int RunCheck(const QStringList &arguments, CliStreams &streams) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("DOC"), QStringLiteral("The cellar document."));
    const QCommandLineOption outputOption(
        QStringLiteral("output"),
        QStringLiteral("Writes the repaired cellar to this document; an existing file is kept as "
                       "its backup copy. Without it no file changes."),
        QStringLiteral("file"));
    parser.addOption(outputOption);
    if (const int status = ParseArguments(parser, QStringLiteral("check"), arguments, 1, streams);
        status >= 0)
        return status;
    Cellar cellar;
    if (!ReadDocument(parser.positionalArguments().at(0), cellar, streams))
        return kExitFailure;
    const ConsistencyCheckResult result =
        CheckConsistency(cellar, [&streams](const ConsistencyWarning &warning) {
            streams.out << EscapeCell(warning.text) << '\n';
            return true;
        });
    // The summary follows the warnings on out, whether or not a repaired cellar is saved.
    for (const QString &line : result.SummaryLines())
        streams.out << line << '\n';
    // Without --output the repairs stay in memory and no file changes.
    if (parser.isSet(outputOption)) {
        const DocumentResult saved = SaveXMLFile(parser.value(outputOption), cellar);
        if (!saved.ok) {
            streams.err << saved.message << "\n";
            return kExitFailure;
        }
    }
    return kExitOk;
}

} // namespace

const QList<CliCommand> &CliCommandList() {
    // Built once, on first call; this order is the order the usage text lists the commands.
    static const QList<CliCommand> commands = {
        {QStringLiteral("info"),
         QStringLiteral("Row counts of the three tables and the total of bottles."), RunInfo},
        {QStringLiteral("dump"),
         QStringLiteral("Every row of one table, one line of tab-separated cells each."), RunDump},
        {QStringLiteral("convert"),
         QStringLiteral("Reads a document and writes it back in the program's layout."),
         RunConvert},
        {QStringLiteral("import"),
         QStringLiteral("Imports CSV and DEF files into a document and saves it."), RunImport},
        {QStringLiteral("export"),
         QStringLiteral("Writes one table of a document to a CSV or DEF file."), RunExport},
        {QStringLiteral("stats"),
         QStringLiteral("Totals and date range of the wines, or one statistics list."), RunStats},
        {QStringLiteral("check"),
         QStringLiteral("Checks the wines against producers and appellations; can write the "
                        "repaired cellar."),
         RunCheck},
        {QStringLiteral("pdf"),
         QStringLiteral("Writes one table of a document as a printed report (PDF)."), RunPdf},
    };
    return commands;
}

// A tab becomes a backslash and "t", LF and CR likewise, and a backslash is doubled so that an
// escaped tab and a cell holding a backslash and "t" stay distinct; every other character passes
// unchanged.
QString EscapeCell(const QString &cell) {
    QString escaped;
    // Escaping never shortens a cell, so the original size is a lower bound.
    escaped.reserve(cell.size());
    for (const QChar ch : cell) {
        switch (ch.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += ch;
        }
    }
    return escaped;
}
