#pragma once

#include "CliCommands.h"

// cuvarium-cli pdf CELLAR --table T OUT.pdf: one table of a document as a printed report.
int RunPdf(const QStringList &arguments, CliStreams &streams);

// Whether a command paints and so needs a QGuiApplication rather than a QCoreApplication.
bool CliCommandNeedsGui(const QString &command);
