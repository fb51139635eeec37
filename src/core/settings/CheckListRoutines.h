#pragma once

#include "CheckListContent.h"

#include <QStringList>

// A check list edited as text: one line per item in the list's order, a checked item's line
// beginning with the check mark.
inline constexpr QChar kCheckMark = QChar(0x221A); // "√"

// One line per item: the check mark and the text for a checked item, the text alone otherwise.
QStringList CheckListBoxToStrings(const CheckListContent &checkList);

// Replaces the items by the lines, in order: a line beginning with the check mark becomes the
// text after that first mark, checked; any other line (an empty one too) becomes an unchecked
// item as it stands. A sorted list places each item in sorted order, with its own mark.
void StringsToCheckListBox(const QStringList &lines, CheckListContent &checkList);

// Adds an item where the list puts it (in sorted order, after equal texts, when the list is
// sorted; else at the end) and returns its index. Sorted lists compare as the user's locale
// does, without regard to case, as the settings store sorts them.
int AddCheckListItem(CheckListContent &checkList, const QString &text, bool checked);

// Replaces the items by the texts, each with the same mark.
void ReplaceCheckListItems(CheckListContent &checkList, const QStringList &texts, bool checked);

// The program's check lists are checked or not, never greyed: counting greyed items gives 0 and
// greying an item leaves it unchecked.
int CountCheckListBoxState(const CheckListContent &checkList, Qt::CheckState state);

// Sets the state of the item at index, or of every item when index is not a valid one.
void SetCheckListBoxState(CheckListContent &checkList, int index, Qt::CheckState state);
