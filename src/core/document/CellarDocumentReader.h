#pragma once

#include "DocumentResult.h"

#include <QString>

class Cellar;
class QIODevice;

// Reads a cellar document into the three tables. The whole document is parsed and its rows are
// collected first; only when all of it could be read are the tables cleared and filled, inside
// one bulk update, so that a bad file never costs the user the cellar that was open.
class CellarDocumentReader {
public:
    // The progress callback runs once per this many rows, so it never slows the load.
    static constexpr int kProgressRowStep = 4096;
    // Reading a document never takes more memory than this many times its size, however its
    // rows and texts are made: a document that would need more (millions of empty rows, say) is
    // refused with a message instead. A real cellar needs about a third of it. Small documents
    // get a fixed allowance on top, where the ratio means nothing.
    static constexpr qint64 kMaxBytesPerFileByte = 8;
    static constexpr qint64 kFixedAllowanceBytes = qint64(4) << 20;

    CellarDocumentReader(Cellar &cellar, const QString &displayName,
                         const DocumentProgress &progress);

    DocumentResult Read(QIODevice &device);

private:
    Cellar &m_cellar;
    QString m_displayName;
    const DocumentProgress &m_progress;
};
