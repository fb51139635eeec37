#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// Text files the settings store writes and reads (key content files, registry exports). They
// follow the program's text files: the 8-bit code page without byte order mark and CR LF line
// ends; a text with a character the code page lacks is written as UTF-8 with a byte order mark
// instead, so that nothing is lost. Reading detects the byte order mark.
class SettingsTextFile {
public:
    // No settings text file is this large: a larger one is not read.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // Whether the text needs UTF-8, having a character without a byte in the 8-bit code page.
    static bool NeedsUtf8(QStringView text);
    // The text in the 8-bit code page or, when utf8 is set, UTF-8 (without byte order mark).
    static QByteArray EncodeWith(QStringView text, bool utf8);
    // The whole file: EncodeWith as NeedsUtf8 decides, with the byte order mark for UTF-8.
    static QByteArray Encode(const QString &text);
    static QString Decode(QByteArrayView bytes);
    // Lines ended by CR LF, LF or CR; an ending after the last line gives no empty line.
    static QStringList SplitLines(const QString &text);

    // Reads a whole file up to kMaxFileSize; false when it cannot be opened or is larger.
    static bool Load(const QString &path, QString *text);
    // Replaces the file safely; false when it cannot be written.
    static bool Save(const QString &path, const QByteArray &bytes);
};
