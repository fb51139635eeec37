#pragma once

#include "cellar/CellarColumn.h"
#include "interchange/TextFile.h"

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

class Cellar;
class CellarSorter;
class CellarTable;
class QIODevice;

// CSV files move rows between the three tables and comma-separated text.
//
// Import is positional: the separator is guessed from the first line (CsvReader), and a record is
// told by its number of fields: 3 make an appellation (Appellation, Region, Country), 4 a producer
// (Producer, Region, Country, Winemakers), 18 a wine (every wine column but Notes). A record whose
// first field is "Appellation" (3 fields) or "Producer" (4 or 18 fields) is a header and skipped.
//
// Export writes a table whole in row order: a line of column captions, then one line per row,
// every cell quoted (CsvWriter), CR LF after every line. Of the three tables only an exported
// Appellations table imports back; wine (19 cells) and producer (5 cells) lines fit no record kind.

// Called once per record or row with the work done and the total, in characters of the text for
// an import and in rows for an export; returning false asks to stop, and the work done so far is
// kept.
using CsvProgress = std::function<bool(qint64 done, qint64 total)>;

struct CsvImportOptions {
    // An imported wine adds its producer (appellation) when missing and counts it; when off, only
    // an existing row's count rises.
    bool autoPopulateProducers = true;
    bool autoPopulateAppellations = true;
    // Sort the tables that received lines on all their columns afterwards.
    bool sortDataOnMultipleColumns = true;
    // The sorter of the views; a default one when none is given.
    const CellarSorter *sorter = nullptr;
    // The user's short date format: whether imported dates are read month first or day first.
    QString shortDateFormat = QLocale::system().dateFormat(QLocale::ShortFormat);
};

struct CsvImportResult {
    // False when there was no such file: then nothing was done and nothing is to be shown.
    bool fileFound = false;
    // False when the file could not be read; message names the file and the reason.
    bool ok = true;
    QString message;
    // Records of each kind read, updates of existing rows included; rows that an imported wine
    // added to the Producers or Appellations table are not counted.
    int wineCount = 0;
    int producerCount = 0;
    int appellationCount = 0;
    // Faulty records: non-empty lines that are neither a header nor one of the three kinds, and
    // wines with a date that cannot be read (imported with the date as written). A file of one
    // line has no separator and imports nothing, without error.
    int errorCount = 0;
    // The progress callback asked to stop; the rows imported until then stay.
    bool stopped = false;
    // A row was added or a cell changed: what the document's modified mark follows.
    bool changed = false;
};

// The page to show after an import: the first of Wines, Producers and Appellations that received
// a record; none when nothing was read.
std::optional<CellarTableKind> ImportedTable(const CsvImportResult &result);

// Imports one CSV file into the three tables. Producer and appellation records update the first
// row with their key (its count and a producer's Notes stay) or add a row with count 0; wines are
// always appended, their two dates normalised to yyyy-mm-dd. The appellations-changed mark is set
// when appellation records were read. The document's modified mark is left to the caller.
CsvImportResult ImportFromCSVFile(const QString &path, Cellar &cellar,
                                  const CsvImportOptions &options,
                                  const CsvProgress &progress = {});
// The same from a device; fileName is the name used in messages.
CsvImportResult ImportFromCSVFile(QIODevice &device, const QString &fileName, Cellar &cellar,
                                  const CsvImportOptions &options,
                                  const CsvProgress &progress = {});

// Writes the table whole in row order after keeping the previous file as its backup copy
// (cellar.csv -> cellar.~csv) and replaces the file safely: on failure the previous file stays
// whole and the message names the file and the reason. Without a table (no table page active)
// the file is written empty. When stopped, the header and the rows made until then are written.
TextFileResult ExportToCSVFile(const QString &path, const CellarTable *table,
                               const CsvProgress &progress = {});
// The same to a device, opened for writing when it is not open yet.
TextFileResult ExportToCSVFile(QIODevice &device, const QString &fileName, const CellarTable *table,
                               const CsvProgress &progress = {});
