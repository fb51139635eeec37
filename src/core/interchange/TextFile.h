#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

class QIODevice;

// The one place where the program's text files (CSV, DEF, statistics lists) are read and written.
//
// Reading detects a UTF-8 or UTF-16 (LE or BE) byte order mark, else decodes the system's 8-bit
// code page; CR LF, LF and CR each end a line, and a line ending at the end of the file does not
// add an empty line. The file is decoded in pieces, so apart from the lines themselves only about
// one piece (or the longest line) is held in memory: reading takes about three times the file's
// size for ordinary text.
//
// Writing encodes the system's 8-bit code page without byte order mark and ends every line, the
// last one too, with CR LF. Text that the code page cannot represent (a Japanese producer name in
// a Western code page) would turn into question marks, so such a file is written whole as UTF-8
// with a byte order mark instead, which the reader recognises. So is a file whose first bytes in
// the code page would look like a byte order mark ("ÿþ", "þÿ", "ï»¿"), so that it reads back as
// it was written.

// Outcome of writing; on failure message names the file and the system's reason. A write that
// succeeded may still have something to tell the user (rows it could not write) in warning.
struct TextFileResult {
    bool ok = true;
    QString message;
    QString warning;
};

// Outcome of reading; on failure lines is empty and message names the file and the reason.
struct TextFileContent {
    QStringList lines;
    bool ok = true;
    QString message;
};

// Outcome of reading a file as one text; on failure text is empty and message names the file and
// the reason.
struct TextFileText {
    QString text;
    bool ok = true;
    QString message;
};

// Larger files are refused rather than exhausting memory (a line costs memory of its own, so a
// file of empty lines is limited by its number of lines).
inline constexpr qint64 kMaxTextFileSize = qint64(1) << 30;
inline constexpr qsizetype kMaxTextFileLines = qsizetype(1) << 24;

// The lines of a text file's bytes.
QStringList DecodeTextFile(QByteArrayView bytes);
// Reads a device from its current position, opening it for reading when it is not open yet;
// fileName is the name used in messages.
TextFileContent ReadTextFile(QIODevice &device, const QString &fileName);
TextFileContent ReadTextFile(const QString &path);
// The decoded text with its line breaks as they stand, for formats whose values may hold line
// breaks; the same encoding detection and size limit as ReadTextFile.
TextFileText ReadTextFileText(QIODevice &device, const QString &fileName);
TextFileText ReadTextFileText(const QString &path);

// The bytes of a text file holding the lines.
QByteArray EncodeTextFile(const QStringList &lines);
// Writes to a device, opening it for writing when it is not open yet.
TextFileResult WriteTextFile(QIODevice &device, const QStringList &lines, const QString &fileName);
// Keeps the previous file as its backup copy, then replaces it safely: when the write fails the
// previous file stays whole.
TextFileResult WriteTextFile(const QString &path, const QStringList &lines);

// For writers that encode the pieces of a file themselves (each distinct text once): the file is
// in the 8-bit code page when every piece is, else UTF-8 after a byte order mark.
enum class TextFileEncoding { Ansi, Utf8WithBom };
// A piece of a file's text; with Ansi, *lossless becomes false when a character has no byte.
QByteArray EncodeTextFilePiece(QStringView text, TextFileEncoding encoding,
                               bool *lossless = nullptr);
// What a file in the encoding begins with (the byte order mark, or nothing).
QByteArrayView TextFileStart(TextFileEncoding encoding);
// Writes the bytes of a whole file, to a device or, with the backup copy and the safe
// replacement, to a path.
TextFileResult WriteTextFileBytes(QIODevice &device, QByteArrayView bytes, const QString &fileName);
TextFileResult WriteTextFileBytes(const QString &path, QByteArrayView bytes);
