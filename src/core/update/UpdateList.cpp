/*
 * Parses the INI-style lines of an update list into one UpdateListEntry. SectionValues collects
 * the key/value pairs of the wanted section, Read64 prefers each key's "64" variant, and
 * ReadUpdateList fills the entry from them.
 */
#include "UpdateList.h"

#include <QHash>

namespace {

// Only one pair of matching quotes is stripped: 'a' gives a, but "a' is left as it is.
QString Unquoted(const QString &value) {
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The keys of the first section named applicationName, in lower case, first value of a key kept.
QHash<QString, QString> SectionValues(const QStringList &lines, const QString &applicationName) {
    QHash<QString, QString> values;
    const QString wanted = applicationName.trimmed();
    bool inSection = false;
    bool seen = false;
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Reading stops at the first section header after the wanted section, and seen makes
            // any later section of the same name be ignored.
            if (inSection)
                break;
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // Without a closing bracket, the rest of the line is taken as the name. "[App] x"
            // gives "App", since close is 4 and mid(1, 3) is taken.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = !seen && name.compare(wanted, Qt::CaseInsensitive) == 0;
            seen = seen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // equals <= 0 skips lines without "=" and lines that start with it, which would have an
        // empty key.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        if (!values.contains(key))
            values.insert(key, Unquoted(line.mid(equals + 1).trimmed()));
    }
    return values;
}

QString Read64(const QHash<QString, QString> &values, const char *key) {
    const QString name = QString::fromLatin1(key).toLower();
    // DownloadFileURL64=x.exe wins over DownloadFileURL=y.exe, but an empty DownloadFileURL64=
    // falls back to y.exe.
    const QString value64 = values.value(name + QLatin1String("64"));
    return value64.isEmpty() ? values.value(name) : value64;
}

} // namespace

UpdateListEntry ReadUpdateList(const QStringList &lines, const QString &applicationName) {
    const QHash<QString, QString> values = SectionValues(lines, applicationName);
    UpdateListEntry entry;
    entry.DownloadFileURL = Read64(values, "DownloadFileURL");
    entry.ReadmeFileURL = Read64(values, "ReadmeFileURL");
    entry.UpdatePageURL = Read64(values, "UpdatePageURL");
    entry.MD5Hash = Read64(values, "MD5Hash");
    entry.SHA1Hash = Read64(values, "SHA1Hash");
    entry.SHA256Hash = Read64(values, "SHA256Hash");
    entry.Version = values.value(QStringLiteral("version"));
    return entry;
}
