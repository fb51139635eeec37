/*
 * Decodes attribute bytes to UTF-16 and keeps TextCollector's open-addressing table consistent
 * when it grows or changes hash. Rehash reinserts each used slot by linear probing into a table of
 * the new size. UseSeededHash recomputes each slot's hash from bytes it rebuilds out of the key
 * words or the long-text copy, then rehashes at the same size so each slot moves to its new home.
 */
#include "TextCollector.h"

bool DecodeStrictUtf8(const char *bytes, size_t length, QString &text) {
    // The output never needs more UTF-16 units than there are input bytes: a 4-byte sequence gives
    // two units and shorter ones at most one, so the buffer is sized by length and truncated at
    // the end.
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
        // The lead and its continuation bytes must all lie before end: a 3-byte lead (extra 2)
        // with only 2 bytes left gives end - in == 2, so the sequence is refused.
        if (end - in <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned next = in[k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // smallest refuses overlong forms, for example C0 80 decodes to 0, which is below 0x80.
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        in += extra + 1;
        // Above U+FFFF a surrogate pair is written: U+1F600 minus 0x10000 is 0xF600, giving 0xD800
        // + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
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

void TextCollector::Rehash(int bits) {
    // Set first, because Home below reads m_bits to place each slot in the new table.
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

void TextCollector::UseSeededHash() {
    m_seeded = true;
    for (Slot &slot : m_slots) {
        if (slot.id == 0)
            continue;
        // Long texts are hashed again from their byte copy.
        if (slot.length > kInlineLength) {
            slot.hash = SeededHash(m_longTexts.constData() + slot.longOffset, slot.length);
            continue;
        }
        // A short text is whole in its key words (see TextKey).
        char bytes[kInlineLength];
        const size_t length = slot.length;
        // Rebuilds the bytes by reversing TextKey's overlapping loads; for 8 to 16 bytes the two
        // words overlap and write the shared bytes twice with equal values, and for 1 to 3 bytes
        // the three stored bytes cover every position.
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
    // Same size, because only the home positions changed.
    Rehash(m_bits);
}
