#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <cstring>
#include <vector>

// The distinct attribute values of a document being read, each converted to a QString once.

using TextId = quint32;
inline constexpr TextId kInvalidText = 0xFFFFFFFFu;

// Strict UTF-8 to UTF-16: overlong forms, surrogates and code points above U+10FFFF are refused.
bool DecodeStrictUtf8(const char *bytes, size_t length, QString &text);

namespace text_pool_detail {

inline quint64 Load64(const char *bytes) {
    quint64 word;
    std::memcpy(&word, bytes, 8);
    return word;
}

inline quint64 Load32(const char *bytes) {
    quint32 word;
    std::memcpy(&word, bytes, 4);
    return word;
}

inline quint64 RotateLeft(quint64 value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

inline void Prefetch(const void *address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

} // namespace text_pool_detail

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
            head = text_pool_detail::Load64(bytes);
            tail = text_pool_detail::Load64(bytes + length - 8);
        } else if (length >= 4) {
            head = text_pool_detail::Load32(bytes) |
                   (text_pool_detail::Load32(bytes + length - 4) << 32);
        } else {
            head = byte(0) | (byte(length / 2) << 8) | (byte(length - 1) << 16);
        }
        // Multiplication carries low bits upwards, so tables index by the high bits.
        hash = (head ^ text_pool_detail::RotateLeft(tail * 0x9E3779B97F4A7C15ull, 29) ^ length) *
               0xBF58476D1CE4E5B9ull;
        for (size_t at = 16; at + 8 <= length; at += 8)
            hash = (text_pool_detail::RotateLeft(hash, 31) ^
                    text_pool_detail::Load64(bytes + at - 8)) *
                   0x94D049BB133111EBull;
    }
};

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

    void Prefetch(const TextKey &key) const {
        text_pool_detail::Prefetch(&m_slots[Home(key.hash)]);
    }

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
        if (!DecodeStrictUtf8(bytes, length, text))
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
    // Frees the lookup table and byte copies once no more texts are collected.
    void ReleaseIndex() {
        m_slots = std::vector<Slot>();
        m_longTexts = QByteArray();
    }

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

    void Rehash(int bits);

    void UseSeededHash();

    int m_bits = kInitialBits;
    std::vector<Slot> m_slots;
    std::vector<QString> m_texts;
    QByteArray m_longTexts;
    size_t m_seed = 0;
    bool m_seeded = false;
};
