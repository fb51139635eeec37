/*
 * Turns each row into a quoted CSV line, sorts those lines with the locale's case-insensitive
 * collation, puts the caption line in front when asked, and writes everything as one program text
 * file.
 */
#include "CsvListWriter.h"

#include "CsvWriter.h"

#include <QCollator>

#include <algorithm>

TextFileResult SaveListViewToCSVFile(const QStringList &captions, const QList<QStringList> &rows,
                                     const QString &path, bool withCaptionLine,
                                     const QLocale &locale) {
    QStringList rowLines;
    rowLines.reserve(rows.size());
    for (const QStringList &row : rows)
        rowLines.append(CsvLine(row));

    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Whole quoted lines are compared, quotes and commas included; stable_sort keeps lines that
    // compare equal in the order the caller gave.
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
