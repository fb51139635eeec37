/*
 * Collects into a string list the texts of the check list's items that have the given mark.
 */
#include "CopyCheckedItems.h"

void CopyCheckedItems(const CheckListContent &list, QStringList &target, bool checked) {
    target.clear();
    for (const CheckListContent::Item &item : list.items) {
        if (item.checked == checked)
            target.append(item.text);
    }
}
