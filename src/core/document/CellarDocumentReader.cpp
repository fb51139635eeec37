#include "CellarDocumentReader.h"

#include "CollectedTables.h"
#include "DocumentSource.h"
#include "TextCollector.h"
#include "XmlScanner.h"
#include "cellar/Cellar.h"

#include <QCoreApplication>
#include <QIODevice>

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxColumns = 32; // a row's seen attributes are a bit mask

QString Tr(const char *text) {
    return QCoreApplication::translate("CellarDocument", text);
}

// The attribute names of one table as the parser sees them, in column order.
struct TableLayout {
    int columnCount = 0;
    std::vector<QByteArray> names;
    // What one row costs once it stands in the table: its cell ids, its data object and an
    // entry of the key index.
    qint64 rowBytes = 0;

    explicit TableLayout(CellarTableKind kind) {
        for (const CellarColumn &column : CellarColumns(kind))
            names.push_back(column.attribute.toUtf8());
        columnCount = int(names.size());
        rowBytes = qint64(columnCount) * qint64(sizeof(CellarStringPool::Id)) +
                   qint64(sizeof(TProducerData)) + 24;
        Q_ASSERT(columnCount <= kMaxColumns);
    }

    // Attributes usually come in column order with the empty ones left out, so the search
    // starts at the column after the previous attribute's and wraps around.
    int Match(const char *name, size_t length, int expected) const {
        for (int step = 0; step < columnCount; ++step) {
            int column = expected + step;
            if (column >= columnCount)
                column -= columnCount;
            const QByteArray &candidate = names[size_t(column)];
            if (size_t(candidate.size()) == length &&
                std::memcmp(candidate.constData(), name, length) == 0)
                return column;
        }
        return -1;
    }
};

const std::array<TableLayout, 3> &Layouts() {
    static const std::array<TableLayout, 3> layouts = {TableLayout(CellarTableKind::Wines),
                                                       TableLayout(CellarTableKind::Producers),
                                                       TableLayout(CellarTableKind::Appellations)};
    return layouts;
}

// The table an element name makes a row in: 0 Wines, 1 Producers, 2 Appellations, -1 none.
int RowKind(const char *name, size_t length) {
    switch (length) {
    case 4:
        return std::memcmp(name, "Wine", 4) == 0 ? 0 : -1;
    case 8:
        return std::memcmp(name, "Producer", 8) == 0 ? 1 : -1;
    case 11:
        return std::memcmp(name, "Appellation", 11) == 0 ? 2 : -1;
    default:
        return -1;
    }
}

// What a distinct text costs while it is read and once it stands in the string pool: the
// QString and its characters, the collector's slots and byte copy, the pool's list and hash
// entries. Deliberately generous; see CellarDocumentReader::kMaxBytesPerFileByte.
qint64 TextBytes(size_t length) {
    return 360 + 4 * qint64(length);
}

// Receives the scanner's start tags and turns row elements into collected rows.
class RowBuilder {
public:
    RowBuilder(CollectedTables &collected, TextCollector &texts, qint64 budget,
               const DocumentProgress &progress, const XmlScanner &scanner, qint64 total)
        : m_layouts(Layouts()), m_collected(collected), m_texts(texts), m_budget(budget),
          m_progress(progress), m_scanner(scanner), m_total(total) {}

    bool StartElement(const char *name, size_t length, size_t depth) {
        // The root is never a row, whatever its name.
        m_kind = depth > 0 ? RowKind(name, length) : -1;
        if (m_kind < 0)
            return false;
        m_element = name;
        m_expected = 0;
        m_pendingCount = 0;
        m_collected.BeginRow(CellarTableKind(m_kind));
        return true;
    }

    bool Attribute(const char *name, size_t nameLength, const char *value, size_t valueLength,
                   bool valueStays) {
        const TableLayout &layout = m_layouts[size_t(m_kind)];
        const int column = layout.Match(name, nameLength, m_expected);
        if (column < 0)
            return true;
        m_expected = column + 1;
        if (valueLength == 0)
            return true;
        if (valueStays) {
            // Looked up after the whole tag, so that the table's memory loads overlap.
            Pending &pending = m_pending[size_t(m_pendingCount++)];
            pending = Pending{column, value, valueLength, m_texts.MakeKey(value, valueLength)};
            m_texts.Prefetch(pending.key);
            return true;
        }
        return Collect(column, value, valueLength, m_texts.MakeKey(value, valueLength));
    }

    bool EndOfStartTag() {
        for (int i = 0; i < m_pendingCount; ++i) {
            const Pending &pending = m_pending[size_t(i)];
            if (!Collect(pending.column, pending.bytes, pending.length, pending.key))
                return false;
        }
        m_bytes += m_layouts[size_t(m_kind)].rowBytes;
        if (m_bytes + m_collected.Bytes() > m_budget) {
            m_overBudget = true;
            return false;
        }
        if (++m_rows % CellarDocumentReader::kProgressRowStep == 0 && m_progress)
            m_progress(m_scanner.Offset(m_element), m_total);
        return true;
    }

    bool OverBudget() const { return m_overBudget; }
    qint64 Rows() const { return m_rows; }

private:
    struct Pending {
        int column;
        const char *bytes;
        size_t length;
        TextKey key;
    };

    bool Collect(int column, const char *bytes, size_t length, const TextKey &key) {
        const size_t before = m_texts.Texts().size();
        const TextId id = m_texts.Collect(bytes, length, key);
        // The scanner let only valid UTF-8 through; a failure here would be a fault of ours.
        if (id == kInvalidText || id > CollectedTables::kMaxTextId) {
            m_overBudget = true;
            return false;
        }
        if (m_texts.Texts().size() != before)
            m_bytes += TextBytes(length);
        m_collected.AddCell(column, id);
        return true;
    }

    const std::array<TableLayout, 3> &m_layouts;
    CollectedTables &m_collected;
    TextCollector &m_texts;
    qint64 m_budget;
    const DocumentProgress &m_progress;
    const XmlScanner &m_scanner;
    qint64 m_total;
    std::array<Pending, kMaxColumns> m_pending{};
    int m_pendingCount = 0;
    int m_kind = -1;
    const char *m_element = nullptr;
    int m_expected = 0;
    qint64 m_bytes = 0;
    qint64 m_rows = 0;
    bool m_overBudget = false;
};

} // namespace

CellarDocumentReader::CellarDocumentReader(Cellar &cellar, const QString &displayName,
                                           const DocumentProgress &progress)
    : m_cellar(cellar), m_displayName(displayName), m_progress(progress) {}

DocumentResult CellarDocumentReader::Read(QIODevice &device) {
    DocumentSource documentSource(device, m_displayName);
    if (const DocumentResult loaded = documentSource.Load(); !loaded.ok)
        return loaded;
    XmlSourceText &source = documentSource.Text();

    const qint64 total = source.Size();
    // The text ends with the NUL of its QByteArray, which the scanner relies on.
    const char *const base = total > 0 ? source.ConstData() : "";
    if (m_progress)
        m_progress(0, total);

    // Everything the rows and texts will take, the file's own bytes aside, stays within this.
    const qint64 budget =
        (kMaxBytesPerFileByte - 1) * documentSource.FileSize() + kFixedAllowanceBytes;
    CollectedTables collected;
    TextCollector texts;
    XmlScanner scanner(base, total);
    RowBuilder rows(collected, texts, budget, m_progress, scanner, total);
    const XmlScanner::Status status = scanner.Scan(rows);

    if (status == XmlScanner::Status::DocumentType) {
        source.Release();
        return DocumentResult::Failure(
            Tr("The file \"%1\" declares a document type (<!DOCTYPE ...>), which a cellar "
               "document never has; it was not read.")
                .arg(m_displayName));
    }
    if (status == XmlScanner::Status::Stopped && rows.OverBudget()) {
        source.Release();
        return DocumentResult::Failure(
            Tr("The file \"%1\" holds more rows and texts than a cellar document of its size "
               "can (more than %2 rows in %3 bytes); it was not read, so that it cannot exhaust "
               "the memory.")
                .arg(m_displayName)
                .arg(rows.Rows())
                .arg(documentSource.FileSize()));
    }
    if (status != XmlScanner::Status::Ok) {
        const XmlSourceText::Position position =
            XmlSourceText::PositionAt(source.View(), scanner.ErrorOffset());
        source.Release();
        return DocumentResult::Failure(
            Tr("The file \"%1\" is not a valid XML document: %2 at line %3, column %4.")
                .arg(m_displayName, scanner.ErrorReason())
                .arg(position.line)
                .arg(position.column),
            position.line, position.column);
    }
    source.Release();

    // Everything was read: only now is the open cellar replaced.
    texts.ReleaseIndex();
    collected.MoveInto(m_cellar, texts.Texts());
    if (m_progress)
        m_progress(total, total);
    return DocumentResult::Success();
}
