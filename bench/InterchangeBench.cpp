/*
 * Measures CSV import and export and compares each with a floor. Import is timed with and without
 * the multi-column sort, against a bare decode and split of the same file. Export is compared with
 * a document save; both replace an existing file, and each also has a plain-file version.
 * MeasureCsvImport and MeasureCsvExport fill one InterchangeFigures between them, and
 * PrintInterchangeFigures prints its times and ratios. Any failed step ends the program.
 */
#include "InterchangeBench.h"
#include "BenchSupport.h"

#include "cellar/Cellar.h"
#include "document/CellarDocument.h"
#include "interchange/CsvFile.h"
#include "platform/AnsiCodePage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringTokenizer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Exit status 1 means a failed step never reaches the printed figures.
void Fail(const QString &message) {
    std::fprintf(stderr, "cuvarium-bench: %s\n", qPrintable(message));
    std::exit(1);
}

// The floor of an import: the file read, decoded from the 8-bit code page, cut into lines and
// every line into its fields, each field a string of its own as an importer hands it on.
qint64 BareDecodeAndSplit(const QString &file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        Fail(in.errorString());
    const QString text = DecodeAnsi(in.readAll());
    // The result is a field count, and the callers pass it into a volatile sink so the work is
    // kept.
    qint64 fields = 0;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        // Dropping a trailing CR makes CRLF files split like LF ones: "a;b;\r" becomes "a;b;",
        // which gives three fields, the last one empty.
        if (line.endsWith(u'\r'))
            line.chop(1);
        QStringList cut;
        for (const QStringView field : QStringTokenizer(line, u';'))
            cut.append(field.toString());
        fields += cut.size();
    }
    return fields;
}

void ImportOrFail(const QString &file, Cellar &cellar, bool sort) {
    CsvImportOptions options;
    options.sortDataOnMultipleColumns = sort;
    const CsvImportResult result = ImportFromCSVFile(file, cellar, options);
    // The import counts as failed if the file was not found or if the import did not succeed.
    if (!result.fileFound || !result.ok)
        Fail(QStringLiteral("cannot import %1: %2").arg(file, result.message));
}

} // namespace

void MeasureCsvImport(const QString &csvFile, int runs, InterchangeFigures &figures) {
    figures.label = QFileInfo(csvFile).fileName();
    figures.fileBytes = QFileInfo(csvFile).size();
    std::unique_ptr<Cellar> cellar;
    // Each run gets a new empty cellar in the untimed setup, so freeing the previous one is never
    // timed.
    const auto fresh = [&cellar] { cellar = std::make_unique<Cellar>(); };
    figures.importMs = BestOf(runs, fresh, [&] { ImportOrFail(csvFile, *cellar, true); });
    // The count is read from the cellar of the last sorted run, before the unsorted runs replace
    // it.
    figures.wines = cellar->Wines().RowCount();
    figures.importNoSortMs = BestOf(runs, fresh, [&] { ImportOrFail(csvFile, *cellar, false); });
    volatile qint64 sink = 0;
    figures.splitMs = BestOf(runs, {}, [&] { sink = sink + BareDecodeAndSplit(csvFile); });
}

void MeasureCsvExport(const QString &xmlFile, const QString &scratch, int runs,
                      InterchangeFigures &figures) {
    Cellar cellar;
    const DocumentResult loaded = OpenXMLFile(xmlFile, cellar);
    if (!loaded.ok)
        Fail(loaded.message);
    const QString csv = scratch + QStringLiteral("/exported.csv");
    const QString xml = scratch + QStringLiteral("/saved-for-export.xml");
    const auto check = [](const QString &message, bool ok) {
        if (!ok)
            Fail(message);
    };
    // Both replace an existing file, as a user's repeated export or save does.
    check(QString(), ExportToCSVFile(csv, &cellar.Wines()).ok);
    check(QString(), SaveXMLFile(xml, cellar).ok);
    figures.exportMs = BestOf(runs, {}, [&] {
        const TextFileResult result = ExportToCSVFile(csv, &cellar.Wines());
        check(result.message, result.ok);
    });
    figures.saveMs = BestOf(runs, {}, [&] {
        const DocumentResult result = SaveXMLFile(xml, cellar);
        check(result.message, result.ok);
    });
    const QString plain = scratch + QStringLiteral("/plain");
    // Removing the target before each run, untimed, makes every plain run write a new file rather
    // than rewrite an old one.
    const auto removePlain = [&plain] { QFile::remove(plain); };
    figures.exportPlainMs = BestOf(runs, removePlain, [&] {
        QFile out(plain);
        // This overload goes through the QFile given. The printed label counts it as writing to a
        // plain file, without backup copy or rename.
        const TextFileResult result = ExportToCSVFile(out, plain, &cellar.Wines());
        check(result.message, result.ok);
    });
    figures.writePlainMs = BestOf(runs, removePlain, [&] {
        QFile out(plain);
        check(out.errorString(), out.open(QIODevice::WriteOnly));
        const DocumentResult result = WriteCellarDocument(out, cellar);
        check(result.message, result.ok);
    });
}

void PrintInterchangeFigures(const InterchangeFigures &f) {
    std::printf("%s: %d wines, %lld bytes\n", qPrintable(f.label), f.wines,
                static_cast<long long>(f.fileBytes));
    std::printf("  CSV import            %9.2f ms  (into an empty cellar, sorted after)\n",
                f.importMs);
    std::printf("  CSV import, no sort   %9.2f ms\n", f.importNoSortMs);
    std::printf("  bare decode-and-split %9.2f ms  (8-bit code page, lines, fields)\n", f.splitMs);
    std::printf("  Wines export          %9.2f ms  (backup copy, temporary file, rename)\n",
                f.exportMs);
    std::printf("  document save         %9.2f ms  (the same steps)\n", f.saveMs);
    std::printf("  Wines export, plain   %9.2f ms  (to a plain file)\n", f.exportPlainMs);
    std::printf("  document write, plain %9.2f ms\n", f.writePlainMs);
    // Each ratio divides by the floor: an import of 120 ms over a split of 40 ms prints 3.00.
    std::printf("  import / split        %9.2f  (no sort: %.2f)\n", f.importMs / f.splitMs,
                f.importNoSortMs / f.splitMs);
    // The plain ratio compares the two writers without the backup copy, temporary file and rename
    // that both replacing paths add.
    std::printf("  export / save         %9.2f  (plain files: %.2f)\n\n", f.exportMs / f.saveMs,
                f.exportPlainMs / f.writePlainMs);
}
