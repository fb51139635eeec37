#include "MainWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cuvarium"));
    QApplication::setApplicationDisplayName(QStringLiteral("Cuvarium"));
    QApplication::setOrganizationName(QStringLiteral("Korvane"));

    MainWindow window;
    window.show();
    // The arguments, joined by blanks, name the document to open (paths with blanks arrive split).
    const QString path = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    if (!path.isEmpty()) {
        QString error;
        if (!window.OpenDocument(path, &error))
            QMessageBox::critical(&window, QApplication::applicationDisplayName(), error);
    }
    return app.exec();
}
