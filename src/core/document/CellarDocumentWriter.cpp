/*
 * Serialises a cellar to XML bytes through state held by the writer. EncodeTexts escapes each
 * distinct pool text once into m_encoded and records its Span, and WriteTable assembles every row
 * in m_buffer from padded attribute starts and those spans. Reserve and Flush pass the buffer to
 * the device whenever the next piece would not fit. Write sets that state up and frees it again.
 * After the first failed device write, m_failed turns every later Flush into a no-op, and Write
 * returns the device's reason.
 */
#include "CellarDocumentWriter.h"

#include "cellar/Cellar.h"

#include <QIODevice>

#include <cstring>

namespace {

constexpr char kNewLine[] = "\r\n";
constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

// Room kept behind every piece and in the buffer, so that pieces copy in whole 16-byte blocks.
constexpr size_t kPadding = 16;

// Copies in whole 16-byte blocks: the source has padding behind it and the target has room.
inline void CopyBlocks(char *out, const char *bytes, size_t length) {
    // Rounds up to the next multiple of 16: 7 bytes copy 16, 17 copy 32, and 0 copy none. The
    // bytes past length land either under the next piece or beyond m_used.
    for (size_t at = 0; at < length; at += 16)
        std::memcpy(out + at, bytes + at, 16);
}

} // namespace

CellarDocumentWriter::CellarDocumentWriter(const Cellar &cellar, const DocumentProgress &progress)
    : m_cellar(cellar), m_progress(progress) {}

void CellarDocumentWriter::AppendAttributeValue(QStringView text, std::string &out) {
    const qsizetype size = text.size();
    const char16_t *units = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        // Widened to 32 bits so the pair arithmetic below cannot overflow; ASCII takes one byte,
        // up to U+07FF two, and the rest of the BMP three.
        const char32_t unit = units[i];
        if (unit < 0x80) {
            switch (unit) {
            case '&':
                out.append("&amp;");
                break;
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            case '"':
                out.append("&quot;");
                break;
            case '\t':
                out.append("&#9;");
                break;
            case '\n':
                out.append("&#10;");
                break;
            case '\r':
                out.append("&#13;");
                break;
            default:
                // Controls other than tab, LF and CR become U+FFFD; 0x7F passes through unchanged.
                if (unit < 0x20)
                    out.append(kReplacement, 3);
                else
                    out.push_back(char(unit));
                break;
            }
        } else if (unit < 0x800) {
            const char bytes[2] = {char(0xC0 | (unit >> 6)), char(0x80 | (unit & 0x3F))};
            out.append(bytes, 2);
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A pair is a high unit (D800–DBFF) followed by a low one (DC00–DFFF). A lone unit of
            // either kind becomes U+FFFD, and the next unit is read on its own.
            const bool pair =
                unit < 0xDC00 && i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
            if (!pair) {
                out.append(kReplacement, 3);
                continue;
            }
            // E.g. D83C DF77: 0x10000 + (0x3C << 10) + 0x377 = 0x1F377, written F0 9F 8D B7; ++i
            // consumes the low unit.
            const char32_t code = 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00);
            const char bytes[4] = {char(0xF0 | (code >> 18)), char(0x80 | ((code >> 12) & 0x3F)),
                                   char(0x80 | ((code >> 6) & 0x3F)), char(0x80 | (code & 0x3F))};
            out.append(bytes, 4);
        } else if (unit == 0xFFFE || unit == 0xFFFF) {
            out.append(kReplacement, 3);
        } else {
            const char bytes[3] = {char(0xE0 | (unit >> 12)), char(0x80 | ((unit >> 6) & 0x3F)),
                                   char(0x80 | (unit & 0x3F))};
            out.append(bytes, 3);
        }
    }
}

CellarDocumentWriter::~CellarDocumentWriter() = default;

bool CellarDocumentWriter::Write(QIODevice &device, QString *reason) {
    m_device = &device;
    m_failed = false;
    m_rowsWritten = 0;
    m_totalRows = m_cellar.TotalRowCount();
    EncodeTexts();
    m_capacity = kChunkSize + kPadding;
    m_buffer = std::make_unique<char[]>(m_capacity);
    m_used = 0;

    Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    Put(kNewLine);
    Put("<Cuvarium>");
    Put(kNewLine);
    WriteTable(m_cellar.Wines(), "Wines", "Wine");
    WriteTable(m_cellar.Producers(), "Producers", "Producer");
    WriteTable(m_cellar.Appellations(), "Appellations", "Appellation");
    Put("</Cuvarium>");
    Put(kNewLine);
    Flush();
    if (!m_failed)
        ReportProgress();

    // The buffer and the encoded texts can be as large as the document, so they are freed before
    // returning instead of staying with the writer.
    m_buffer.reset();
    m_encoded = std::string();
    m_spans = {};
    if (m_failed && reason)
        *reason = device.errorString();
    return !m_failed;
}

void CellarDocumentWriter::EncodeTexts() {
    const CellarStringPool &pool = m_cellar.Wines().Pool();
    m_spans.assign(size_t(pool.Size()), Span{});
    m_encoded.clear();
    for (const CellarTable *table :
         {&m_cellar.Wines(), &m_cellar.Producers(), &m_cellar.Appellations()}) {
        for (int row = 0; row < table->RowCount(); ++row) {
            for (int column = 0; column < table->ColumnCount(); ++column) {
                const CellarStringPool::Id id = table->CellId(row, column);
                // Only the empty text encodes to nothing.
                if (id == CellarStringPool::kEmptyId || m_spans[id].length > 0)
                    continue;
                const size_t offset = m_encoded.size();
                AppendAttributeValue(pool.Text(id), m_encoded);
                m_spans[id] = Span{offset, m_encoded.size() - offset};
            }
        }
    }
    // Every piece may be copied in 16-byte steps.
    m_encoded.append(kPadding, '\0');
}

void CellarDocumentWriter::WriteTable(const CellarTable &table, const char *group,
                                      const char *element) {
    if (m_failed)
        return;
    Put("    <");
    Put(group);
    // An empty table is one self-closing line, e.g. "    <Producers/>".
    if (table.IsEmpty()) {
        Put("/>");
        Put(kNewLine);
        return;
    }
    Put(">");
    Put(kNewLine);
    // Each column's ` Name="` with padding behind it.
    const int columns = table.ColumnCount();
    std::vector<std::string> attributeStarts;
    for (const CellarColumn &column : table.Columns()) {
        std::string start = std::string(" ").append(column.attribute.toStdString()).append("=\"");
        attributeStarts.push_back(start.append(kPadding, '\0'));
    }
    const std::string rowStart = std::string("        <").append(element).append(kPadding, '\0');
    for (int row = 0; row < table.RowCount(); ++row) {
        PutPadded(rowStart.data(), rowStart.size() - kPadding);
        for (int column = 0; column < columns; ++column) {
            const CellarStringPool::Id id = table.CellId(row, column);
            // The key is always written, further cells only when they hold a text.
            if (column > 0 && id == CellarStringPool::kEmptyId)
                continue;
            const std::string &start = attributeStarts[size_t(column)];
            const size_t startLength = start.size() - kPadding;
            // The key column with the empty id has the span {0,0} and is written as Name="".
            const Span span = m_spans[id];
            // The test counts the closing quote and the padding the last CopyBlocks may overrun
            // into; Reserve is called only when that does not fit.
            if (m_used + startLength + span.length + 1 + kPadding > m_capacity)
                Reserve(startLength + span.length + 1);
            char *out = m_buffer.get() + m_used;
            // This copy overruns by up to 15 bytes, which the value copy at out + startLength then
            // overwrites.
            CopyBlocks(out, start.data(), startLength);
            out += startLength;
            CopyBlocks(out, m_encoded.data() + span.offset, span.length);
            out += span.length;
            *out++ = '"';
            m_used = size_t(out - m_buffer.get());
        }
        Put("/>");
        Put(kNewLine);
        ++m_rowsWritten;
        if (m_rowsWritten % kProgressRowStep == 0)
            ReportProgress();
        // A failed write ends this table at once, and the later WriteTable calls return on
        // m_failed.
        if (m_failed)
            return;
    }
    Put("    </");
    Put(group);
    Put(">");
    Put(kNewLine);
}

void CellarDocumentWriter::Reserve(size_t length) {
    if (m_used + length + kPadding <= m_capacity)
        return;
    // After a failed Flush, m_used goes back to 0 so later pieces overwrite the buffer. Nothing
    // further reaches the device, since Flush returns false from then on.
    if (!Flush())
        m_used = 0; // the write has failed; keep going without growing until Write() returns
    // The buffer is replaced only after the flush has emptied it, so no pending bytes are lost;
    // the larger capacity stays for the rest of the write.
    if (length + kPadding > m_capacity) {
        // One cell larger than a chunk.
        m_capacity = length + kPadding;
        m_buffer = std::make_unique<char[]>(m_capacity);
    }
}

void CellarDocumentWriter::PutPadded(const char *bytes, size_t length) {
    Reserve(length);
    CopyBlocks(m_buffer.get() + m_used, bytes, length);
    m_used += length;
}

void CellarDocumentWriter::Put(const char *text) {
    const size_t length = std::strlen(text);
    Reserve(length);
    std::memcpy(m_buffer.get() + m_used, text, length);
    m_used += length;
}

bool CellarDocumentWriter::Flush() {
    if (m_failed)
        return false;
    const qint64 size = qint64(m_used);
    // A short write counts as a failure too.
    if (size > 0 && m_device->write(m_buffer.get(), size) != size) {
        m_failed = true;
        return false;
    }
    m_used = 0;
    return true;
}

void CellarDocumentWriter::ReportProgress() {
    if (m_progress)
        m_progress(m_rowsWritten, m_totalRows);
}
