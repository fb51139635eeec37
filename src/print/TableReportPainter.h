#pragma once

#include "report/TableReport.h"

#include <QPageLayout>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// Paints a table report on pages: the title, what is shown and the date at the top of the first
// page, the column captions at the top of every page, the rows with their colours, and "Page n
// of m" at the foot. Columns keep their screen proportions and shrink together to fit the page
// width; a text too long for its column ends in an ellipsis.
class TableReportPainter {
public:
    explicit TableReportPainter(const TableReport &report) : m_report(report) {}

    // Landscape when the columns at their screen widths are wider than a portrait page.
    QPageLayout::Orientation PreferredOrientation(const QPageLayout &portrait) const;
    // The page layout of a PDF of this report: A4 with 12 mm margins, in the preferred
    // orientation.
    QPageLayout PdfPageLayout() const;

    // Paints every page; false when the device cannot be painted on.
    bool Paint(QPagedPaintDevice &device) const;

private:
    struct Metrics;
    void PaintPage(QPainter &painter, const Metrics &metrics, int page, int pageCount,
                   qsizetype firstRow, qsizetype rowCount) const;

    const TableReport &m_report;
};

// Writes the report as a PDF to the device; false with the reason when it cannot.
bool WriteTableReportPdf(const TableReport &report, QIODevice &device, QString *error = nullptr);
