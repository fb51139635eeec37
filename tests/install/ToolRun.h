#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Runs an outside tool (cmake, cpack, a validator) and keeps its exit code and everything it
// printed, for the message of a failed check.
struct ToolRun {
    int exitCode = -1;
    QString output; // standard output and error together
};

inline ToolRun RunTool(const QString &program, const QStringList &arguments,
                       const QString &workingFolder = QString()) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        run.output = program + QStringLiteral(" did not finish");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// The tool's path, empty when the machine does not have it.
inline QString FindTool(const char *name) {
    return QStandardPaths::findExecutable(QLatin1String(name));
}
