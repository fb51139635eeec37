#include "CellarDocumentReader.h"

#include "CollectedTables.h"
#include "DocumentSource.h"
#include "TextCollector.h"
#include "cellar/Cellar.h"

#include <QCoreApplication>
#include <QHash>
#include <QIODevice>

#include <pugixml.hpp>

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxColumns = 32; // a row's seen attributes are a bit mask

// Entities and character references decoded, attribute whitespace normalised as XML requires;
// no comments, processing instructions or whitespace-only text nodes are built. The document
// type is kept only so that it can be refused.
constexpr unsigned kParseOptions =
    pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_doctype;

QString Tr(const char *text) {
    return QCoreApplication::translate("CellarDocument", text);
}

// The attribute names of one table as the parser sees them, in column order.
struct TableLayout {
    int columnCount = 0;
    std::vector<QByteArray> names;

    explicit TableLayout(CellarTableKind kind) {
        for (const CellarColumn &column : CellarColumns(kind))
            names.push_back(column.attribute.toUtf8());
        columnCount = int(names.size());
        Q_ASSERT(columnCount <= kMaxColumns);
    }

    // Attributes usually come in column order with the empty ones left out, so the search
    // starts at the column after the previous attribute's and wraps around.
    int Match(const char *name, int expected) const {
        for (int step = 0; step < columnCount; ++step) {
            int column = expected + step;
            if (column >= columnCount)
                column -= columnCount;
            const char *a = name;
            const char *b = names[size_t(column)].constData();
            while (*a && *a == *b) {
                ++a;
                ++b;
            }
            if (*a == *b)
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
int RowKind(const char *name) {
    switch (name[0]) {
    case 'W':
        return std::strcmp(name, "Wine") == 0 ? 0 : -1;
    case 'P':
        return std::strcmp(name, "Producer") == 0 ? 1 : -1;
    case 'A':
        return std::strcmp(name, "Appellation") == 0 ? 2 : -1;
    default:
        return -1;
    }
}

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
    char emptyText = 0;
    char *const base = total > 0 ? source.Data() : &emptyText;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(base, size_t(total), kParseOptions, pugi::encoding_utf8);
    const auto failAt = [&](qsizetype offset, const QString &reason) {
        document.reset();
        source.Release();
        const XmlSourceText::Position position = documentSource.PositionAt(offset);
        return DocumentResult::Failure(
            Tr("The file \"%1\" is not a valid XML document: %2 at line %3, column %4.")
                .arg(m_displayName, reason)
                .arg(position.line)
                .arg(position.column),
            position.line, position.column);
    };
    if (!parsed)
        return failAt(qsizetype(parsed.offset), QString::fromUtf8(parsed.description()));
    if (m_progress)
        m_progress(0, total);

    pugi::xml_node root;
    for (pugi::xml_node top = document.first_child(); top; top = top.next_sibling()) {
        if (top.type() == pugi::node_doctype)
            return DocumentResult::Failure(
                Tr("The file \"%1\" declares a document type (<!DOCTYPE ...>), which a cellar "
                   "document never has; it was not read.")
                    .arg(m_displayName));
        if (top.type() != pugi::node_element)
            continue;
        if (root)
            return failAt(top.name() - base - 1, Tr("a second root element"));
        root = top;
    }

    // Walk every node below the root in document order without recursion, so that no nesting
    // depth can exhaust the stack.
    const std::array<TableLayout, 3> &layouts = Layouts();
    CollectedTables collected;
    TextCollector texts;
    std::array<TextId, kMaxColumns> cells{};
    struct PendingValue {
        int column;
        const char *bytes;
        size_t length;
        TextKey key;
    };
    std::array<PendingValue, kMaxColumns> values{};
    qint64 rows = 0;
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            const int kind = RowKind(node.name());
            if (kind >= 0) {
                const TableLayout &layout = layouts[size_t(kind)];
                std::fill_n(cells.begin(), layout.columnCount, 0);
                quint32 seen = 0;
                int expected = 0;
                int valueCount = 0;
                for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
                     attribute = attribute.next_attribute()) {
                    const int column = layout.Match(attribute.name(), expected);
                    // The first of repeated attributes counts, as a DOM lookup would give it.
                    if (column < 0 || (seen & (1u << column)))
                        continue;
                    seen |= 1u << column;
                    expected = column + 1;
                    const char *value = attribute.value();
                    const size_t length = std::strlen(value);
                    if (length == 0)
                        continue;
                    PendingValue &pending = values[size_t(valueCount++)];
                    pending = PendingValue{column, value, length, texts.MakeKey(value, length)};
                    texts.Prefetch(pending.key);
                }
                for (int i = 0; i < valueCount; ++i) {
                    const PendingValue &pending = values[size_t(i)];
                    const TextId id = texts.Collect(pending.bytes, pending.length, pending.key);
                    if (id == kInvalidText)
                        return failAt(pending.bytes - base,
                                      Tr("a character that is not valid UTF-8 in an attribute "
                                         "value"));
                    cells[size_t(pending.column)] = id;
                }
                collected.AddRow(CellarTableKind(kind), cells.data(), layout.columnCount);
                if (++rows % kProgressRowStep == 0 && m_progress)
                    m_progress(node.name() - base, total);
            }
            if (const pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
        }
        for (;;) {
            if (const pugi::xml_node next = node.next_sibling()) {
                node = next;
                break;
            }
            node = node.parent();
            if (node == root) {
                node = pugi::xml_node();
                break;
            }
        }
    }
    document.reset();
    source.Release();

    // Everything was read: only now is the open cellar replaced.
    collected.MoveInto(m_cellar, texts.Texts());
    if (m_progress)
        m_progress(total, total);
    return DocumentResult::Success();
}
