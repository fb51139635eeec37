#pragma once

#include "CheckListContent.h"

#include <QStringList>

// Empties target, then appends, in the list's order, the text of every item whose check mark
// equals checked.
void CopyCheckedItems(const CheckListContent &list, QStringList &target, bool checked);
