#pragma once

#include <QString>
#include <QStringList>

// The items of a combo box and the text of its edit field.
struct ComboBoxContent {
    QStringList items;
    QString text;

    bool operator==(const ComboBoxContent &other) const = default;
};
