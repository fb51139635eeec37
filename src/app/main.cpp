#include "CuvariumVersion.h"
#include "desktop/BundledIconTheme.h"
#include "main/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cuvarium"));
    QApplication::setApplicationDisplayName(QStringLiteral("Cuvarium"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    // Ties the window to the installed desktop entry (its icon and name on Wayland docks).
    QApplication::setDesktopFileName(QStringLiteral(CUVARIUM_APPLICATION_ID));
    UseBundledIconTheme(QApplication::palette());
    QApplication::setWindowIcon(ApplicationIcon());

    MainWindow window;
    window.show();
    window.Start(QApplication::arguments().mid(1));
    return app.exec();
}
