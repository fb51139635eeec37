#pragma once

#include "AppUpdateTypes.h"

#include <QString>

// The digest of a file as lowercase hexadecimal text; empty when the file cannot be read or the
// type is htNone.
QString FileDigest(const QString &path, THashType type);

// True when the file's digest equals the expected checksum, letter case ignored. An empty
// checksum, or a file that cannot be read, never matches.
bool ChecksumMatches(const QString &path, THashType type, const QString &expected);
