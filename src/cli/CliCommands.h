#pragma once

#include "cellar/CellarColumn.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

class Cellar;
class QCommandLineParser;

// The commands of cuvarium-cli. Each one gets its own arguments (without the command name),
// writes results only to out and messages only to err, and returns the exit status.
struct CliStreams {
    QTextStream &out;
    QTextStream &err;
};

struct CliCommand {
    QString name;
    QString summary;
    int (*run)(const QStringList &arguments, CliStreams &streams);
};

enum CliExit { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

const QList<CliCommand> &CliCommandList();

// Escapes a cell for one-line, tab-separated output: backslash, tab, LF and CR.
QString EscapeCell(const QString &cell);

// Shared by the commands: parses one command's arguments (printing help or the parser's error;
// -1 when the command should go on, else the exit status), reads a document (naming the file in
// an error), and reads a table name (wines, producers, appellations).
int ParseArguments(QCommandLineParser &parser, const QString &command, const QStringList &arguments,
                   int positionalCount, CliStreams &streams, bool orMore = false);
bool ReadDocument(const QString &path, Cellar &cellar, CliStreams &streams);
std::optional<CellarTableKind> TableNamed(const QString &name);
// The same, saying on err what names there are when the name is none of them.
std::optional<CellarTableKind> TableNamed(const QString &name, CliStreams &streams);
