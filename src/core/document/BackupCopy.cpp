#include "BackupCopy.h"

#include <QFile>
#include <QFileInfo>

QString BackupPathFor(const QString &path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString backupName = dot < 0 ? name + QStringLiteral(".~")
                                       : name.left(dot) + QStringLiteral(".~") + name.mid(dot + 1);
    const qsizetype nameStart = path.size() - name.size();
    return path.left(nameStart) + backupName;
}

void MakeBackupCopy(const QString &path) {
    if (!QFileInfo(path).isFile())
        return;
    const QString backup = BackupPathFor(path);
    QFile::remove(backup);
    QFile::copy(path, backup);
}
