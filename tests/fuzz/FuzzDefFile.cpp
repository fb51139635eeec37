// The DEF importer on any bytes, then the exporter: what was imported, exported and imported
// again gives the same table, less the rows the exporter says it left out.

#include "FuzzCheck.h"
#include "cellar/Cellar.h"
#include "interchange/DefFile.h"
#include "platform/DurableFileSystem.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QList<QStringList> Rows(const CellarTable &table) {
    QList<QStringList> rows;
    for (int row = 0; row < table.RowCount(); ++row)
        rows.append(table.RowCells(row));
    return rows;
}

// Flushing to the disk is checked elsewhere; here it would only slow the search down a
// hundredfold.
class UnflushedFileSystem : public DurableFileSystem {
public:
    bool Sync(Handle, QString *) override { return true; }
    bool SyncFolder(const QString &, QString *) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUp();
    static UnflushedFileSystem unflushed;
    DurableFileSystem::Install(&unflushed);
    static QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.def"));
    const QString output = dir.filePath(QStringLiteral("output.def"));
    QFile file(input);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    file.close();

    DefImportOptions options;
    options.sortDataOnMultipleColumns = false;
    Cellar cellar;
    const DefImportResult imported = ImportFromDEFFile(input, cellar, options);
    FUZZ_CHECK(imported.fileFound && imported.ok);

    QFile::remove(output);
    FUZZ_CHECK(ExportToDEFFile(output, &cellar.Appellations()).ok);
    QList<QStringList> expected;
    for (const QStringList &row : Rows(cellar.Appellations())) {
        if (RepresentableInDefFile(row[0], row[1], row[2]))
            expected.append(row);
    }
    Cellar again;
    FUZZ_CHECK(ImportFromDEFFile(output, again, options).ok);
    FUZZ_CHECK(Rows(again.Appellations()) == expected);
    return 0;
}
