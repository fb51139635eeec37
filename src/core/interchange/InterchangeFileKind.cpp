/*
 * Maps a path to its interchange kind by its exact, case-sensitive ending; any other path gives
 * None.
 */
#include "InterchangeFileKind.h"

InterchangeFileKind InterchangeFileKindOf(const QString &path) {
    if (path.endsWith(QLatin1String(".csv")))
        return InterchangeFileKind::Csv;
    if (path.endsWith(QLatin1String(".def")))
        return InterchangeFileKind::Def;
    return InterchangeFileKind::None;
}
