#include "CliCommands.h"

#include "analysis/ConsistencyCheck.h"
#include "analysis/Statistics.h"
#include "cellar/Cellar.h"
#include "document/CellarDocument.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Parses the arguments of one command; prints help or the parser's error itself.
// Returns -1 when the command should go on, else the exit status.
int ParseArguments(QCommandLineParser &parser, const QString &command, const QStringList &arguments,
                   int positionalCount, CliStreams &streams) {
    parser.setApplicationDescription(command);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help."));
    parser.addOption(help);
    if (!parser.parse(QStringList{QStringLiteral("cuvarium-cli ") + command} + arguments)) {
        streams.err << parser.errorText() << "\n";
        return kExitUsage;
    }
    if (parser.isSet(help)) {
        streams.out << parser.helpText();
        return kExitOk;
    }
    if (parser.positionalArguments().size() != positionalCount) {
        streams.err << "Expected " << positionalCount << " file argument(s); see --help.\n";
        return kExitUsage;
    }
    return -1;
}

bool ReadDocument(const QString &path, Cellar &cellar, CliStreams &streams) {
    // The program opens nothing for a missing file; a script wants to hear about it.
    if (!QFileInfo(path).isFile()) {
        streams.err << "Cannot open \"" << path << "\": there is no such file.\n";
        return false;
    }
    const DocumentResult result = OpenXMLFile(path, cellar);
    if (!result.ok)
        streams.err << result.message << "\n";
    return result.ok;
}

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
    const QString tableName = parser.value(tableOption);
    CellarTableKind kind;
    if (tableName == QLatin1String("wines")) {
        kind = CellarTableKind::Wines;
    } else if (tableName == QLatin1String("producers")) {
        kind = CellarTableKind::Producers;
    } else if (tableName == QLatin1String("appellations")) {
        kind = CellarTableKind::Appellations;
    } else {
        streams.err << "Unknown table \"" << tableName
                    << "\": use wines, producers or appellations.\n";
        return kExitUsage;
    }
    Cellar cellar;
    if (!ReadDocument(parser.positionalArguments().at(0), cellar, streams))
        return kExitFailure;
    const CellarTable &table = cellar.Table(kind);
    for (int row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < table.ColumnCount(); ++column) {
            if (column > 0)
                streams.out << '\t';
            streams.out << EscapeCell(table.Cell(row, column));
        }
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
    if (const int status =
            ParseArguments(parser, QStringLiteral("convert"), arguments, 2, streams);
        status >= 0)
        return status;
    Cellar cellar;
    if (!ReadDocument(parser.positionalArguments().at(0), cellar, streams))
        return kExitFailure;
    const DocumentResult result = SaveXMLFile(parser.positionalArguments().at(1), cellar);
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
    static const QStringList names = {QStringLiteral("producers"), QStringLiteral("appellations"),
                                      QStringLiteral("regions"),   QStringLiteral("countries"),
                                      QStringLiteral("vintages"),  QStringLiteral("colors")};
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
        streams.err << QString(result.message).replace(QLatin1Char('\r'), QLatin1Char('\n'))
                    << "\n";
        return kExitFailure;
    }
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
    for (const QString &line : result.SummaryLines())
        streams.out << line << '\n';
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
    static const QList<CliCommand> commands = {
        {QStringLiteral("info"),
         QStringLiteral("Row counts of the three tables and the total of bottles."), RunInfo},
        {QStringLiteral("dump"),
         QStringLiteral("Every row of one table, one line of tab-separated cells each."), RunDump},
        {QStringLiteral("convert"),
         QStringLiteral("Reads a document and writes it back in the program's layout."),
         RunConvert},
        {QStringLiteral("stats"),
         QStringLiteral("Totals and date range of the wines, or one statistics list."), RunStats},
        {QStringLiteral("check"),
         QStringLiteral("Checks the wines against producers and appellations; can write the "
                        "repaired cellar."),
         RunCheck},
    };
    return commands;
}

QString EscapeCell(const QString &cell) {
    QString escaped;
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
