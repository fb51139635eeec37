#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The one way the program writes a CSV line: every value in double quotes, a double quote inside
// a value doubled, values joined by ",". A comma or a line break inside a value is written as it
// is; CsvReader gives every value back exactly.
QString CsvLine(const QStringList &values);
// Appends one value, with the comma before it unless it is the first of the line.
void AppendCsvValue(QString &line, QStringView value, bool first);
