#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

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
