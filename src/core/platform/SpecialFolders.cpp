/*
 * Locates the folders the program reads from and writes to, mainly from Qt's standard locations
 * and the executable's folder. Outside Windows, the shared data folder is the first candidate that
 * holds a "Korvane" folder. Program files count as installed only under a "bin" folder.
 */
#include "SpecialFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString WithTrailingSeparator(const QString &path) {
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    // QDir::separator() is the native one, so "C:\\ProgramData" gains "\\" while "/usr/share"
    // gains "/".
    return path + QDir::separator();
}

QString UserDocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

#ifdef Q_OS_WIN

QString CommonApplicationDataFolder(const QString &) {
    // "C:\\ProgramData" is used only when the variable is not set.
    const QString programData =
        qEnvironmentVariable("ProgramData", QStringLiteral("C:\\ProgramData"));
    return WithTrailingSeparator(QDir::toNativeSeparators(programData));
}

QString ProgramFilesFolder(const QString &executableFolder) {
    return executableFolder;
}

#else

QString CommonApplicationDataFolder(const QString &programFolder) {
    QStringList candidates;
    // Installed: <prefix>/bin/cuvarium and <prefix>/share/Korvane; run from the build tree:
    // <build>/src/app/cuvarium and <build>/share/Korvane.
    candidates << QDir(programFolder).filePath(QStringLiteral("../share"))
               << QDir(programFolder).filePath(QStringLiteral("../../share"));
    // The installation-relative guesses are tried before the desktop's own data folders.
    candidates << QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &candidate : candidates) {
        if (QFileInfo(QDir(candidate).filePath(QStringLiteral("Korvane"))).isDir())
            return WithTrailingSeparator(QDir::cleanPath(candidate));
    }
    // When no candidate holds the folder, "<programFolder>/../share" is returned anyway.
    return WithTrailingSeparator(QDir::cleanPath(candidates.first()));
}

QString ProgramFilesFolder(const QString &executableFolder) {
    const QDir executable(executableFolder);
    const QString installed = executable.filePath(QStringLiteral("../share/Korvane/Cuvarium"));
    // Only a folder named "bin" with the shared folder beside it counts as installed; otherwise
    // the executable's folder is used.
    if (executable.dirName() == QLatin1String("bin") && QFileInfo(installed).isDir())
        return QDir::cleanPath(installed);
    return executableFolder;
}

#endif
