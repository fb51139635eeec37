/*
 * Formats the statistics that Producers and Appellations rows show. ReferencePercentage turns a
 * count into a share of all wines, and ReferenceLine builds the translated sentence around that
 * share.
 */
#include "ReferenceBookkeeping.h"

#include <QCoreApplication>

namespace {

QString Text(const char *text) {
    return QCoreApplication::translate("ReferenceBookkeeping", text);
}

} // namespace

QString ReferencePercentage(qint32 referenceCount, int wineCount, QChar decimalSeparator) {
    if (wineCount <= 0)
        return QStringLiteral("0");
    // For example, 1 wine of 3 gives 1 × 100 / 3 = 33.333…, printed as "33.33" before the
    // separator is put in.
    const double share = double(referenceCount) * 100.0 / double(wineCount);
    QString text = QString::number(share, 'f', 2);
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

QString ReferenceLine(CellarTableKind kind, qint32 referenceCount, int wineCount,
                      QChar decimalSeparator) {
    QString subject;
    switch (kind) {
    case CellarTableKind::Producers:
        subject = Text("Producer referenced by ");
        break;
    case CellarTableKind::Appellations:
        subject = Text("Appellation referenced by ");
        break;
    case CellarTableKind::Wines:
        return QString();
    }
    // With no wines, any leftover count is shown as 0, so the line reads "0 bottle(s) [0%]".
    const qint32 count = wineCount > 0 ? referenceCount : 0;
    return subject + QString::number(count) + Text(" bottle(s) [") +
           ReferencePercentage(count, wineCount, decimalSeparator) + QStringLiteral("%]");
}
