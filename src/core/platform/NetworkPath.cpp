/*
 * Maps a network path to a readable local file, passing it through unchanged on Windows.
 */
#include "NetworkPath.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN

QString NetworkPathLocalFile(const QString &networkPath) {
    return networkPath;
}

#else

QString NetworkPathLocalFile(const QString &networkPath) {
    if (networkPath.isEmpty())
        return {};
    if (QDir::isAbsolutePath(networkPath) && QFileInfo::exists(networkPath))
        return networkPath;
    QString path = networkPath;
    // Example: "\\server\share\f" becomes "//server/share/f", which is used only when that path
    // exists.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(path) && QFileInfo::exists(path))
        return QDir::cleanPath(path);
    return {};
}

#endif
