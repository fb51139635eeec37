#pragma once

#include "cellar/WineRowColour.h"

#include <QBrush>
#include <QLabel>

// The text brush of a wine row of the given colour, as the Wines table paints it.
QBrush WineRowBrush(WineRowColour colour);

// A small legend of the wine row colours for the status bar: each meaning written in its own
// colour, with the longer explanation as its tooltip.
class WineRowLegend : public QLabel {
    Q_OBJECT
public:
    explicit WineRowLegend(QWidget *parent = nullptr);

    // The explanation of the colours, in rich text.
    static QString Explanation();

protected:
    void changeEvent(QEvent *event) override;

private:
    void Refresh();
};
