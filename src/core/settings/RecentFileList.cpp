/*
 * Keeps a recent-files list with the most recent entry first. FindRecentFile removes every "&"
 * from both the entry and the wanted name, then compares them, using either the given case rule or
 * the file system's. AddRecentFileMenuItem uses FindRecentFile to choose between adding a new name
 * at the top and moving an existing entry there. TruncateRecentFiles cuts the list down to a
 * maximum length.
 */
#include "RecentFileList.h"

#include "platform/FileNameCase.h"

namespace {

// Every "&" is removed, not just single accelerator markers, so "a&&b" and "ab" compare equal.
QString WithoutAccelerators(QString text) {
    return text.remove(QLatin1Char('&'));
}

} // namespace

int FindRecentFile(const QStringList &entries, const QString &fileName,
                   Qt::CaseSensitivity sensitivity) {
    const QString wanted = WithoutAccelerators(fileName);
    for (int i = 0; i < entries.size(); ++i) {
        if (WithoutAccelerators(entries.at(i)).compare(wanted, sensitivity) == 0)
            return i;
    }
    // -1 when nothing matches, which includes an empty list.
    return -1;
}

int FindRecentFile(const QStringList &entries, const QString &fileName) {
    return FindRecentFile(entries, fileName, FileNameCaseSensitivity());
}

bool AddRecentFileMenuItem(QStringList &entries, const QString &fileName, int maximum) {
    return AddRecentFileMenuItem(entries, fileName, maximum, FileNameCaseSensitivity());
}

bool AddRecentFileMenuItem(QStringList &entries, const QString &fileName, int maximum,
                           Qt::CaseSensitivity sensitivity) {
    if (fileName.isEmpty())
        return false;
    const int found = FindRecentFile(entries, fileName, sensitivity);
    if (found < 0) {
        entries.prepend(fileName);
        // A negative maximum counts as zero. With maximum 0, the name just prepended is removed
        // again, yet the call still returns true.
        if (entries.size() > qMax(0, maximum))
            entries.removeLast();
    } else if (found > 0) {
        // The stored entry moves as it stands, so its own caption and any "&" in it are kept. An
        // entry found at index 0 needs no move.
        entries.move(found, 0);
    }
    return true;
}

void TruncateRecentFiles(QStringList &entries, int maximum) {
    while (entries.size() > qMax(0, maximum))
        entries.removeLast();
}
