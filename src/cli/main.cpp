/*
 * Entry point of cuvarium-cli: it chooses the application object from the command name, sets UTF-8
 * on stdout and stderr, and runs the entry of CliCommandList whose name matches the first
 * argument, passing the rest. No arguments or an unknown command print the usage to stderr and
 * exit 2; help prints it to stdout and exits 0.
 */
#include "CliCommands.h"
#include "CliPdfCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringConverter>

#include <cstdio>
#include <memory>

namespace {

void PrintUsage(QTextStream &stream) {
    stream << "Usage: cuvarium-cli COMMAND [options] FILE...\n\nCommands:\n";
    for (const CliCommand &command : CliCommandList())
        stream << "  " << command.name.leftJustified(10) << command.summary << "\n";
    stream << "\nRun 'cuvarium-cli COMMAND --help' for the options of a command.\n";
}

} // namespace

int main(int argc, char *argv[]) {
    // Painting a report needs fonts, and so a QGuiApplication; it never shows a window, so the
    // offscreen platform serves, with or without a display. The other commands need neither.
    std::unique_ptr<QCoreApplication> app;
    // argv is read before any application exists because the choice must come before one is built;
    // the platform variable must also be set before the QGuiApplication is constructed.
    if (argc > 1 && CliCommandNeedsGui(QString::fromLocal8Bit(argv[1]))) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("cuvarium-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    CliStreams streams{out, err};

    // The program name is dropped, so the first element is the command.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        PrintUsage(err);
        return kExitUsage;
    }
    const QString name = arguments.first();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        PrintUsage(out);
        return kExitOk;
    }
    for (const CliCommand &command : CliCommandList()) {
        if (command.name == name)
            return command.run(arguments.mid(1), streams);
    }
    err << "Unknown command \"" << name << "\".\n";
    PrintUsage(err);
    return kExitUsage;
}
