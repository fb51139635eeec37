#pragma once

#include <QString>

// Before the program overwrites one of its files it keeps the previous version beside it:
// "cellar.xml" is copied to "cellar.~xml", a name without extension gets ".~" appended.
QString BackupPathFor(const QString &path);
// Copies an existing file to its backup path, replacing an older backup. A failed copy (no file
// yet, no rights) is not an error: the caller goes on with its write.
void MakeBackupCopy(const QString &path);
