#pragma once

#include <QList>
#include <QString>

// The items of a check list box with their check marks, and whether the box keeps them sorted.
struct CheckListContent {
    struct Item {
        QString text;
        bool checked = false;
        bool operator==(const Item &other) const = default;
    };

    QList<Item> items;
    bool sorted = false;

    bool operator==(const CheckListContent &other) const = default;
};
