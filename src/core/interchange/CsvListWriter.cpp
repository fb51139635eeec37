#include "CsvListWriter.h"

#include <QCollator>

#include <algorithm>

namespace {

QString CsvLine(const QStringList &cells) {
    QString line;
    for (const QString &cell : cells) {
        if (!line.isEmpty())
            line += u',';
        line += u'"';
        line += QString(cell).replace(u'"', QLatin1String("\"\""));
        line += u'"';
    }
    return line;
}

} // namespace

TextFileResult SaveListViewToCSVFile(const QStringList &captions, const QList<QStringList> &rows,
                                     const QString &path, bool withCaptionLine,
                                     const QLocale &locale) {
    QStringList rowLines;
    rowLines.reserve(rows.size());
    for (const QStringList &row : rows)
        rowLines.append(CsvLine(row));

    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(
        rowLines.begin(), rowLines.end(),
        [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });

    QStringList lines;
    lines.reserve(rowLines.size() + 1);
    if (withCaptionLine)
        lines.append(CsvLine(captions));
    lines.append(rowLines);
    return WriteTextFile(path, lines);
}
