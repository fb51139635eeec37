/*
 * Orders version strings part by part, splitting them at dots. Parts made only of digits are
 * compared as numbers of any length, and other parts are compared as text.
 */
#include "VersionComparison.h"

#include <QStringList>

namespace {

bool IsDigits(QStringView part) {
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Numbers of any length: without leading zeros the longer is larger, else the digits decide.
int CompareNumbers(QStringView a, QStringView b) {
    // Leading zeros are dropped while keeping one digit, so "007" equals "7" and "0" stays "0".
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.sliced(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.sliced(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int ComparePart(QStringView a, QStringView b) {
    // A missing or empty part counts as 0, so "1.2" equals "1.2.0" and "1..3" equals "1.0.3".
    if (a.isEmpty())
        a = u"0";
    if (b.isEmpty())
        b = u"0";
    const bool aNumber = IsDigits(a);
    const bool bNumber = IsDigits(b);
    if (aNumber && bNumber)
        return CompareNumbers(a, b);
    // A number sorts before text, so "1.2" is lower than "1.beta".
    if (aNumber != bNumber)
        return aNumber ? -1 : 1;
    return a.compare(b);
}

} // namespace

int CompareVersions(const QString &a, const QString &b) {
    const QString left = a.trimmed();
    const QString right = b.trimmed();
    // An empty version is lower than any other, and two empty versions are equal.
    if (left.isEmpty() || right.isEmpty())
        return left.isEmpty() == right.isEmpty() ? 0 : (left.isEmpty() ? -1 : 1);
    const QList<QStringView> leftParts = QStringView(left).split(QLatin1Char('.'));
    const QList<QStringView> rightParts = QStringView(right).split(QLatin1Char('.'));
    const qsizetype count = qMax(leftParts.size(), rightParts.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView l = i < leftParts.size() ? leftParts.at(i) : QStringView();
        const QStringView r = i < rightParts.size() ? rightParts.at(i) : QStringView();
        const int order = ComparePart(l, r);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}
