#pragma once

#include <QString>

// CSV import and export against their floors: a bare decode-and-split of the same file, and
// writing the cellar document.
struct InterchangeFigures {
    QString label;
    qint64 fileBytes = 0;
    int wines = 0;
    double importMs = 0;       // ImportFromCSVFile into an empty cellar, the tables sorted after
    double importNoSortMs = 0; // the same without the sorts afterwards
    double splitMs = 0;        // read, decode the 8-bit code page, cut lines and fields
    double exportMs = 0;       // ExportToCSVFile of the Wines table: backup, temporary file, rename
    double saveMs = 0;         // SaveXMLFile of the same cellar: the same steps
    double exportPlainMs = 0;  // the Wines export to a plain file
    double writePlainMs = 0;   // the document written to a plain file
};

// Imports the CSV file (";" separated, 8-bit code page) and measures its floor.
void MeasureCsvImport(const QString &csvFile, int runs, InterchangeFigures &figures);
// Loads the document and exports its Wines table.
void MeasureCsvExport(const QString &xmlFile, const QString &scratch, int runs,
                      InterchangeFigures &figures);
void PrintInterchangeFigures(const InterchangeFigures &figures);
