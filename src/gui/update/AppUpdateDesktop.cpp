/*
 * Builds the running application's hooks: files and addresses open through ExecuteFile with
 * "open", quitting ends the event loop, and closing the main window always reports failure.
 */
#include "update/AppUpdateDesktop.h"

#include "desktop/WindowRoutines.h"

#include <QCoreApplication>

AppUpdateDesktop AppUpdateDesktop::System() {
    AppUpdateDesktop desktop;
    desktop.openFile = [](const QString &fileOrUrl) {
        return ExecuteFile(nullptr, QStringLiteral("open"), fileOrUrl);
    };
    desktop.closeMainWindow = [] { return false; };
    desktop.quitApplication = [] { QCoreApplication::quit(); };
    return desktop;
}
