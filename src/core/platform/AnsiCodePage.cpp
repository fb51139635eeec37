#include "AnsiCodePage.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <windows.h>

#include <algorithm>

namespace {

// The Win32 conversions take int lengths; larger texts are converted piece by piece.
constexpr qsizetype kMaxPiece = 64 * 1024 * 1024;

bool IsUtf8CodePage() {
    return GetACP() == CP_UTF8;
}

// Cuts bytes at a byte below 0x40 so that no double-byte character is split: such a byte is never
// the second byte of a character in any Windows double-byte code page.
qsizetype SafeBytePieceEnd(QByteArrayView bytes, qsizetype start) {
    const qsizetype end = std::min(bytes.size(), start + kMaxPiece);
    if (end == bytes.size())
        return end;
    for (qsizetype i = end; i > start; --i) {
        if (static_cast<unsigned char>(bytes[i - 1]) < 0x40)
            return i;
    }
    return end;
}

} // namespace

QString DecodeAnsi(QByteArrayView bytes) {
    if (IsUtf8CodePage())
        return QString::fromUtf8(bytes);
    QString text;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = SafeBytePieceEnd(bytes, start);
        const int inLength = int(end - start);
        const int outLength =
            MultiByteToWideChar(CP_ACP, 0, bytes.data() + start, inLength, nullptr, 0);
        if (outLength > 0) {
            const qsizetype offset = text.size();
            text.resize(offset + outLength);
            MultiByteToWideChar(CP_ACP, 0, bytes.data() + start, inLength,
                                reinterpret_cast<wchar_t *>(text.data() + offset), outLength);
        }
        start = end;
    }
    return text;
}

QByteArray EncodeAnsi(QStringView text, bool *lossless) {
    if (IsUtf8CodePage()) {
        // The UTF-8 code page represents every character.
        if (lossless)
            *lossless = true;
        return text.toUtf8();
    }
    QByteArray bytes;
    bool exact = true;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = std::min(text.size(), start + kMaxPiece);
        // Keep a surrogate pair together.
        if (end < text.size() && text[end - 1].isHighSurrogate())
            --end;
        const int inLength = int(end - start);
        const auto *in = reinterpret_cast<const wchar_t *>(text.utf16() + start);
        BOOL usedDefault = FALSE;
        const int outLength = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, in, inLength,
                                                  nullptr, 0, nullptr, &usedDefault);
        if (outLength > 0) {
            const qsizetype offset = bytes.size();
            bytes.resize(offset + outLength);
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, in, inLength, bytes.data() + offset,
                                outLength, nullptr, &usedDefault);
        } else {
            usedDefault = TRUE;
        }
        if (usedDefault)
            exact = false;
        start = end;
    }
    if (lossless)
        *lossless = exact;
    return bytes;
}

#else

#include "text/Windows1252.h"

QString DecodeAnsi(QByteArrayView bytes) {
    return DecodeWindows1252(bytes);
}

QByteArray EncodeAnsi(QStringView text, bool *lossless) {
    return EncodeWindows1252(text, lossless);
}

#endif
