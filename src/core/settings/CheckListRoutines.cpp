/*
 * Converts check lists to and from their text form and edits their items. Every insertion goes
 * through AddItem. AddItem appends at the end, or, when sorted is set, inserts after the last item
 * not greater than the text under a case-insensitive collator. Batch calls build that collator
 * once and pass it to each insertion.
 */
#include "CheckListRoutines.h"

#include <QCollator>

#include <algorithm>

namespace {

QCollator ListCollator() {
    // A default QCollator follows the current locale; only case is made insensitive.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

int AddItem(CheckListContent &checkList, const QString &text, bool checked,
            const QCollator &collator) {
    auto &items = checkList.items;
    auto at = items.end();
    if (checkList.sorted) {
        // upper_bound finds the first item that collates after text, so "apple" added to a list
        // holding "Apple" goes after it, and equal texts keep the order they were added in. This
        // assumes the items are already in collator order.
        at =
            std::upper_bound(items.begin(), items.end(), text,
                             [&collator](const QString &value, const CheckListContent::Item &item) {
                                 return collator.compare(value, item.text) < 0;
                             });
    }
    // The position is turned into an index before inserting, because the insert may reallocate and
    // leave at pointing nowhere.
    const auto index = at - items.begin();
    items.insert(index, {text, checked});
    return int(index);
}

} // namespace

QStringList CheckListBoxToStrings(const CheckListContent &checkList) {
    QStringList lines;
    lines.reserve(checkList.items.size());
    for (const auto &item : checkList.items)
        lines.append(item.checked ? kCheckMark + item.text : item.text);
    return lines;
}

void StringsToCheckListBox(const QStringList &lines, CheckListContent &checkList) {
    checkList.items.clear();
    const QCollator collator = ListCollator();
    for (const QString &line : lines) {
        // mid(1) drops only one mark, so a line "√√x" becomes the checked item "√x".
        if (line.startsWith(kCheckMark))
            AddItem(checkList, line.mid(1), true, collator);
        else
            AddItem(checkList, line, false, collator);
    }
}

int AddCheckListItem(CheckListContent &checkList, const QString &text, bool checked) {
    return AddItem(checkList, text, checked, ListCollator());
}

void ReplaceCheckListItems(CheckListContent &checkList, const QStringList &texts, bool checked) {
    checkList.items.clear();
    const QCollator collator = ListCollator();
    for (const QString &text : texts)
        AddItem(checkList, text, checked, collator);
}

int CountCheckListBoxState(const CheckListContent &checkList, Qt::CheckState state) {
    // Greyed marks are never stored, so none can be counted.
    if (state == Qt::PartiallyChecked)
        return 0;
    const bool checked = state == Qt::Checked;
    return int(std::count_if(checkList.items.begin(), checkList.items.end(),
                             [checked](const auto &item) { return item.checked == checked; }));
}

void SetCheckListBoxState(CheckListContent &checkList, int index, Qt::CheckState state) {
    // Every state but Checked, PartiallyChecked included, clears the mark.
    const bool checked = state == Qt::Checked;
    // An index of -1 or one past the end falls through and sets every item.
    if (index >= 0 && index < checkList.items.size()) {
        checkList.items[index].checked = checked;
        return;
    }
    for (auto &item : checkList.items)
        item.checked = checked;
}
