#include "CsvWriter.h"

namespace {

constexpr QChar kQuote = u'"';

} // namespace

void AppendCsvValue(QString &line, QStringView value, bool first) {
    if (!first)
        line += u',';
    line += kQuote;
    for (qsizetype quote = value.indexOf(kQuote); quote >= 0; quote = value.indexOf(kQuote)) {
        line += value.first(quote + 1);
        line += kQuote;
        value = value.sliced(quote + 1);
    }
    line += value;
    line += kQuote;
}

QString CsvLine(const QStringList &values) {
    QString line;
    qsizetype size = 0;
    for (const QString &value : values)
        size += value.size() + 3;
    line.reserve(size);
    bool first = true;
    for (const QString &value : values) {
        AppendCsvValue(line, value, first);
        first = false;
    }
    return line;
}
