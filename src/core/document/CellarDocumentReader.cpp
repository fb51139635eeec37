#include "CellarDocumentReader.h"

#include "XmlSourceText.h"
#include "cellar/Cellar.h"

#include <QCoreApplication>
#include <QHash>
#include <QIODevice>

#include <pugixml.hpp>

#include <array>
#include <cstring>
#include <vector>

namespace {

using TextId = quint32;
constexpr TextId kInvalidText = 0xFFFFFFFFu;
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

// Strict UTF-8 to UTF-16: overlong forms, surrogates and code points above U+10FFFF are refused.
bool DecodeUtf8(const char *bytes, size_t length, QString &text) {
    text = QString(qsizetype(length), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    const auto *const end = in + length;
    while (in < end) {
        const unsigned lead = *in;
        if (lead < 0x80) {
            *out++ = char16_t(lead);
            ++in;
            continue;
        }
        unsigned code;
        int extra;
        unsigned smallest;
        if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            extra = 1;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            extra = 2;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            extra = 3;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (end - in <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned next = in[k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        in += extra + 1;
        if (code >= 0x10000) {
            code -= 0x10000;
            *out++ = char16_t(0xD800 + (code >> 10));
            *out++ = char16_t(0xDC00 + (code & 0x3FF));
        } else {
            *out++ = char16_t(code);
        }
    }
    text.truncate(out - begin);
    return true;
}

quint64 Load64(const char *bytes) {
    quint64 word;
    std::memcpy(&word, bytes, 8);
    return word;
}

quint64 Load32(const char *bytes) {
    quint32 word;
    std::memcpy(&word, bytes, 4);
    return word;
}

quint64 RotateLeft(quint64 value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

// The first and last bytes of a text packed into two words with overlapping loads, so that
// together with the length they name a text of up to 16 bytes exactly and a longer one nearly.
struct TextKey {
    quint64 head = 0;
    quint64 tail = 0;
    quint64 hash = 0;
    bool seeded = false; // hash made by TextCollector::SeededHash

    TextKey() = default;
    TextKey(const char *bytes, size_t length) {
        const auto byte = [bytes](size_t at) { return quint64(quint8(bytes[at])); };
        if (length >= 8) {
            head = Load64(bytes);
            tail = Load64(bytes + length - 8);
        } else if (length >= 4) {
            head = Load32(bytes) | (Load32(bytes + length - 4) << 32);
        } else {
            head = byte(0) | (byte(length / 2) << 8) | (byte(length - 1) << 16);
        }
        // Multiplication carries low bits upwards, so tables index by the high bits.
        hash =
            (head ^ RotateLeft(tail * 0x9E3779B97F4A7C15ull, 29) ^ length) * 0xBF58476D1CE4E5B9ull;
        for (size_t at = 16; at + 8 <= length; at += 8)
            hash = (RotateLeft(hash, 31) ^ Load64(bytes + at - 8)) * 0x94D049BB133111EBull;
    }
};

void Prefetch(const void *address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

// Gives every distinct attribute value a small id, keyed by its raw UTF-8 bytes, so that a text
// that repeats (a country, a colour, a date) is converted to a QString once. Most values are
// short and compare by their key words alone; longer ones are compared byte by byte with a
// copy. Id 0 is the empty text.
//
// With tens of thousands of distinct texts the table does not stay in cache, so the caller
// looks up a row's values in two steps: Prefetch() for all of them, then Collect(), which lets
// the memory loads overlap.
//
// The fast hash is not meant to withstand texts made to collide; a lookup that probes too far
// switches the table to Qt's seeded hash for the rest of the load, so no file can make the
// loader quadratic.
class TextCollector {
public:
    // Texts up to this length are held in their key words alone.
    static constexpr size_t kInlineLength = 16;

    TextCollector() : m_slots(size_t(1) << kInitialBits), m_seed(size_t(QHashSeed::globalSeed())) {
        m_texts.emplace_back();
    }

    TextKey MakeKey(const char *bytes, size_t length) const {
        TextKey key(bytes, length);
        if (m_seeded) {
            key.hash = SeededHash(bytes, length);
            key.seeded = true;
        }
        return key;
    }

    void Prefetch(const TextKey &key) const { ::Prefetch(&m_slots[Home(key.hash)]); }

    // kInvalidText when the bytes are not valid UTF-8.
    TextId Collect(const char *bytes, size_t length, TextKey key) {
        if (m_seeded && !key.seeded)
            key = MakeKey(bytes, length);
        size_t index = Home(key.hash);
        for (size_t probes = 0; m_slots[index].id != 0; ++probes) {
            const Slot &slot = m_slots[index];
            if (slot.head == key.head && slot.tail == key.tail && slot.length == length &&
                (length <= kInlineLength ||
                 std::memcmp(m_longTexts.constData() + slot.longOffset, bytes, length) == 0))
                return slot.id;
            if (probes == kMaxProbes && !m_seeded) {
                UseSeededHash();
                key = MakeKey(bytes, length);
                index = Home(key.hash);
                probes = 0;
                continue;
            }
            index = (index + 1) & (m_slots.size() - 1);
        }
        QString text;
        if (!DecodeUtf8(bytes, length, text))
            return kInvalidText;
        const TextId id = TextId(m_texts.size());
        m_texts.push_back(std::move(text));
        qsizetype longOffset = 0;
        if (length > kInlineLength) {
            longOffset = m_longTexts.size();
            m_longTexts.append(bytes, qsizetype(length));
        }
        m_slots[index] = Slot{key.head, key.tail, key.hash, longOffset, quint32(length), id};
        if (m_texts.size() * 2 > m_slots.size())
            Rehash(m_bits + 1);
        return id;
    }

    std::vector<QString> &Texts() { return m_texts; }

private:
    struct Slot {
        quint64 head = 0;
        quint64 tail = 0;
        quint64 hash = 0;
        qsizetype longOffset = 0; // in m_longTexts, for texts longer than kInlineLength
        quint32 length = 0;
        TextId id = 0; // 0: free
    };

    // Far beyond what a table at most half full sees from ordinary texts.
    static constexpr size_t kMaxProbes = 128;
    static constexpr int kInitialBits = 10;

    size_t Home(quint64 hash) const { return size_t(hash >> (64 - m_bits)); }

    quint64 SeededHash(const char *bytes, size_t length) const {
        return quint64(qHashBits(bytes, length, m_seed));
    }

    void Rehash(int bits) {
        m_bits = bits;
        std::vector<Slot> table(size_t(1) << m_bits);
        const size_t mask = table.size() - 1;
        for (const Slot &slot : m_slots) {
            if (slot.id == 0)
                continue;
            size_t index = Home(slot.hash);
            while (table[index].id != 0)
                index = (index + 1) & mask;
            table[index] = slot;
        }
        m_slots.swap(table);
    }

    void UseSeededHash() {
        m_seeded = true;
        for (Slot &slot : m_slots) {
            if (slot.id == 0)
                continue;
            if (slot.length > kInlineLength) {
                slot.hash = SeededHash(m_longTexts.constData() + slot.longOffset, slot.length);
                continue;
            }
            // A short text is whole in its key words (see TextKey).
            char bytes[kInlineLength];
            const size_t length = slot.length;
            if (length >= 8) {
                std::memcpy(bytes, &slot.head, 8);
                std::memcpy(bytes + length - 8, &slot.tail, 8);
            } else if (length >= 4) {
                const quint32 first = quint32(slot.head);
                const quint32 last = quint32(slot.head >> 32);
                std::memcpy(bytes, &first, 4);
                std::memcpy(bytes + length - 4, &last, 4);
            } else {
                bytes[0] = char(slot.head);
                bytes[length / 2] = char(slot.head >> 8);
                bytes[length - 1] = char(slot.head >> 16);
            }
            slot.hash = SeededHash(bytes, length);
        }
        Rehash(m_bits);
    }

    int m_bits = kInitialBits;
    std::vector<Slot> m_slots;
    std::vector<QString> m_texts;
    QByteArray m_longTexts;
    size_t m_seed = 0;
    bool m_seeded = false;
};

// The rows of one table as text ids, collected before the table is touched.
struct CollectedRows {
    std::vector<TextId> ids;
    int rows = 0;
};

bool ReadAllBounded(QIODevice &device, QByteArray &bytes, bool &tooLarge) {
    tooLarge = false;
    if (!device.isSequential()) {
        const qint64 remaining = device.size() - device.pos();
        if (remaining > CellarDocumentReader::kMaxDocumentSize) {
            tooLarge = true;
            return false;
        }
        bytes.resize(qsizetype(std::max<qint64>(remaining, 0)));
        qint64 got = 0;
        while (got < bytes.size()) {
            const qint64 read = device.read(bytes.data() + got, bytes.size() - got);
            if (read < 0)
                return false;
            if (read == 0)
                break;
            got += read;
        }
        bytes.truncate(got);
        return true;
    }
    constexpr qint64 kChunk = 1 << 16;
    for (;;) {
        const qsizetype size = bytes.size();
        if (size > CellarDocumentReader::kMaxDocumentSize) {
            tooLarge = true;
            return false;
        }
        bytes.resize(size + kChunk);
        const qint64 read = device.read(bytes.data() + size, kChunk);
        if (read < 0)
            return false;
        bytes.truncate(size + read);
        // A pipe or socket may deliver more later; a stalled one ends the document.
        if (read == 0 && !device.waitForReadyRead(30000))
            return true;
    }
}

} // namespace

CellarDocumentReader::CellarDocumentReader(Cellar &cellar, const QString &displayName,
                                           const DocumentProgress &progress)
    : m_cellar(cellar), m_displayName(displayName), m_progress(progress) {}

DocumentResult CellarDocumentReader::Read(QIODevice &device) {
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return DocumentResult::Failure(
            Tr("Cannot open the file \"%1\": %2.").arg(m_displayName, device.errorString()));
    const bool sequential = device.isSequential();
    const qint64 start = sequential ? 0 : device.pos();

    QByteArray bytes;
    bool tooLarge = false;
    if (!ReadAllBounded(device, bytes, tooLarge)) {
        if (tooLarge)
            return DocumentResult::Failure(
                Tr("The file \"%1\" is too large for a cellar document (more than %2 MB).")
                    .arg(m_displayName)
                    .arg(kMaxDocumentSize >> 20));
        return DocumentResult::Failure(
            Tr("Cannot read the file \"%1\": %2.").arg(m_displayName, device.errorString()));
    }
    // The parser works in place and leaves the text changed. A parse error is rare, and its line
    // and column are counted in a fresh copy of the file; only a device that cannot be read
    // twice keeps a copy from the start (the parser's write then detaches it).
    QByteArray firstBytes;
    if (sequential)
        firstBytes = bytes;
    const auto positionAt = [&](qsizetype offset) {
        QByteArray again = firstBytes;
        if (!sequential && device.seek(start)) {
            bool ignored = false;
            ReadAllBounded(device, again, ignored);
        }
        XmlSourceText text;
        text.Decode(std::move(again));
        return XmlSourceText::PositionAt(text.View(), offset);
    };

    XmlSourceText source;
    switch (source.Decode(std::move(bytes))) {
    case XmlSourceText::Status::Ok:
        break;
    case XmlSourceText::Status::UnsupportedEncoding:
        return DocumentResult::Failure(
            Tr("The file \"%1\" is written in the encoding \"%2\", which cannot be read.")
                .arg(m_displayName, source.DeclaredEncoding()));
    case XmlSourceText::Status::InvalidCharacter: {
        const auto position = XmlSourceText::PositionAt(source.View(), source.ErrorOffset());
        return DocumentResult::Failure(
            Tr("The file \"%1\" holds a character that its encoding does not allow, at line %2, "
               "column %3.")
                .arg(m_displayName)
                .arg(position.line)
                .arg(position.column),
            position.line, position.column);
    }
    }

    const qint64 total = source.Size();
    char emptyText = 0;
    char *const base = total > 0 ? source.Data() : &emptyText;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(base, size_t(total), kParseOptions, pugi::encoding_utf8);
    const auto failAt = [&](qsizetype offset, const QString &reason) {
        document.reset();
        source.Release();
        const XmlSourceText::Position position = positionAt(offset);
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
    std::array<CollectedRows, 3> collected;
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
                CollectedRows &target = collected[size_t(kind)];
                target.ids.insert(target.ids.end(), cells.begin(),
                                  cells.begin() + layout.columnCount);
                ++target.rows;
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
    m_cellar.BeginUpdate();
    m_cellar.Clear();
    std::vector<QString> &textList = texts.Texts();
    CellarStringPool &pool = m_cellar.Wines().Pool();
    pool.Reserve(qsizetype(textList.size()));
    std::vector<CellarStringPool::Id> poolIds(textList.size(), CellarStringPool::kEmptyId);
    for (size_t id = 1; id < textList.size(); ++id)
        poolIds[id] = pool.Intern(textList[id]);
    textList = std::vector<QString>();
    const std::array<CellarTableKind, 3> kinds = {
        CellarTableKind::Wines, CellarTableKind::Producers, CellarTableKind::Appellations};
    std::array<CellarStringPool::Id, kMaxColumns> rowIds{};
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        CellarTable &table = m_cellar.Table(kinds[kind]);
        CollectedRows &rowsOfTable = collected[kind];
        const size_t columns = size_t(layouts[kind].columnCount);
        table.Reserve(rowsOfTable.rows);
        for (size_t row = 0; row < size_t(rowsOfTable.rows); ++row) {
            const TextId *ids = rowsOfTable.ids.data() + row * columns;
            for (size_t column = 0; column < columns; ++column)
                rowIds[column] = poolIds[ids[column]];
            table.AppendRowIds(rowIds.data(), 0);
        }
        rowsOfTable.ids = std::vector<TextId>();
    }
    m_cellar.RebuildReferenceCounts();
    m_cellar.SetAppellationsChanged(true);
    m_cellar.EndUpdate();
    if (m_progress)
        m_progress(total, total);
    return DocumentResult::Success();
}
