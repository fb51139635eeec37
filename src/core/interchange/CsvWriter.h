#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The one way the program writes CSV: every value in double quotes, a double quote inside a value
// doubled, values joined by ",", every line ended by CR LF (the text-file writer adds the line
// ends). A comma or a line break inside a value is written as it is; CsvReader gives every value
// back exactly.
inline constexpr char16_t kCsvSeparator = u',';

// The value in double quotes, its inner quotes doubled.
QString CsvQuoted(QStringView value);
// The values of one line, quoted and joined.
QString CsvLine(const QStringList &values);
