#pragma once

#include "FormPlacement.h"

#include <QString>

// What restoring a window's placement gives back: the placement to apply and, when the window
// does not keep its designed position, the warning the window is to show.
struct FormInfoResult {
    FormPlacement placement;
    QString warning;
};
