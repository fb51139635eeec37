/*
 * Chooses the file-name case sensitivity by platform at compile time.
 */
#include "FileNameCase.h"

#include <QtGlobal>

Qt::CaseSensitivity FileNameCaseSensitivity() {
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}
