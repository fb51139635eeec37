#pragma once

#include "interchange/TextFile.h"

#include <QString>
#include <QStringList>

#include <functional>

class Cellar;
class CellarSorter;
class CellarTable;

// DEF files are the program's own plain-text lists.
//
// An appellation list holds one appellation a line: its name, a tab, then region and country
// joined by "|". A line starting with "#" is a comment, an empty line is ignored; lines are cut
// at every tab with empty pieces dropped, so several tabs act as one. The region is the text
// before the first "|", the country the rest (a further "|" belongs to the country). Fields after
// the second are ignored. The reference list Appellations.def is such a file.
//
// A name list (Countries.def, GrapeVarieties.def) holds one entry a line, taken as it is.

// Called once per line or row with the number already done and the total; returning false asks
// to stop, and the work done so far is kept.
using DefProgress = std::function<bool(qint64 done, qint64 total)>;

struct DefImportOptions {
    // Sort the Appellations table on all its columns once something was imported.
    bool sortDataOnMultipleColumns = true;
    // The sorter of the Appellations view; a default one when none is given.
    const CellarSorter *sorter = nullptr;
};

struct DefImportResult {
    // False when there was no such file: then nothing was done and nothing is to be shown.
    bool fileFound = false;
    // False when the file could not be read; message names the file and the reason.
    bool ok = true;
    QString message;
    // Lines imported: rows added or updated.
    int importedCount = 0;
    // Lines that are neither comments nor empty but have no region field; they are skipped.
    int errorCount = 0;
    // The progress callback asked to stop; the rows imported until then stay.
    bool stopped = false;
    // A row was added or a cell changed: what the document's modified mark follows.
    bool changed = false;
};

// Imports an appellation list into the Appellations table. A row whose key is already present
// updates the first such row's region and country and keeps its reference count; any other line
// adds a row with count 0. The appellations-changed mark is set whenever the file was read, even
// when nothing was imported. The document's modified mark is left to the caller.
DefImportResult ImportFromDEFFile(const QString &path, Cellar &cellar,
                                  const DefImportOptions &options,
                                  const DefProgress &progress = {});

// Writes the Appellations table as an appellation list in display order, after keeping the
// previous file as its backup copy (list.def -> list.~def). Without a table (another page is
// active) the file is written empty. When stopped, the lines made until then are written.
// A row that the file could not give back as it is (see RepresentableInDefFile) is left out and
// named in the result's warning, so that the file always reads back as it was written.
TextFileResult ExportToDEFFile(const QString &path, const CellarTable *appellations,
                               const DefProgress &progress = {});

// The entries of a name list, one per line, unchanged (an empty line is an empty entry). When
// the file cannot be read the list is empty and *error names the file and the reason; error is
// cleared on success.
// Whether a line made of these cells reads back as the same row.
bool RepresentableInDefFile(const QString &name, const QString &region, const QString &country);

QStringList ReadNameList(const QString &path, QString *error = nullptr);
