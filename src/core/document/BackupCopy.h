#pragma once

#include <QString>

// Before the program overwrites one of its files it keeps the previous version beside it:
// "cellar.xml" is copied to "cellar.~xml", a name without extension gets ".~" appended.
QString BackupPathFor(const QString &path);
// Copies an existing file to its backup path, replacing an older backup. The copy is written
// durably beside the backup and renamed over it, so an older backup is only ever replaced by a
// complete new one: a copy that fails (a full disk, no rights) or is interrupted leaves it as it
// was. A failed copy is not an error for the caller, which goes on with its write; false with
// the system's reason in *reason tells it all the same. No file at the path: nothing to do.
bool MakeBackupCopy(const QString &path, QString *reason = nullptr);
