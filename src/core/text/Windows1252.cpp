/*
 * Converts between Windows-1252 bytes and UTF-16 text at one unit per byte. Only bytes 0x80 to
 * 0x9F go through the table; every other byte is the code point of the same value, and encoding
 * searches the same table in reverse.
 */
#include "Windows1252.h"

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString DecodeWindows1252(QByteArrayView bytes) {
    // One byte always gives one character, so the text is sized up front and filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(kHighControls[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QByteArray EncodeWindows1252(QStringView text, bool *lossless) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    bool exact = true;
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            *out++ = char(unit);
            continue;
        }
        int found = -1;
        // A linear search over the 32 entries; the unit at index i becomes byte 0x80 + i. Each
        // UTF-16 unit is encoded alone, so a character outside the Basic Multilingual Plane gives
        // two '?' bytes.
        for (int i = 0; i < 32; ++i) {
            if (kHighControls[i] == unit) {
                found = i;
                break;
            }
        }
        if (found < 0)
            exact = false;
        *out++ = found < 0 ? '?' : char(0x80 + found);
    }
    if (lossless)
        *lossless = exact;
    return bytes;
}
