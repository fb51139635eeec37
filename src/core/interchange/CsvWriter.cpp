/*
 * Builds CSV text by wrapping each value in double quotes and doubling every quote inside it;
 * CsvLine joins such values with kCsvSeparator and adds no line end.
 */
#include "CsvWriter.h"

namespace {

constexpr QChar kQuote = u'"';

void AppendQuoted(QString &line, QStringView value) {
    line += kQuote;
    // Each pass copies up to and including the next quote and then adds a second one, so a"b
    // becomes "a""b".
    for (qsizetype quote = value.indexOf(kQuote); quote >= 0; quote = value.indexOf(kQuote)) {
        line += value.first(quote + 1);
        line += kQuote;
        value = value.sliced(quote + 1);
    }
    line += value;
    line += kQuote;
}

} // namespace

QString CsvQuoted(QStringView value) {
    QString quoted;
    quoted.reserve(value.size() + 2);
    AppendQuoted(quoted, value);
    return quoted;
}

QString CsvLine(const QStringList &values) {
    QString line;
    qsizetype size = 0;
    for (const QString &value : values)
        size += value.size() + 3;
    line.reserve(size);
    for (const QString &value : values) {
        // The line is empty only before the first value, because every appended value adds at
        // least its two quotes.
        if (!line.isEmpty())
            line += QChar(kCsvSeparator);
        AppendQuoted(line, value);
    }
    return line;
}
