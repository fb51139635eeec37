/*
 * Reads and writes a view's column layout in the settings store as three integer lists: widths,
 * order and shown flags. Loading starts from the defaults and replaces each part on its own, so a
 * damaged part falls back alone while the others keep what the user chose.
 */
#include "ColumnLayout.h"

#include "TQelRegistryEnhanced.h"

#include <algorithm>

namespace {

// Wider than any screen: a stored width beyond it is damage, not a choice.
constexpr int kMaxWidth = 10000;

// ValuePath("Wines", "Order") gives "Columns\WinesOrder"; an empty part gives the widths' name.
QString ValuePath(const QString &name, const char *part) {
    return QStringLiteral("Columns\\") + name + QLatin1String(part);
}

// order is taken by value so it can be sorted without touching the caller's list. For count 3,
// {2,0,1} sorts to {0,1,2} and passes; {0,0,2} fails at i=1.
bool IsPermutation(QList<int> order, int count) {
    if (order.size() != count)
        return false;
    std::sort(order.begin(), order.end());
    for (int i = 0; i < count; ++i) {
        if (order[i] != i)
            return false;
    }
    return true;
}

} // namespace

QList<int> ColumnLayout::ShownColumns() const {
    QList<int> columns;
    for (const int column : order) {
        // Entries out of range, or for a column not shown, are skipped.
        if (column >= 0 && column < shown.size() && shown[column])
            columns.append(column);
    }
    return columns;
}

ColumnLayout DefaultColumnLayout(const QList<int> &widths) {
    ColumnLayout layout;
    layout.widths = widths;
    for (int column = 0; column < widths.size(); ++column)
        layout.order.append(column);
    layout.shown = QList<bool>(widths.size(), true);
    return layout;
}

ColumnLayout LoadColumnLayout(TQelRegistryEnhanced &settings, const QString &name,
                              const ColumnLayout &defaults) {
    ColumnLayout layout = defaults;
    const QList<int> widths = settings.GetListViewInfo(ValuePath(name, ""), defaults.widths);
    for (int column = 0; column < widths.size(); ++column) {
        // A width of 0, a negative one or one above kMaxWidth keeps the default for that column.
        if (widths[column] > 0 && widths[column] <= kMaxWidth)
            layout.widths[column] = widths[column];
    }
    const QList<int> order = settings.GetListViewInfo(ValuePath(name, "Order"), defaults.order);
    if (IsPermutation(order, defaults.ColumnCount()))
        layout.order = order;
    // The store keeps integer lists, so the flags are saved as 1 and 0. The defaults' flags are
    // the fallback when nothing is stored.
    QList<int> flags;
    for (const bool shown : defaults.shown)
        flags.append(shown ? 1 : 0);
    flags = settings.GetListViewInfo(ValuePath(name, "Shown"), flags);
    QList<bool> shown;
    for (const int flag : flags)
        shown.append(flag != 0);
    // A stored list with no column shown would leave an empty view, so the defaults are kept.
    if (shown.contains(true))
        layout.shown = shown;
    return layout;
}

void SaveColumnLayout(TQelRegistryEnhanced &settings, const QString &name,
                      const ColumnLayout &layout) {
    settings.SetListViewInfo(ValuePath(name, ""), layout.widths);
    settings.SetListViewInfo(ValuePath(name, "Order"), layout.order);
    QList<int> flags;
    for (const bool shown : layout.shown)
        flags.append(shown ? 1 : 0);
    settings.SetListViewInfo(ValuePath(name, "Shown"), flags);
}
