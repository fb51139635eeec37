#pragma once

#include "DocumentResult.h"
#include "cellar/CellarStringPool.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <string>
#include <vector>

class Cellar;
class CellarTable;
class QIODevice;

// Writes the three tables as a cellar document: the XML declaration, then one element a line,
// four blanks per level, CR LF line ends, UTF-8 without byte order mark.
//
// The text is built directly as bytes. Every distinct cell text is escaped and encoded once up
// front; the rows are then copied together from those pieces into a buffer that goes to the
// device a chunk at a time.
class CellarDocumentWriter {
public:
    static constexpr int kProgressRowStep = 4096;
    static constexpr size_t kChunkSize = size_t(1) << 20;

    CellarDocumentWriter(const Cellar &cellar, const DocumentProgress &progress);
    ~CellarDocumentWriter();

    // On failure returns false with the device's reason in *reason.
    bool Write(QIODevice &device, QString *reason);

    // Appends a text as an attribute value in UTF-8: & < > " and tab, LF, CR as references so
    // that they survive a reader's attribute normalisation, and every character that XML 1.0
    // cannot carry (other controls, lone surrogates, U+FFFE, U+FFFF) as U+FFFD.
    static void AppendAttributeValue(QStringView text, std::string &out);

private:
    // Where the encoded text of a pool id lies in m_encoded.
    struct Span {
        size_t offset = 0;
        size_t length = 0;
    };

    void EncodeTexts();
    void WriteTable(const CellarTable &table, const char *group, const char *element);
    // Copies bytes that may be followed by up to 15 readable bytes of padding.
    void PutPadded(const char *bytes, size_t length);
    void Put(const char *text);
    void Reserve(size_t length);
    bool Flush();
    void ReportProgress();

    const Cellar &m_cellar;
    const DocumentProgress &m_progress;
    QIODevice *m_device = nullptr;
    bool m_failed = false;
    std::vector<Span> m_spans; // by pool id; length 0 for the empty text
    std::string m_encoded;
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = 0;
    size_t m_used = 0;
    qint64 m_rowsWritten = 0;
    qint64 m_totalRows = 0;
};
