#pragma once

#include <QString>

// A font as the settings store keeps it. The colour is text: a symbolic colour name
// ("clWindowText", "clRed") or "$" and hexadecimal digits ("$00FF8000", blue-green-red order).
struct FontDescription {
    QString name;
    int pointSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    QString colour = QStringLiteral("clWindowText");

    bool operator==(const FontDescription &other) const = default;

    // True for a symbolic colour name or a "$" hexadecimal colour of up to eight digits.
    static bool IsColourText(const QString &colour);
};
