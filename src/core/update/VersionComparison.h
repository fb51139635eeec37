#pragma once

#include <QString>

// Compares two version texts as dotted numbers, part by part: "1.00.16" is newer than "1.00.9"
// and equal to "1.0.16"; a missing or empty part counts as 0; a part that is not a number sorts
// after every number and compares with another such part as text. An empty version is older
// than any other. Negative when a is older than b, 0 when equal, positive when newer.
int CompareVersions(const QString &a, const QString &b);
