#include "CsvFile.h"

#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "cellar/CellarStringPool.h"
#include "cellar/CellarTable.h"
#include "cellar/CellarUpdateGuard.h"
#include "interchange/CsvReader.h"
#include "interchange/CsvWriter.h"
#include "text/TextRoutines.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kAppellationFields = AppellationColumn::Count;
constexpr int kProducerFields = ProducerColumn::Count - 1; // without Notes
constexpr int kWineFields = WineColumn::Count - 1;         // without Notes

bool KeepGoing(const CsvProgress &progress, qint64 done, qint64 total) {
    return !progress || progress(done, total);
}

// Values found by a text of the file being imported. A flat table that keeps every entry's hash,
// so that texts are compared only when their hashes agree: the import looks up every field of
// every wine here. The hash is Qt's seeded one, so a file cannot be made to collide on purpose.
template <typename Value> class FieldTable {
public:
    FieldTable() { Grow(); }

    // The value of the text, made by make() the first time the text is met.
    template <typename Make> const Value &Get(QStringView text, Make &&make) {
        const size_t hash = qHash(text, QHashSeed::globalSeed());
        for (size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
            Slot &slot = m_slots[at];
            if (slot.text.data() == nullptr) {
                slot = Slot{text, hash, make()};
                if (++m_used * 2 > m_slots.size())
                    return Grow(at);
                return slot.value;
            }
            if (slot.hash == hash && slot.text.size() == text.size() &&
                std::memcmp(slot.text.data(), text.data(), size_t(text.size()) * sizeof(QChar)) ==
                    0)
                return slot.value;
        }
    }

private:
    struct Slot {
        QStringView text; // never empty once set
        size_t hash = 0;
        Value value{};
    };

    // Doubles the table; returns the value that stood at `keep`.
    const Value &Grow(size_t keep = 0) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        m_mask = m_slots.size() - 1;
        size_t kept = 0;
        for (size_t from = 0; from < old.size(); ++from) {
            if (old[from].text.data() == nullptr)
                continue;
            size_t at = old[from].hash & m_mask;
            while (m_slots[at].text.data() != nullptr)
                at = (at + 1) & m_mask;
            m_slots[at] = old[from];
            if (from == keep)
                kept = at;
        }
        return m_slots[kept].value;
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_used = 0;
};

// Applies the records of one file to the tables and keeps the counts of the result.
class CsvImporter {
public:
    using Id = CellarStringPool::Id;

    CsvImporter(Cellar &cellar, const CsvImportOptions &options, const CsvReader &reader,
                CsvImportResult &result)
        : m_cellar(cellar), m_pool(cellar.Wines().Pool()), m_options(options), m_reader(reader),
          m_result(result) {}

    void Import(const QList<QStringView> &fields, bool emptyLine, bool severalLines) {
        const QStringView first = fields.constFirst();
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
            // A file of one line has no separator, so nothing in it can be a record and nothing
            // is faulty either.
            if (!emptyLine && severalLines)
                ++m_result.errorCount;
        }
    }

private:
    // The pool id of a field. Wine files repeat their texts (producers, countries, colours,
    // dates), so each distinct text of the file is looked up in the pool once.
    Id IdOf(QStringView field) {
        if (field.isEmpty())
            return CellarStringPool::kEmptyId;
        if (!m_reader.InText(field))
            return m_pool.Intern(field.toString());
        return m_ids.Get(field, [this, field] { return m_pool.Intern(field.toString()); });
    }

    // The pool id of a date in the normal form; false in *ok when it cannot be read (it stays
    // as written).
    Id DateIdOf(QStringView field, bool *ok) {
        *ok = true;
        if (field.isEmpty())
            return CellarStringPool::kEmptyId;
        if (!m_reader.InText(field))
            return m_pool.Intern(NormalizeDate(field.toString(), m_options.shortDateFormat, ok));
        const std::pair<Id, bool> &date = m_dates.Get(field, [this, field] {
            bool readable = true;
            const QString normal =
                NormalizeDate(field.toString(), m_options.shortDateFormat, &readable);
            return std::pair{m_pool.Intern(normal), readable};
        });
        *ok = date.second;
        return date.first;
    }

    void Update(CellarTable &table, int row, int column, QStringView text) {
        if (table.Cell(row, column) == text)
            return;
        table.SetCell(row, column, text.toString());
        m_result.changed = true;
    }

    static QStringList Texts(const QList<QStringView> &fields) {
        QStringList texts;
        texts.reserve(fields.size());
        for (const QStringView field : fields)
            texts.append(field.toString());
        return texts;
    }

    void ImportAppellation(const QList<QStringView> &fields) {
        CellarTable &appellations = m_cellar.Appellations();
        const int row =
            appellations.FindListItem(fields.at(AppellationColumn::Appellation).toString());
        if (row >= 0) {
            Update(appellations, row, AppellationColumn::Region, fields.at(1));
            Update(appellations, row, AppellationColumn::Country, fields.at(2));
        } else {
            appellations.AppendRow(Texts(fields), 0);
            m_result.changed = true;
        }
        ++m_result.appellationCount;
    }

    void ImportProducer(const QList<QStringView> &fields) {
        CellarTable &producers = m_cellar.Producers();
        const int row = producers.FindListItem(fields.at(ProducerColumn::Producer).toString());
        if (row >= 0) {
            Update(producers, row, ProducerColumn::Region, fields.at(1));
            Update(producers, row, ProducerColumn::Country, fields.at(2));
            Update(producers, row, ProducerColumn::Winemakers, fields.at(3));
        } else {
            producers.AppendRow(Texts(fields), 0); // Notes empty
            m_result.changed = true;
        }
        ++m_result.producerCount;
    }

    void ImportWine(const QList<QStringView> &fields) {
        std::array<Id, WineColumn::Count> ids{}; // Notes empty
        for (int column = 0; column < kWineFields; ++column)
            ids[size_t(column)] = IdOf(fields.at(column));
        bool purchased = true;
        bool opened = true;
        ids[WineColumn::DatePurchased] = DateIdOf(fields.at(WineColumn::DatePurchased), &purchased);
        ids[WineColumn::DateOpened] = DateIdOf(fields.at(WineColumn::DateOpened), &opened);
        if (!purchased || !opened)
            ++m_result.errorCount;
        const int row = m_cellar.Wines().AppendRowIds(ids.data());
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
    CellarStringPool &m_pool;
    const CsvImportOptions &m_options;
    const CsvReader &m_reader;
    CsvImportResult &m_result;
    // Keyed by fields of the file's text, which outlives the importer.
    FieldTable<Id> m_ids;
    FieldTable<std::pair<Id, bool>> m_dates;
};

void ImportText(QStringView text, Cellar &cellar, const CsvImportOptions &options,
                const CsvProgress &progress, CsvImportResult &result) {
    const bool severalLines = HasSeveralLines(text);
    CsvReader reader(text, GuessCsvSeparator(text));
    CsvImporter importer(cellar, options, reader, result);
    {
        CellarUpdateGuard update(cellar);
        QList<QStringView> fields;
        while (!reader.AtEnd()) {
            if (!KeepGoing(progress, reader.Position(), text.size())) {
                result.stopped = true;
                break;
            }
            reader.ReadRecord(fields);
            importer.Import(fields, reader.RecordEmpty(), severalLines);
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

constexpr qsizetype kCopyBlock = 16;

// The bytes of a table's export. Every distinct text of the table is quoted and encoded once and
// then copied into each cell that holds it; only the rows before a stop are written.
QByteArray ExportBytes(const CellarTable *table, const CsvProgress &progress) {
    if (!table)
        return {};
    using Id = CellarStringPool::Id;
    const CellarStringPool &pool = table->Pool();
    const int rows = table->RowCount();
    const int columns = table->ColumnCount();

    // Pieces: the captions, then the distinct texts of the rows in the order they are met.
    std::vector<qint32> pieceOfId(size_t(pool.Size()), -1);
    std::vector<Id> texts;
    int written = 0;
    for (; written < rows; ++written) {
        if (!KeepGoing(progress, written, rows))
            break;
        for (int column = 0; column < columns; ++column) {
            const Id id = table->CellId(written, column);
            if (pieceOfId[id] < 0) {
                pieceOfId[id] = qint32(columns + qsizetype(texts.size()));
                texts.push_back(id);
            }
        }
    }

    QByteArray encoded;
    std::vector<qsizetype> offsets; // of every piece in encoded, and its end
    const auto encodeAll = [&](TextFileEncoding encoding) {
        encoded.clear();
        offsets.clear();
        const auto add = [&](QStringView text) {
            bool lossless = true;
            offsets.push_back(encoded.size());
            encoded += EncodeTextFilePiece(CsvQuoted(text), encoding, &lossless);
            return lossless;
        };
        for (const CellarColumn &column : table->Columns()) {
            if (!add(column.caption))
                return false;
        }
        for (const Id id : texts) {
            if (!add(pool.Text(id)))
                return false;
        }
        offsets.push_back(encoded.size());
        return true;
    };
    TextFileEncoding encoding = TextFileEncoding::Ansi;
    if (!encodeAll(encoding)) {
        encoding = TextFileEncoding::Utf8WithBom;
        encodeAll(encoding);
    }
    // Pieces are copied in whole blocks: room behind the last one, and behind the output.
    encoded.append(kCopyBlock, '\0');

    constexpr char kSeparator = char(kCsvSeparator);
    // Row -1 is the header line.
    const auto pieceOf = [&](int row, int column) {
        return size_t(row < 0 ? column : pieceOfId[table->CellId(row, column)]);
    };
    const auto lineSize = [&](int row) {
        qsizetype size = columns - 1 + 2;
        for (int column = 0; column < columns; ++column) {
            const size_t piece = pieceOf(row, column);
            size += offsets[piece + 1] - offsets[piece];
        }
        return size;
    };
    const QByteArrayView start = TextFileStart(encoding);
    qsizetype total = start.size();
    for (int row = -1; row < written; ++row)
        total += lineSize(row);

    QByteArray bytes(total + kCopyBlock, Qt::Uninitialized);
    char *out = bytes.data();
    if (!start.isEmpty()) {
        std::memcpy(out, start.data(), size_t(start.size()));
        out += start.size();
    }
    for (int row = -1; row < written; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                *out++ = kSeparator;
            const size_t piece = pieceOf(row, column);
            const qsizetype length = offsets[piece + 1] - offsets[piece];
            const char *from = encoded.constData() + offsets[piece];
            for (qsizetype at = 0; at < length; at += kCopyBlock)
                std::memcpy(out + at, from + at, kCopyBlock);
            out += length;
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    Q_ASSERT(out == bytes.data() + total);
    bytes.truncate(total);
    return bytes;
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
    return WriteTextFileBytes(path, ExportBytes(table, progress));
}

TextFileResult ExportToCSVFile(QIODevice &device, const QString &fileName, const CellarTable *table,
                               const CsvProgress &progress) {
    return WriteTextFileBytes(device, ExportBytes(table, progress), fileName);
}
