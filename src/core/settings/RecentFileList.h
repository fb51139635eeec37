#pragma once

#include <QStringList>

// The entries of a recent-files menu, most recent first. Two paths name the same entry when
// they are equal once the menu accelerator marker "&" is removed, letter case compared as the
// file system compares file names (see FileNameCaseSensitivity), so that two files differing only
// in case keep two entries where they are two files.
int FindRecentFile(const QStringList &entries, const QString &fileName,
                   Qt::CaseSensitivity sensitivity);
int FindRecentFile(const QStringList &entries, const QString &fileName);

// Adds the file at the top, or moves its entry there keeping the entry's caption. A new entry
// beyond the maximum pushes out the last one (only one). False without a file name.
bool AddRecentFileMenuItem(QStringList &entries, const QString &fileName, int maximum,
                           Qt::CaseSensitivity sensitivity);
bool AddRecentFileMenuItem(QStringList &entries, const QString &fileName, int maximum);

// Cuts the list to its first maximum entries.
void TruncateRecentFiles(QStringList &entries, int maximum);
