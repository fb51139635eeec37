/*
 * Builds a status-bar legend from kEntries, where each row colour has a short and a long
 * translatable text. Each text is wrapped in an HTML span coloured by WineRowBrush. Refresh bakes
 * those colours into the label's text, tooltip and accessible description, so changeEvent rebuilds
 * all three whenever the palette changes.
 */
#include "views/WineRowLegend.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

namespace {

// One legend item. Both texts are left untranslated here and passed through tr() when the legend
// is built.
struct LegendEntry {
    WineRowColour colour;
    const char *shortText;
    const char *longText;
};

// In the order the colour rules apply.
const LegendEntry kEntries[] = {
    {WineRowColour::Disabled, QT_TRANSLATE_NOOP("WineRowLegend", "No bottles left"),
     QT_TRANSLATE_NOOP("WineRowLegend", "no bottles left (Quantity 0)")},
    {WineRowColour::Highlight, QT_TRANSLATE_NOOP("WineRowLegend", "Drink now"),
     QT_TRANSLATE_NOOP("WineRowLegend", "the Drink By year has come: drink it now")},
    {WineRowColour::Black, QT_TRANSLATE_NOOP("WineRowLegend", "No Drink By"),
     QT_TRANSLATE_NOOP("WineRowLegend", "no Drink By year given")},
    {WineRowColour::Normal, QT_TRANSLATE_NOOP("WineRowLegend", "To keep"),
     QT_TRANSLATE_NOOP("WineRowLegend", "the Drink By year is still to come")},
};

// Escapes the text before wrapping it in a span coloured with the brush's colour name, so
// characters like "<" in a translation cannot break the markup.
QString Coloured(WineRowColour colour, const QString &text) {
    return QStringLiteral("<span style=\"color:%1\">%2</span>")
        .arg(WineRowBrush(colour).color().name(), text.toHtmlEscaped());
}

} // namespace

// Disabled and Highlight come from the application palette, so they follow the theme. Black stays
// black under any theme. Normal, like any value the switch does not name, falls through to the
// active Text brush.
QBrush WineRowBrush(WineRowColour colour) {
    switch (colour) {
    case WineRowColour::Disabled:
        return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    case WineRowColour::Highlight:
        return QApplication::palette().brush(QPalette::Active, QPalette::Highlight);
    case WineRowColour::Black:
        return QBrush(Qt::black);
    case WineRowColour::Normal:
        break;
    }
    return QApplication::palette().brush(QPalette::Active, QPalette::Text);
}

WineRowLegend::WineRowLegend(QWidget *parent) : QLabel(parent) {
    setObjectName(QStringLiteral("WineRowLegend"));
    setTextFormat(Qt::RichText);
    setAccessibleName(tr("Wine colours"));
    // Fills the label at once instead of waiting for a palette change.
    Refresh();
}

QString WineRowLegend::Explanation() {
    QString text = tr("<b>Wine row colours</b>");
    for (const LegendEntry &entry : kEntries)
        text +=
            QStringLiteral("<br>") +
            Coloured(entry.colour, tr(entry.shortText) + QStringLiteral(": ") + tr(entry.longText));
    return text;
}

void WineRowLegend::Refresh() {
    QStringList parts;
    for (const LegendEntry &entry : kEntries)
        parts.append(Coloured(entry.colour, QStringLiteral("\u25A0 ") + tr(entry.shortText)));
    // Non-breaking spaces keep the items apart without letting them wrap onto separate lines.
    setText(parts.join(QStringLiteral("&nbsp;&nbsp;")));
    setToolTip(Explanation());
    QStringList plain;
    for (const LegendEntry &entry : kEntries)
        plain.append(tr(entry.shortText) + QStringLiteral(": ") + tr(entry.longText));
    // Screen readers get the same meanings as plain text, without markup or colour.
    setAccessibleDescription(plain.join(QStringLiteral("; ")));
}

void WineRowLegend::changeEvent(QEvent *event) {
    QLabel::changeEvent(event);
    // The colours are fixed into the HTML text, so only a rebuild picks up a new palette.
    if (event->type() == QEvent::PaletteChange)
        Refresh();
}
