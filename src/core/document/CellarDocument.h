#pragma once

#include "DocumentResult.h"

#include <QString>

class Cellar;
class QIODevice;

// Reads a cellar document and replaces the three tables with its rows, reference counts rebuilt.
// Every element named "Wine", "Producer" or "Appellation" at any depth becomes a row; unknown
// attributes are ignored, missing ones give empty cells. A document that is not well-formed XML
// leaves the tables exactly as they were and says why (file, line, column, reason); no value is
// ever altered to make it fit. The text is read in the encoding its byte order mark or
// declaration names (any that Qt's decoder knows); an unknown encoding (named in the message), a
// document type declaration (<!DOCTYPE>), a file larger than 1 GB or one that would need more
// memory than eight times its size is refused. The appellations-changed mark is set.
DocumentResult ReadCellarDocument(QIODevice &device, Cellar &cellar,
                                  const QString &fileName = QString(),
                                  const DocumentProgress &progress = {});
// A path where no file exists changes nothing and is no error: callers that must tell the user
// check for the file first.
DocumentResult OpenXMLFile(const QString &path, Cellar &cellar,
                           const DocumentProgress &progress = {});

// Writes the three tables in the document layout: declaration, one element a line, four blanks
// per level, the key attribute always, further attributes only when not empty; UTF-8 without byte
// order mark, CR LF line ends. A character that XML cannot carry is written as U+FFFD.
DocumentResult WriteCellarDocument(QIODevice &device, const Cellar &cellar,
                                   const DocumentProgress &progress = {});
// Makes the backup copy, then writes to a temporary file beside the target, flushes it to the
// disk and renames it over the target (DurableSaveFile), so that a failed or interrupted save
// leaves the previous file whole. A failure names the file and the system's reason.
DocumentResult SaveXMLFile(const QString &path, const Cellar &cellar,
                           const DocumentProgress &progress = {});
