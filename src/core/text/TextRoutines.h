#pragma once

#include <QLocale>
#include <QString>

// A count with the locale's thousands separator in groups of three: 1234567 gives "1,234,567"
// with a comma separator; 0 gives "0"; a negative count keeps its "-".
QString FormatCount(qint64 value, const QLocale &locale = QLocale());

// Every occurrence of search replaced by replacement, letter case ignored unless caseSensitive.
// An empty search changes nothing.
QString ReplaceAll(const QString &text, const QString &search, const QString &replacement,
                   bool caseSensitive);

// The sum of two decimal 64-bit integer texts, a text that is not such an integer counting as 0.
// A sum beyond the 64-bit range is clamped to its nearest limit, so the result always reads back
// as a 64-bit integer.
QString SumNumberTexts(const QString &a, const QString &b);

// Appends item to a separator-joined list. With duplicates allowed it is simply appended (an empty
// list gives the item). Otherwise an item already in the list changes nothing, and an item that
// holds the separator contributes each of its fields not yet present. Empty fields count as items
// only when allowEmpty is set.
QString AppendListItem(const QString &list, const QString &item, const QString &separator,
                       bool allowDuplicates, bool allowEmpty);

// Turns a date of three numbers separated by "/" or "-" into "yyyy-mm-dd". The order of day and
// month in the text follows shortDateFormat: month first when its first date field is the month,
// followed by the day ("M/d/yy", "MM/dd/yyyy", "mm/dd/yyyy"), else day first. A two-digit year
// 50-99 is 19xx, 00-49 20xx. Texts that are not three parts, or start with a four-character
// part, are returned unchanged. A two-character year that is not a number sets *ok to false and
// returns the text unchanged, so that the caller can report it.
QString NormalizeDate(const QString &text, const QString &shortDateFormat, bool *ok = nullptr);
// The same with the short date format of the user's locale.
QString NormalizeDate(const QString &text, bool *ok = nullptr);
