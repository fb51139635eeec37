#include "CsvFile.h"

#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "cellar/CellarTable.h"
#include "cellar/CellarUpdateGuard.h"
#include "interchange/CsvReader.h"
#include "interchange/CsvWriter.h"
#include "text/TextRoutines.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <utility>

namespace {

constexpr int kAppellationFields = AppellationColumn::Count;
constexpr int kProducerFields = ProducerColumn::Count - 1; // without Notes
constexpr int kWineFields = WineColumn::Count - 1;         // without Notes

bool KeepGoing(const CsvProgress &progress, qint64 done, qint64 total) {
    return !progress || progress(done, total);
}

// NormalizeDate for the dates of one import. A cellar's dates repeat, so each distinct text is
// converted once.
class DateNormalizer {
public:
    explicit DateNormalizer(const QString &shortDateFormat) : m_format(shortDateFormat) {}

    // Replaces the date by its normal form; false when it cannot be read (it stays as written).
    bool Normalize(QString &date) {
        if (date.isEmpty())
            return true;
        auto known = m_known.constFind(date);
        if (known == m_known.cend()) {
            bool ok = true;
            QString normal = NormalizeDate(date, m_format, &ok);
            known = m_known.insert(date, {std::move(normal), ok});
        }
        date = known->first;
        return known->second;
    }

private:
    QString m_format;
    QHash<QString, std::pair<QString, bool>> m_known;
};

// Applies the records of one file to the tables and keeps the counts of the result.
class CsvImporter {
public:
    CsvImporter(Cellar &cellar, const CsvImportOptions &options, CsvImportResult &result)
        : m_cellar(cellar), m_options(options), m_result(result), m_dates(options.shortDateFormat) {
    }

    // fields may be changed.
    void Import(QStringList &fields, bool emptyLine, bool separated) {
        const QString &first = fields.constFirst();
        switch (fields.size()) {
        case kAppellationFields:
            if (first != QLatin1String("Appellation"))
                ImportAppellation(fields);
            return;
        case kProducerFields:
            if (first != QLatin1String("Producer"))
                ImportProducer(fields);
            return;
        case kWineFields:
            if (first != QLatin1String("Producer"))
                ImportWine(fields);
            return;
        default:
            // Without a separator (a file of one line) nothing can be a record, so nothing is
            // faulty either.
            if (!emptyLine && separated)
                ++m_result.errorCount;
        }
    }

private:
    void Update(CellarTable &table, int row, int column, const QString &text) {
        if (table.Cell(row, column) == text)
            return;
        table.SetCell(row, column, text);
        m_result.changed = true;
    }

    void ImportAppellation(const QStringList &fields) {
        CellarTable &appellations = m_cellar.Appellations();
        const int row = appellations.FindListItem(fields.at(AppellationColumn::Appellation));
        if (row >= 0) {
            Update(appellations, row, AppellationColumn::Region, fields.at(1));
            Update(appellations, row, AppellationColumn::Country, fields.at(2));
        } else {
            appellations.AppendRow(fields, 0);
            m_result.changed = true;
        }
        ++m_result.appellationCount;
    }

    void ImportProducer(QStringList &fields) {
        CellarTable &producers = m_cellar.Producers();
        const int row = producers.FindListItem(fields.at(ProducerColumn::Producer));
        if (row >= 0) {
            Update(producers, row, ProducerColumn::Region, fields.at(1));
            Update(producers, row, ProducerColumn::Country, fields.at(2));
            Update(producers, row, ProducerColumn::Winemakers, fields.at(3));
        } else {
            producers.AppendRow(fields, 0); // Notes empty
            m_result.changed = true;
        }
        ++m_result.producerCount;
    }

    void ImportWine(QStringList &fields) {
        const bool purchased = m_dates.Normalize(fields[WineColumn::DatePurchased]);
        const bool opened = m_dates.Normalize(fields[WineColumn::DateOpened]);
        if (!purchased || !opened)
            ++m_result.errorCount;
        const int row = m_cellar.Wines().AppendRow(fields); // Notes empty
        if (m_options.autoPopulateAppellations)
            m_cellar.AddAppellation(row);
        else
            m_cellar.CountAppellation(row);
        if (m_options.autoPopulateProducers)
            m_cellar.AddProducer(row);
        else
            m_cellar.CountProducer(row);
        ++m_result.wineCount;
        m_result.changed = true;
    }

    Cellar &m_cellar;
    const CsvImportOptions &m_options;
    CsvImportResult &m_result;
    DateNormalizer m_dates;
};

void ImportText(QStringView text, Cellar &cellar, const CsvImportOptions &options,
                const CsvProgress &progress, CsvImportResult &result) {
    const qint64 lines = CountCsvLines(text);
    const QChar separator = GuessCsvSeparator(text);
    CsvReader reader(text, separator);
    CsvImporter importer(cellar, options, result);
    {
        CellarUpdateGuard update(cellar);
        QStringList fields;
        while (!reader.AtEnd()) {
            if (!KeepGoing(progress, reader.LinesRead(), lines)) {
                result.stopped = true;
                break;
            }
            reader.ReadRecord(fields);
            importer.Import(fields, reader.RecordEmpty(), lines > 1);
        }

        if (options.sortDataOnMultipleColumns) {
            const CellarSorter fallback;
            const CellarSorter &sorter = options.sorter ? *options.sorter : fallback;
            if (result.wineCount > 0)
                SortWines(sorter, cellar.Wines());
            if (result.producerCount > 0)
                SortProducers(sorter, cellar.Producers());
            if (result.appellationCount > 0)
                SortAppellations(sorter, cellar.Appellations());
        }
    }
    if (result.appellationCount > 0)
        cellar.SetAppellationsChanged(true);
}

QStringList ExportLines(const CellarTable *table, const CsvProgress &progress) {
    QStringList lines;
    if (!table)
        return lines;
    const int rows = table->RowCount();
    const int columns = table->ColumnCount();
    lines.reserve(qsizetype(rows) + 1);
    QStringList captions;
    for (const CellarColumn &column : table->Columns())
        captions.append(column.caption);
    lines.append(CsvLine(captions));
    for (int row = 0; row < rows; ++row) {
        if (!KeepGoing(progress, row, rows))
            break;
        qsizetype size = 0;
        for (int column = 0; column < columns; ++column)
            size += table->Cell(row, column).size() + 3;
        QString line;
        line.reserve(size);
        for (int column = 0; column < columns; ++column)
            AppendCsvValue(line, table->Cell(row, column), column == 0);
        lines.append(std::move(line));
    }
    return lines;
}

} // namespace

std::optional<CellarTableKind> ImportedTable(const CsvImportResult &result) {
    if (result.wineCount > 0)
        return CellarTableKind::Wines;
    if (result.producerCount > 0)
        return CellarTableKind::Producers;
    if (result.appellationCount > 0)
        return CellarTableKind::Appellations;
    return std::nullopt;
}

CsvImportResult ImportFromCSVFile(QIODevice &device, const QString &fileName, Cellar &cellar,
                                  const CsvImportOptions &options, const CsvProgress &progress) {
    CsvImportResult result;
    result.fileFound = true;
    const TextFileText content = ReadTextFileText(device, fileName);
    if (!content.ok) {
        result.ok = false;
        result.message = content.message;
        return result;
    }
    ImportText(content.text, cellar, options, progress, result);
    return result;
}

CsvImportResult ImportFromCSVFile(const QString &path, Cellar &cellar,
                                  const CsvImportOptions &options, const CsvProgress &progress) {
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    return ImportFromCSVFile(file, path, cellar, options, progress);
}

TextFileResult ExportToCSVFile(const QString &path, const CellarTable *table,
                               const CsvProgress &progress) {
    return WriteTextFile(path, ExportLines(table, progress));
}

TextFileResult ExportToCSVFile(QIODevice &device, const QString &fileName, const CellarTable *table,
                               const CsvProgress &progress) {
    return WriteTextFile(device, ExportLines(table, progress), fileName);
}
