#pragma once

#include <QStringList>

// The entries of a recent-files menu, most recent first. Two paths name the same entry when
// they are equal ignoring letter case once the menu accelerator marker "&" is removed.
int FindRecentFile(const QStringList &entries, const QString &fileName);

// Adds the file at the top, or moves its entry there keeping the entry's caption. A new entry
// beyond the maximum pushes out the last one (only one). False without a file name.
bool AddRecentFileMenuItem(QStringList &entries, const QString &fileName, int maximum);

// Cuts the list to its first maximum entries.
void TruncateRecentFiles(QStringList &entries, int maximum);
