#pragma once

#include <QList>
#include <QString>

class TQelRegistryEnhanced;

// How a table view shows its columns: the width of each column, the order in which they stand
// and which are shown. Columns are named by their index in the table, which never changes: the
// document and the exports keep the table's own order whatever the view shows.
struct ColumnLayout {
    QList<int> widths; // by column
    QList<int> order;  // the column at each place, left to right
    QList<bool> shown; // by column

    int ColumnCount() const { return int(widths.size()); }
    // The shown columns, left to right.
    QList<int> ShownColumns() const;
    bool operator==(const ColumnLayout &other) const = default;
};

// The designed layout: these widths, the table's order, every column shown.
ColumnLayout DefaultColumnLayout(const QList<int> &widths);

// The stored layout of a view under "Columns\<name>" (widths), "Columns\<name>Order" and
// "Columns\<name>Shown"; every part that is missing or does not fit the columns (an order that
// is not each column once, a width that is no width, nothing shown) is the default's.
ColumnLayout LoadColumnLayout(TQelRegistryEnhanced &settings, const QString &name,
                              const ColumnLayout &defaults);
void SaveColumnLayout(TQelRegistryEnhanced &settings, const QString &name,
                      const ColumnLayout &layout);
