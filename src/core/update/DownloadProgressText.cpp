/*
 * Formats the download dialog's sizes, percentage and remaining time. FormatFileSize picks a unit
 * and hands the whole quotient to FormatCount through WithUnit. TransferText combines two sizes
 * with TransferPercentage, and RemainingSeconds and FormatDuration give the time left.
 */
#include "DownloadProgressText.h"

#include "text/TextRoutines.h"

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kKiloByte = 1024;
constexpr qint64 kMegaByte = 1048576;
constexpr qint64 kGigaByte = 1073741824;

QString WithUnit(qint64 count, const char *unit, const QLocale &locale) {
    return FormatCount(count, locale) + QLatin1Char(' ') + QLatin1String(unit);
}

// A fixed unit: 0 is "0 <unit>", anything below one unit counts as one.
QString InFixedUnit(qint64 bytes, qint64 unitSize, const char *unit, const QLocale &locale) {
    if (bytes <= 0)
        return WithUnit(0, unit, locale);
    // Example: 500 bytes in KiloBytes gives "1 KB", and 2047 bytes also gives "1 KB".
    if (bytes < unitSize)
        return WithUnit(1, unit, locale);
    return WithUnit(bytes / unitSize, unit, locale);
}

} // namespace

QString FormatFileSize(qint64 bytes, TQelAppUpdateFileSizeUnit unit, const QLocale &locale) {
    switch (unit) {
    case TQelAppUpdateFileSizeUnit::Auto:
        // The comparisons are strict: exactly 1024 bytes stays "1,024 B" with a comma separator,
        // 1536 gives "1 KB", and a negative size shows as "0 B".
        if (bytes > kGigaByte)
            return WithUnit(bytes / kGigaByte, "GB", locale);
        if (bytes > kMegaByte)
            return WithUnit(bytes / kMegaByte, "MB", locale);
        if (bytes > kKiloByte)
            return WithUnit(bytes / kKiloByte, "KB", locale);
        return WithUnit(bytes > 0 ? bytes : 0, "B", locale);
    case TQelAppUpdateFileSizeUnit::Bytes:
        return WithUnit(bytes > 0 ? bytes : 0, "B", locale);
    case TQelAppUpdateFileSizeUnit::KiloBytes:
        return InFixedUnit(bytes, kKiloByte, "KB", locale);
    case TQelAppUpdateFileSizeUnit::MegaBytes:
        return InFixedUnit(bytes, kMegaByte, "MB", locale);
    case TQelAppUpdateFileSizeUnit::GigaBytes:
        return InFixedUnit(bytes, kGigaByte, "GB", locale);
    }
    // Reached only for a value outside the enumerators, which gives an empty text.
    return {};
}

// Example: 3 of 200 is 1.5 and rounds to 2, 1 of 200 is 0.5 and rounds to 0, and 150 of 100 gives
// 150.
qint64 TransferPercentage(qint64 received, qint64 expected) {
    if (expected <= 0)
        return 0;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return qint64(std::nearbyint(double(received) * 100.0 / double(expected)));
}

QString TransferText(qint64 received, qint64 expected, TQelAppUpdateFileSizeUnit unit,
                     const QLocale &locale) {
    return FormatFileSize(received, unit, locale) + QLatin1String(" of ") +
           FormatFileSize(expected, unit, locale) + QLatin1String(" (") +
           QString::number(TransferPercentage(received, expected)) + QLatin1String("%)");
}

qint64 RemainingSeconds(qint64 elapsedSeconds, qint64 expected, qint64 received) {
    if (received <= 0 || elapsedSeconds <= 0 || expected <= received)
        return 0;
    const qint64 left = expected - received;
    // The product fits 64 bits for any realistic size and time; beyond that the answer is
    // computed in floating point rather than overflowing.
    if (left > std::numeric_limits<qint64>::max() / elapsedSeconds)
        return qint64(double(elapsedSeconds) * double(left) / double(received));
    // Example: after 10 seconds with 250 of 1000 bytes received, 10 * 750 / 250 = 30 seconds.
    return elapsedSeconds * left / received;
}

QString FormatDuration(qint64 seconds) {
    if (seconds < 0)
        seconds = 0;
    // 3725 seconds gives "01:02:05" and 90000 gives "25:00:00"; the width of 2 is a minimum, so
    // 100 hours or more widen the hours field.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
