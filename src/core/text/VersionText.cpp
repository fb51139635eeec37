/*
 * Turns the version resource into the about dialog's text: the dotted file version is cut to three
 * parts, optionally zero-padded, rejoined behind "Version ", and its second word is returned with
 * an optional build suffix.
 */
#include "VersionText.h"

#include "TQelBreakApart.h"

QString ExtractVersion(bool includeBuildNumber, const VersionInfoOptions &options) {
    QString suffix;
    QString versionProperty = options.versionProperty;

    if (options.enableVersionInfo && !options.fileVersion.isEmpty()) {
        TQelBreakApart splitter;
        splitter.SetBreakString(QStringLiteral("."));
        splitter.SetBaseString(options.fileVersion);
        splitter.BreakApart();
        const QStringList fileParts = splitter.StringList();

        QStringList shown = fileParts;
        if (shown.size() == 4)
            shown.removeLast();
        if (options.formatVersionInfo) {
            for (qsizetype i = 1; i < shown.size(); ++i) {
                if (shown[i].size() < 2)
                    shown[i].prepend(u'0');
            }
        }
        splitter.SetStringList(shown);
        splitter.ReverseBreakApart();
        versionProperty = QStringLiteral("Version ") + splitter.BaseString();

        if (options.showBuildNumber && includeBuildNumber) {
            const QString build = fileParts.size() == 4 ? fileParts[3] : QStringLiteral("0");
            suffix =
                (options.formatVersionInfo ? QStringLiteral("b") : QStringLiteral(".")) + build;
        }
    }

    TQelBreakApart words;
    words.SetBreakString(QStringLiteral(" "));
    words.SetBaseString(versionProperty);
    words.BreakApart();
    const QStringList &parts = words.StringList();
    // A text that does not start with the exact word "Version" gives an empty string.
    if (parts.size() < 2 || parts[0] != QLatin1String("Version"))
        return {};
    return parts[1] + suffix;
}
