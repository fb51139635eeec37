/*
 * Encodes, decodes, splits and stores settings text files. Encode uses Windows-1252 when NeedsUtf8
 * finds every character representable, and UTF-8 with a byte order mark otherwise. Decode uses the
 * encoding that QStringConverter detects in the data and falls back to Windows-1252, so UTF-8
 * without a byte order mark is read as 8-bit text. Load and Save move whole files, with a size
 * limit on reading.
 */
#include "SettingsTextFile.h"

#include "platform/DurableSaveFile.h"
#include "text/Windows1252.h"

#include <QFile>
#include <QStringDecoder>

// Encodes only to find out whether anything would be lost; the bytes themselves are thrown away.
bool SettingsTextFile::NeedsUtf8(QStringView text) {
    bool lossless = true;
    EncodeWindows1252(text, &lossless);
    return !lossless;
}

QByteArray SettingsTextFile::EncodeWith(QStringView text, bool utf8) {
    return utf8 ? text.toUtf8() : EncodeWindows1252(text);
}

QByteArray SettingsTextFile::Encode(const QString &text) {
    if (NeedsUtf8(text))
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    return EncodeWindows1252(text);
}

QString SettingsTextFile::Decode(QByteArrayView bytes) {
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        return decoder(bytes);
    }
    return DecodeWindows1252(bytes);
}

// "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", an empty line, and "b".
QStringList SettingsTextFile::SplitLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool SettingsTextFile::Load(const QString &path, QString *text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reads one byte past the limit. A file of exactly kMaxFileSize is then accepted, and a larger
    // one is caught without reading all of it.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize || file.error() != QFile::NoError)
        return false;
    *text = Decode(bytes);
    return true;
}

bool SettingsTextFile::Save(const QString &path, const QByteArray &bytes) {
    return WriteFileDurably(path, bytes, nullptr);
}
