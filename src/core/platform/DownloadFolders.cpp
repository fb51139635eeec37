/*
 * Builds the folders where a downloaded installer may be saved, each in native separators and
 * passed through WithTrailingSeparator. Entries built from an environment or data location are
 * skipped when that base is empty, but the temporary folder is always appended last, so the list
 * is never empty.
 */
#include "DownloadFolders.h"

#include "SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString Folder(const QString &base, const char *child) {
    return WithTrailingSeparator(
        QDir::toNativeSeparators(QDir(base).filePath(QLatin1String(child))));
}

QString TemporaryFolder() {
    return WithTrailingSeparator(QDir::toNativeSeparators(QDir::tempPath()));
}

} // namespace

#ifdef Q_OS_WIN

QStringList DownloadFolderCandidates() {
    QStringList folders;
    const QString localData = qEnvironmentVariable("LOCALAPPDATA");
    if (!localData.isEmpty())
        folders << Folder(localData, "Downloaded Installations") << Folder(localData, "Temp");
    // SystemRoot is used when set; windir is only the fallback for when SystemRoot is not defined
    // at all.
    const QString windows = qEnvironmentVariable("SystemRoot", qEnvironmentVariable("windir"));
    if (!windows.isEmpty())
        folders << Folder(windows, "Downloaded Installations");
    folders << TemporaryFolder();
    return folders;
}

#else

QStringList DownloadFolderCandidates() {
    QStringList folders;
    // GenericDataLocation is $XDG_DATA_HOME, else ~/.local/share.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty())
        folders << Folder(data, "Downloaded Installations") << Folder(data, "Temp");
    folders << TemporaryFolder();
    return folders;
}

#endif
