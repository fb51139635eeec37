#pragma once

#include <QString>
#include <QStringList>

// What an update list says about one application.
struct UpdateListEntry {
    QString DownloadFileURL;
    QString ReadmeFileURL;
    QString UpdatePageURL;
    QString Version;
    QString MD5Hash;
    QString SHA1Hash;
    QString SHA256Hash;
};

// Update lists larger than this are refused; a real one is a few hundred bytes.
inline constexpr qint64 kMaxUpdateListSize = qint64(1) << 20;

// Reads the section of applicationName from the lines of an update list in the layout of an
// initialisation file ("[Section]" lines, then "Key=Value" lines). Section and key names match
// without regard to case, surrounding blanks are dropped, a value in matching quotes loses them,
// lines beginning with ";" are comments, and the first section and key of a name count. The
// program is a 64-bit build: every key but "Version" is read with the suffix "64" first, and
// without it when that value is empty. Anything missing reads as empty.
UpdateListEntry ReadUpdateList(const QStringList &lines, const QString &applicationName);
