/*
 * Picks a link out of free text and vets it. FindLinkInText splits only on single spaces with
 * TQelBreakApart, so tabs and line breaks stay inside a word. IsWebAddress accepts only strictly
 * valid http or https addresses that have a host.
 */
#include "LinkText.h"

#include "TQelBreakApart.h"

#include <QUrl>

namespace {
const QString kSchemeSeparator = QStringLiteral("://");
}

QString FindLinkInText(const QString &text) {
    // A text without "://" is rejected before any splitting.
    if (!text.contains(kSchemeSeparator))
        return QString();
    TQelBreakApart splitter;
    splitter.SetBaseString(text);
    splitter.SetBreakString(QStringLiteral(" "));
    splitter.BreakApart();
    for (const QString &piece : splitter.StringList()) {
        if (piece.contains(kSchemeSeparator))
            return piece;
    }
    return QString();
}

bool IsWebAddress(const QString &link) {
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
