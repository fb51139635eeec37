/*
 * Lays a TableReport out on paged devices. PdfPageLayout picks the orientation from the columns'
 * screen widths. Paint works out the fonts, row height, column widths and rows per page once in
 * Metrics, then calls PaintPage for each page. The first page carries the title block; every page
 * repeats the captions and ends with a page footer. WriteTableReportPdf connects these steps to a
 * 300 dpi PDF writer.
 */
#include "print/TableReportPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

// Column widths in the report are screen pixels at this resolution; they are scaled by device dpi
// divided by this value.
constexpr double kScreenDpi = 96.0;
constexpr double kBodyPoints = 8.0;
constexpr double kTitlePoints = 13.0;
constexpr double kMarginMillimetres = 12.0;

QString Tr(const char *text) {
    return QCoreApplication::translate("TableReportPainter", text);
}

// Paper is white whatever the screen's theme: text is black unless the row's colour says
// otherwise, and the grey of rows without bottles is dark enough to read on paper.
QColor PrintColour(WineRowColour colour) {
    switch (colour) {
    case WineRowColour::Disabled:
        return QColor(128, 128, 128);
    case WineRowColour::Highlight:
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    case WineRowColour::Black:
    case WineRowColour::Normal:
        break;
    }
    return Qt::black;
}

// A column with zero or negative width still counts as one pixel, here and in Paint alike.
int NaturalWidth(const TableReport &report) {
    int width = 0;
    for (const TableReport::Column &column : report.columns)
        width += std::max(column.width, 1);
    return width;
}

} // namespace

// Sizes in the device's units, worked out once for all pages.
struct TableReportPainter::Metrics {
    QFont body;
    QFont bold;
    QFont title;
    double pageWidth = 0;
    double pageHeight = 0;
    double rowHeight = 0;
    double padding = 0;
    double titleBlock = 0; // the title and description lines, first page only
    double footer = 0;
    QList<double> columnWidths;
    // Fewer than pageRows, since the title block takes part of the first page.
    qsizetype firstPageRows = 0;
    qsizetype pageRows = 0;
};

QPageLayout::Orientation
TableReportPainter::PreferredOrientation(const QPageLayout &portrait) const {
    // A 1000-pixel table is 750 points. An A4 portrait page with 12 mm margins paints about 527
    // points wide, so that table goes landscape.
    const double naturalPoints = NaturalWidth(m_report) * 72.0 / kScreenDpi;
    return naturalPoints > portrait.paintRect(QPageLayout::Point).width() ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait;
}

QPageLayout TableReportPainter::PdfPageLayout() const {
    const QMarginsF margins(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                            kMarginMillimetres);
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins,
                       QPageLayout::Millimeter);
    layout.setOrientation(PreferredOrientation(layout));
    return layout;
}

// Returns false when the painter cannot begin, a new page cannot be started, or ending the painter
// fails.
bool TableReportPainter::Paint(QPagedPaintDevice &device) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    Metrics m;
    const double dpi = device.logicalDpiY();
    m.pageWidth = device.width();
    m.pageHeight = device.height();
    m.body = QFont(QGuiApplication::font().family());
    m.body.setPointSizeF(kBodyPoints);
    m.bold = m.body;
    m.bold.setBold(true);
    m.title = m.bold;
    m.title.setPointSizeF(kTitlePoints);
    const QFontMetricsF bodyMetrics(m.body, &device);
    const QFontMetricsF titleMetrics(m.title, &device);
    // Rounded up to whole device units, with 35 percent added to the font's line height as
    // leading.
    m.rowHeight = std::ceil(bodyMetrics.height() * 1.35);
    // Two points of padding on each side of a cell, in device units.
    m.padding = dpi * 2.0 / 72.0;
    m.titleBlock = titleMetrics.height() + m.rowHeight * 1.5;
    m.footer = m.rowHeight * 1.5;

    // Columns at their screen widths, shrunk together when the page is narrower.
    const double natural = NaturalWidth(m_report) * dpi / kScreenDpi;
    // Only shrinks, never widens. A 3000-unit natural width on a 2500-unit page gives a scale of
    // about 0.83.
    const double scale = natural > m.pageWidth ? m.pageWidth / natural : 1.0;
    for (const TableReport::Column &column : m_report.columns)
        m.columnWidths.append(std::max(column.width, 1) * dpi / kScreenDpi * scale);
    // Shrunk that far, a narrow column would not show a year: narrow columns keep room for four
    // digits, taken from the wider ones, as long as the page has room for that.
    const double least = bodyMetrics.horizontalAdvance(QStringLiteral("0000")) + 2 * m.padding;
    // Runs only when every column fits at the least width.
    if (least * double(m.columnWidths.size()) < m.pageWidth) {
        double missing = 0;
        double spare = 0;
        for (const double width : m.columnWidths) {
            missing += std::max(0.0, least - width);
            spare += std::max(0.0, width - least);
        }
        // take is the share of each wide column's excess that is given up. For example, with least
        // 60 and widths 30 and 200, missing is 30 and spare is 140, so take is about 0.21. The
        // widths become 60 and 170, and the total stays 230.
        const double take = spare > 0 ? std::min(1.0, missing / spare) : 0.0;
        for (double &width : m.columnWidths)
            width = width < least ? least : width - (width - least) * take;
    }

    const double tableHeight = m.pageHeight - m.footer - m.rowHeight; // captions on every page
    // At least one row per page, even when the page is too short for one, so the page loop always
    // advances.
    m.pageRows = std::max<qsizetype>(1, qsizetype(tableHeight / m.rowHeight));
    m.firstPageRows = std::max<qsizetype>(1, qsizetype((tableHeight - m.titleBlock) / m.rowHeight));
    const qsizetype rows = m_report.rows.size();
    // With 100 rows, 40 on the first page and 50 on the others, the count is 1 + (60 + 49) / 50 =
    // 3 pages, holding 40, 50 and 10 rows. An empty report still gets one page with its captions.
    const int pageCount = rows <= m.firstPageRows
                              ? 1
                              : 1 + int((rows - m.firstPageRows + m.pageRows - 1) / m.pageRows);

    qsizetype next = 0;
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0 && !device.newPage())
            return false;
        // The last page takes only the rows that are left.
        const qsizetype count = std::min(rows - next, page == 0 ? m.firstPageRows : m.pageRows);
        PaintPage(painter, m, page, pageCount, next, count);
        next += count;
    }
    return painter.end();
}

void TableReportPainter::PaintPage(QPainter &painter, const Metrics &m, int page, int pageCount,
                                   qsizetype firstRow, qsizetype rowCount) const {
    double y = 0;
    if (page == 0) {
        painter.setPen(Qt::black);
        painter.setFont(m.title);
        const QFontMetricsF titleMetrics(m.title, painter.device());
        painter.drawText(QRectF(0, 0, m.pageWidth, titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_report.title);
        painter.setFont(m.body);
        // The date shares the title's line, aligned right.
        painter.drawText(QRectF(0, 0, m.pageWidth, titleMetrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         m_report.date.toString(QStringLiteral("yyyy-MM-dd")));
        y = titleMetrics.height();
        painter.drawText(QRectF(0, y, m.pageWidth, m.rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         m_report.description);
        // Rows start below the whole title block, not just below the drawn lines.
        y = m.titleBlock;
    }

    // A missing cell draws as empty. simplified() folds line breaks into spaces, and long text is
    // elided to fit inside the padding.
    const auto drawCells = [&](const QStringList &cells, const QFont &font) {
        const QFontMetricsF metrics(font, painter.device());
        double x = 0;
        for (qsizetype column = 0; column < m.columnWidths.size(); ++column) {
            const double width = m.columnWidths[column];
            const double inner = std::max(0.0, width - 2 * m.padding);
            const QString text =
                metrics.elidedText(cells.value(column).simplified(), Qt::ElideRight, inner);
            painter.drawText(QRectF(x + m.padding, y, inner, m.rowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, text);
            x += width;
        }
    };

    // Captions on a grey band.
    const double tableWidth = std::min(m.pageWidth, [&] {
        double width = 0;
        for (const double column : m.columnWidths)
            width += column;
        return width;
    }());
    // The band covers only the columns, never past the page.
    painter.fillRect(QRectF(0, y, tableWidth, m.rowHeight), QColor(225, 225, 225));
    painter.setPen(Qt::black);
    painter.setFont(m.bold);
    QStringList captions;
    for (const TableReport::Column &column : m_report.columns)
        captions.append(column.caption);
    drawCells(captions, m.bold);
    y += m.rowHeight;

    painter.setFont(m.body);
    for (qsizetype i = 0; i < rowCount; ++i) {
        const qsizetype row = firstRow + i;
        // Striping counts from each page's first row, so every page starts unshaded.
        if (i % 2 == 1)
            painter.fillRect(QRectF(0, y, tableWidth, m.rowHeight), QColor(243, 243, 243));
        // Rows without a colour entry print in black.
        painter.setPen(row < m_report.colours.size() ? PrintColour(m_report.colours[row])
                                                     : QColor(Qt::black));
        drawCells(m_report.rows[row], m.body);
        y += m.rowHeight;
    }

    painter.setPen(Qt::black);
    painter.setFont(m.body);
    // The footer sits on the page's last row height, below the table area that Paint reserved.
    painter.drawText(QRectF(0, m.pageHeight - m.rowHeight, m.pageWidth, m.rowHeight),
                     Qt::AlignHCenter | Qt::AlignVCenter,
                     Tr("Page %1 of %2").arg(page + 1).arg(pageCount));
}

bool WriteTableReportPdf(const TableReport &report, QIODevice &device, QString *error) {
    const TableReportPainter painter(report);
    QPdfWriter writer(&device);
    writer.setTitle(report.title);
    writer.setCreator(QCoreApplication::applicationName());
    // Resolution sets the device units that Paint measures in.
    writer.setResolution(300);
    writer.setPageLayout(painter.PdfPageLayout());
    if (!painter.Paint(writer)) {
        // error, when given, receives the device's error string.
        if (error)
            *error = device.errorString();
        return false;
    }
    return true;
}
