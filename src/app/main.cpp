#include "main/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cuvarium"));
    QApplication::setApplicationDisplayName(QStringLiteral("Cuvarium"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));

    MainWindow window;
    window.show();
    window.Start(QApplication::arguments().mid(1));
    return app.exec();
}
