#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "interchange/TextFile.h"

// Writes rows of a table view as a CSV file: one line per row, every cell in double quotes (a
// quote inside a cell doubled, so that CSV readers get the cell back), cells joined by ",". The
// lines are sorted with the locale's case-insensitive comparison, lines that compare equal
// keeping their order; the caption line, when asked for, comes first. The caller passes the rows
// it exports (all or the selected ones) in display order. The file is written as a text file of
// the program (backup copy, 8-bit code page, CR LF).
TextFileResult SaveListViewToCSVFile(const QStringList &captions, const QList<QStringList> &rows,
                                     const QString &path, bool withCaptionLine,
                                     const QLocale &locale = QLocale());
