/*
 * Makes a spin box that accepts digits only and lets numbers outside the range through while they
 * are being typed. validate() turns QSpinBox's Invalid into Intermediate, and fixup() later brings
 * the text to the nearest end of the range.
 */
#include "options/ClampingSpinBox.h"

#include <algorithm>

namespace {

bool DigitsOnly(const QString &text) {
    // An empty text passes this test, because all_of over no characters is true.
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

} // namespace

ClampingSpinBox::ClampingSpinBox(QWidget *parent) : QSpinBox(parent) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setGroupSeparatorShown(false);
}

QValidator::State ClampingSpinBox::validate(QString &input, int &pos) const {
    if (!DigitsOnly(input))
        return QValidator::Invalid;
    const QValidator::State state = QSpinBox::validate(input, pos);
    // Too many digits, or a number beyond the range: accepted while typing, clamped by fixup.
    return state == QValidator::Invalid ? QValidator::Intermediate : state;
}

void ClampingSpinBox::fixup(QString &input) const {
    // Empty text falls back to the value the box already holds.
    if (input.isEmpty() || !DigitsOnly(input)) {
        input = QString::number(value());
        return;
    }
    bool ok = false;
    const qulonglong typed = input.toULongLong(&ok);
    // A number too long for qulonglong fails to convert and is treated as too large; e.g. with a
    // range of 0 to 100, "250" becomes "100".
    const int clamped =
        !ok || typed > qulonglong(maximum()) ? maximum() : std::max(int(typed), minimum());
    input = QString::number(clamped);
}
