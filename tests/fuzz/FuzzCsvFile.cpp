// The CSV importer on any bytes, then the exporter: every table the import filled, exported and
// read back with the reader's quoting rules, gives every cell exactly.

#include "FuzzCheck.h"
#include "cellar/Cellar.h"
#include "interchange/CsvFile.h"
#include "interchange/CsvReader.h"
#include "interchange/TextFile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUp();
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer input(&bytes);
    CsvImportOptions options;
    options.sortDataOnMultipleColumns = size % 2 == 0; // both ways, the input decides
    options.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    Cellar cellar;
    const CsvImportResult imported =
        ImportFromCSVFile(input, QStringLiteral("input.csv"), cellar, options);
    // Whatever the bytes, the import must report the file as found and succeed.
    FUZZ_CHECK(imported.fileFound && imported.ok);
    FUZZ_CHECK(imported.errorCount >= 0);

    for (const CellarTableKind kind :
         {CellarTableKind::Wines, CellarTableKind::Producers, CellarTableKind::Appellations}) {
        const CellarTable &table = cellar.Table(kind);
        QByteArray exported;
        QBuffer output(&exported);
        FUZZ_CHECK(ExportToCSVFile(output, QStringLiteral("output.csv"), &table).ok);
        // A fresh buffer over the exported bytes reads them from offset 0.
        QBuffer written(&exported);
        const TextFileText text = ReadTextFileText(written, QStringLiteral("output.csv"));
        FUZZ_CHECK(text.ok);
        CsvReader reader(text.text, QLatin1Char(','));
        QList<QStringView> fields;
        // The first record holds the column captions, which are not compared.
        FUZZ_CHECK(reader.ReadRecord(fields)); // the captions
        for (int row = 0; row < table.RowCount(); ++row) {
            FUZZ_CHECK(reader.ReadRecord(fields));
            // Every row must come back with the table's full column count, and each cell must
            // equal the stored text. Quoting therefore has to carry separators, quotes and line
            // breaks in cells through unchanged.
            FUZZ_CHECK(fields.size() == table.ColumnCount());
            for (int column = 0; column < table.ColumnCount(); ++column)
                FUZZ_CHECK(fields[column] == table.Cell(row, column));
        }
    }
    return 0;
}
