#pragma once

#include <QString>

#include <functional>

// What the update dialogs ask of the desktop and of the application once a new version has
// been downloaded. The application opens files and web pages through the desktop; tests record.
struct AppUpdateDesktop {
    // Opens a file or a web address with its default program; true when the desktop accepted.
    std::function<bool(const QString &fileOrUrl)> openFile;
    // Closes the main window through its usual close handler (which offers to save); true when
    // it closed.
    std::function<bool()> closeMainWindow;
    // Asks the application to end.
    std::function<void()> quitApplication;

    // Desktop services for opening, QCoreApplication::quit for ending, and no main window.
    static AppUpdateDesktop System();
};
