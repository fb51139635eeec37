#pragma once

#include "AppUpdateTypes.h"

#include <QLocale>
#include <QString>

// The texts and the arithmetic of the download dialog, kept apart from the widgets so that the
// boundaries can be checked without a window. Units are binary (KB = 1024 bytes); the number is
// the byte count divided by the unit with the remainder dropped, with the locale's thousands
// separator. A fixed unit never shows a size above 0 as 0: 1 to 1023 bytes are "1 KB".
QString FormatFileSize(qint64 bytes, TQelAppUpdateFileSizeUnit unit,
                       const QLocale &locale = QLocale());

// received * 100 / expected, rounded to the nearest integer, halves to the even neighbour; 0 when
// nothing is expected. It passes 100 when the server sent more than it announced.
qint64 TransferPercentage(qint64 received, qint64 expected);

// "<received> of <expected> (<percentage>%)".
QString TransferText(qint64 received, qint64 expected, TQelAppUpdateFileSizeUnit unit,
                     const QLocale &locale = QLocale());

// Seconds still to go at the average speed so far: elapsed * (expected - received) / received,
// in whole seconds. 0 when nothing was received yet or more than expected has arrived.
qint64 RemainingSeconds(qint64 elapsedSeconds, qint64 expected, qint64 received);

// A number of seconds as "hh:mm:ss"; the hours go on counting past 24.
QString FormatDuration(qint64 seconds);
