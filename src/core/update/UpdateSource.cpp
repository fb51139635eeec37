/*
 * Classifies update sources as network paths, http(s) URLs or invalid sources. It also derives
 * from each source a file name that holds no folder, drive or wildcard characters.
 */
#include "UpdateSource.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

bool IsPlainFileName(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

} // namespace

UpdateSourceKind ClassifySource(const QString &source) {
    if (source.startsWith(QLatin1String("\\\\")))
        return UpdateSourceKind::NetworkPath;
    // StrictMode makes malformed text invalid instead of letting it be repaired.
    const QUrl url(source, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty())
        return UpdateSourceKind::Url;
    return UpdateSourceKind::Invalid;
}

QString DownloadFileName(const QString &source) {
    QString name;
    switch (ClassifySource(source)) {
    case UpdateSourceKind::Url:
        name = source.mid(source.lastIndexOf(QLatin1Char('/')) + 1);
        break;
    case UpdateSourceKind::NetworkPath:
        name = source.mid(source.lastIndexOf(QLatin1Char('\\')) + 1);
        break;
    case UpdateSourceKind::Invalid:
        break;
    }
    return IsPlainFileName(name) ? name : QString();
}

QString InvalidSourceMessage(const QString &source) {
    return QCoreApplication::translate("TQelAppUpdate", "\"%1\" is an invalid source.").arg(source);
}
