/*
 * Writes a backup beside a document before it is saved over. BackupPathFor names the copy, and
 * MakeBackupCopy streams the bytes into a DurableSaveFile that is committed only after every read
 * and write has succeeded.
 */
#include "BackupCopy.h"

#include <QFile>
#include <QFileInfo>

#include "platform/DurableSaveFile.h"

QString BackupPathFor(const QString &path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "cellar.xml" becomes "cellar.~xml", and a name with no dot gets ".~" appended. Only the last
    // dot of the file name counts, never a dot in a directory name.
    const QString backupName = dot < 0 ? name + QStringLiteral(".~")
                                       : name.left(dot) + QStringLiteral(".~") + name.mid(dot + 1);
    const qsizetype nameStart = path.size() - name.size();
    return path.left(nameStart) + backupName;
}

bool MakeBackupCopy(const QString &path, QString *reason) {
    // A path with no existing file has nothing to back up, and this counts as success.
    if (!QFileInfo(path).isFile())
        return true;
    QFile source(path);
    DurableSaveFile copy(BackupPathFor(path));
    const auto fail = [&](const QString &why) {
        copy.cancelWriting();
        if (reason)
            *reason = why;
        return false;
    };
    if (!source.open(QIODevice::ReadOnly))
        return fail(source.errorString());
    if (!copy.open(QIODevice::WriteOnly))
        return fail(copy.errorString());
    // The copy goes in chunks of 1 MiB, so a large document is never held whole in memory.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(buffer.data(), buffer.size());
        if (got < 0)
            return fail(source.errorString());
        if (got == 0)
            break;
        if (copy.write(buffer.constData(), got) != got)
            return fail(copy.errorString());
    }
    if (!copy.commit()) {
        if (reason)
            *reason = copy.errorString();
        return false;
    }
    return true;
}
