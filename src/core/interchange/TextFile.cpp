/*
 * Reads and writes the program's line-based text files. Reading looks for a UTF-8 or UTF-16 byte
 * order mark, else uses the ANSI code page. It reads the device in pieces and cuts each piece
 * after its last line terminator, so every part decodes on its own. The decoded text goes to a
 * line collector or is kept whole, and byte and line limits become a "too large" message. Writing
 * ends each line with CR LF in the ANSI code page, falling back to UTF-8 with a mark for the whole
 * file. A path is written after a backup copy, through a save file that is committed at the end.
 */
#include "TextFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <optional>
#include <utility>

#include "document/BackupCopy.h"
#include "platform/AnsiCodePage.h"
#include "platform/DurableSaveFile.h"

namespace {

// 1 << 20 bytes, that is 1,048,576, are asked for per read.
constexpr qint64 kReadPieceSize = 1 << 20;
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

enum class Encoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct Detected {
    Encoding encoding;
    qsizetype bomSize;
};

Detected DetectEncoding(QByteArrayView start) {
    if (start.startsWith(QByteArrayView(kUtf8Bom)))
        return {Encoding::Utf8, 3};
    if (start.startsWith("\xFF\xFE"))
        return {Encoding::Utf16LE, 2};
    if (start.startsWith("\xFE\xFF"))
        return {Encoding::Utf16BE, 2};
    return {Encoding::Ansi, 0};
}

bool IsUtf16(Encoding encoding) {
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
}

// The position just after the last line terminator found in bytes from `from` on, or -1. A CR
// or LF byte never occurs inside a UTF-8 sequence or a double-byte character, and a CR or LF code
// unit never inside a UTF-16 surrogate pair, so each piece cut there decodes on its own.
qsizetype EndOfLastLine(QByteArrayView bytes, qsizetype from, Encoding encoding) {
    if (IsUtf16(encoding)) {
        const bool littleEndian = encoding == Encoding::Utf16LE;
        // The scan starts at the last complete two-byte unit and walks back to from rounded down
        // to even. For a 7-byte buffer it starts at offset 4 (bytes 4 and 5), and the odd trailing
        // byte waits for the next read.
        for (qsizetype i = (bytes.size() & ~qsizetype(1)) - 2; i >= (from & ~qsizetype(1));
             i -= 2) {
            const char low = littleEndian ? bytes[i] : bytes[i + 1];
            const char high = littleEndian ? bytes[i + 1] : bytes[i];
            // A unit counts as a terminator only when its high byte is zero, so "\n" in UTF-16LE
            // (bytes 0A 00 at offset 4) returns 6.
            if (high == 0 && (low == '\n' || low == '\r'))
                return i + 2;
        }
        return -1;
    }
    // Single-byte text is scanned backwards, and the position after the terminator byte is
    // returned.
    for (qsizetype i = bytes.size(); i > from; --i) {
        const char byte = bytes[i - 1];
        if (byte == '\n' || byte == '\r')
            return i;
    }
    return -1;
}

// The UTF-16 decoder lets a surrogate without its partner through; such a unit is no character
// and could not be written back, so it becomes U+FFFD as the UTF-8 decoder does with bad bytes.
void ReplaceLoneSurrogates(QString &text) {
    const qsizetype size = text.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0xD800 || unit > 0xDFFF)
            continue;
        // A high surrogate followed by a low one is a valid pair, and both units are skipped.
        if (unit < 0xDC00 && i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        text[i] = QChar::ReplacementCharacter;
        // Writing through text[i] may detach the string into a new buffer, so the pointer is
        // fetched again.
        units = reinterpret_cast<const char16_t *>(text.constData());
    }
}

class PieceDecoder {
public:
    explicit PieceDecoder(Encoding encoding) : m_encoding(encoding) {
        // Stateless: every piece ends after a line terminator. The mark itself has been skipped
        // already, so a U+FEFF that follows is text.
        constexpr auto kFlags =
            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
        // ANSI text goes through DecodeAnsi in Decode, so no decoder is set up for it.
        if (encoding == Encoding::Utf8)
            m_decoder = QStringDecoder(QStringConverter::Utf8, kFlags);
        else if (encoding == Encoding::Utf16LE)
            m_decoder = QStringDecoder(QStringConverter::Utf16LE, kFlags);
        else if (encoding == Encoding::Utf16BE)
            m_decoder = QStringDecoder(QStringConverter::Utf16BE, kFlags);
    }

    QString Decode(QByteArrayView bytes) {
        if (m_encoding == Encoding::Ansi)
            return DecodeAnsi(bytes);
        QString text = m_decoder.decode(bytes);
        if (IsUtf16(m_encoding))
            ReplaceLoneSurrogates(text);
        return text;
    }

private:
    Encoding m_encoding;
    QStringDecoder m_decoder;
};

// Cuts decoded text into lines; a CR at the end of one piece and an LF at the start of the next
// are one line ending.
class LineCollector {
public:
    explicit LineCollector(QStringList &lines) : m_lines(lines) {}

    // Returns false when the file holds more lines than the reader accepts.
    bool Feed(QString text) {
        // The previous piece ended in CR, so an LF at the start of this one belongs to that line
        // ending and is dropped.
        if (m_skipLineFeed && !text.isEmpty()) {
            if (text.front() == u'\n')
                text.remove(0, 1);
            m_skipLineFeed = false;
        }
        const QStringView view(text);
        const qsizetype size = view.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const QChar ch = view[i];
            if (ch != u'\r' && ch != u'\n')
                continue;
            qsizetype next = i + 1;
            // CR LF counts as one terminator; a CR at the very end of the piece sets the flag for
            // the next piece.
            if (ch == u'\r') {
                if (next < size && view[next] == u'\n')
                    ++next;
                else if (next == size)
                    m_skipLineFeed = true;
            }
            // When the first terminator ends the piece, the piece is one line: its buffer is cut
            // and moved into the list, not copied.
            if (start == 0 && next == size) {
                // The piece is one line (a long line): keep its text instead of copying it.
                text.truncate(i);
                return Append(std::move(text));
            }
            if (!Append(view.sliced(start, i - start).toString()))
                return false;
            start = next;
            // Set to next - 1 so that the loop's ++i lands just after the terminator.
            i = next - 1;
        }
        // A piece with no terminator is one line; only the last piece of a file can be like that,
        // and an empty piece adds nothing.
        if (start == 0)
            return size == 0 || Append(std::move(text));
        // Text after the last terminator becomes a further line; "a\r\n" gives the single line
        // "a", with no empty line after it.
        return start == size || Append(view.sliced(start).toString());
    }

private:
    bool Append(QString line) {
        // Reaching kMaxTextFileLines makes Feed return false, which DecodeDevice reports as too
        // large.
        if (m_lines.size() >= kMaxTextFileLines)
            return false;
        m_lines.append(std::move(line));
        return true;
    }

    QStringList &m_lines;
    bool m_skipLineFeed = false;
};

QString DisplayName(const QString &fileName) {
    return QDir::toNativeSeparators(fileName);
}

QString Message(const char *text, const QString &fileName, const QString &reason) {
    return QCoreApplication::translate("TextFile", text).arg(DisplayName(fileName), reason);
}

TextFileContent ReadFailure(const QString &message) {
    TextFileContent content;
    content.ok = false;
    content.message = message;
    return content;
}

TextFileResult WriteFailure(const QString &message) {
    return {false, message, {}};
}

QString TooLargeMessage(const QString &fileName) {
    return Message(QT_TRANSLATE_NOOP("TextFile", "Cannot read file \"%1\". %2"), fileName,
                   QCoreApplication::translate("TextFile", "The file is too large."));
}

// Every line, the last one too, ends with CR LF, and the UTF-8 mark comes first.
QByteArray EncodeUtf8WithBom(const QStringList &lines) {
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return QByteArray(kUtf8Bom) + text.toUtf8();
}

} // namespace

QStringList DecodeTextFile(QByteArrayView bytes) {
    // fromRawData wraps the caller's bytes without copying them, so the buffer reads them while
    // this call runs; an empty file name goes into any message.
    QByteArray copy = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&copy);
    return ReadTextFile(buffer, QString()).lines;
}

namespace {

// Decodes a device piece by piece and hands each decoded piece to feed, which returns false when
// the text is more than the reader accepts. Returns an empty text on success, else the message.
// Opens the device for reading when it is not open yet; an empty text when it can be read, else
// the message.
QString OpenForReading(QIODevice &device, const QString &fileName) {
    // A device that is already open is used as it stands. The size limit is checked ahead only for
    // random-access devices, and only on the bytes left from the current position.
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return Message(QT_TRANSLATE_NOOP("TextFile", "Cannot open file \"%1\". %2"), fileName,
                       device.errorString());
    if (!device.isReadable())
        return Message(QT_TRANSLATE_NOOP("TextFile", "Cannot read file \"%1\". %2"), fileName,
                       device.errorString());
    if (!device.isSequential() && device.size() - device.pos() > kMaxTextFileSize)
        return TooLargeMessage(fileName);
    return {};
}

template <typename Feed>
QString DecodeDevice(QIODevice &device, const QString &fileName, Feed &&feed) {
    if (QString failure = OpenForReading(device, fileName); !failure.isEmpty())
        return failure;

    // The decoder is made once, after enough bytes are there to see a three-byte mark, or at the
    // end of a shorter file.
    std::optional<PieceDecoder> decoder;
    Encoding encoding = Encoding::Ansi;
    QByteArray pending;
    qsizetype searchFrom = 0;
    qint64 total = 0;
    bool atEnd = false;
    while (!atEnd) {
        const qsizetype kept = pending.size();
        // pending grows by a full piece, the read fills its tail, and the next resize trims it to
        // what arrived.
        pending.resize(kept + kReadPieceSize);
        const qint64 got = device.read(pending.data() + kept, kReadPieceSize);
        if (got < 0)
            return Message(QT_TRANSLATE_NOOP("TextFile", "Cannot read file \"%1\". %2"), fileName,
                           device.errorString());
        pending.resize(kept + got);
        total += got;
        // total counts raw bytes, mark included; this is where a sequential device meets the
        // limit.
        if (total > kMaxTextFileSize)
            return TooLargeMessage(fileName);
        // A read of 0 bytes marks the end; the loop then decodes everything still pending.
        atEnd = got == 0;

        if (!decoder) {
            // A two-byte file is read as 2 bytes, and this round is skipped. The next read returns
            // 0, and detection runs on the 2 bytes.
            if (pending.size() < 3 && !atEnd)
                continue;
            const Detected detected = DetectEncoding(pending);
            pending.remove(0, detected.bomSize);
            encoding = detected.encoding;
            decoder.emplace(encoding);
            searchFrom = 0;
        }

        // At the end everything is decoded. Otherwise the piece ends after the last terminator,
        // and the search starts at searchFrom, so a long line's bytes are not scanned twice.
        const qsizetype cut = atEnd ? pending.size() : EndOfLastLine(pending, searchFrom, encoding);
        if (cut < 0) {
            // A long line: read on, searching only what comes next.
            searchFrom = pending.size();
            continue;
        }
        QString text = decoder->Decode(QByteArrayView(pending).first(cut));
        // Bytes after the cut, a partial line, wait for the next read.
        pending.remove(0, cut);
        // After a long line do not keep its buffer for the rest of the file.
        if (pending.capacity() > 4 * kReadPieceSize)
            pending = QByteArray(pending.constData(), pending.size());
        searchFrom = 0;
        // The collector refuses text only when there are too many lines, so the message is the
        // too-large one.
        if (!feed(std::move(text)))
            return TooLargeMessage(fileName);
    }
    return {};
}

} // namespace

TextFileContent ReadTextFile(QIODevice &device, const QString &fileName) {
    TextFileContent content;
    LineCollector collector(content.lines);
    QString failure = DecodeDevice(
        device, fileName, [&collector](QString text) { return collector.Feed(std::move(text)); });
    // On failure the lines collected so far are dropped, and a fresh failed content is returned.
    if (!failure.isEmpty())
        return ReadFailure(failure);
    return content;
}

TextFileText ReadTextFileText(QIODevice &device, const QString &fileName) {
    TextFileText result;
    const auto fail = [&result](QString message) {
        result.ok = false;
        result.message = std::move(message);
        return result;
    };
    if (QString failure = OpenForReading(device, fileName); !failure.isEmpty())
        return fail(std::move(failure));
    // The whole text is kept anyway: read all bytes and decode them in one go.
    QByteArray bytes;
    // One extra piece is reserved because every read first grows the buffer by a full piece, the
    // final read of 0 bytes included.
    if (!device.isSequential())
        bytes.reserve(qsizetype(device.size() - device.pos()) + kReadPieceSize);
    for (;;) {
        const qsizetype kept = bytes.size();
        bytes.resize(kept + kReadPieceSize);
        const qint64 got = device.read(bytes.data() + kept, kReadPieceSize);
        if (got < 0)
            return fail(Message(QT_TRANSLATE_NOOP("TextFile", "Cannot read file \"%1\". %2"),
                                fileName, device.errorString()));
        bytes.resize(kept + got);
        // The limit is checked after every piece, so a sequential device stops within one piece of
        // it.
        if (bytes.size() > kMaxTextFileSize)
            return fail(TooLargeMessage(fileName));
        if (got == 0)
            break;
    }
    // The mark is detected on the whole byte array and then sliced off before decoding.
    const Detected detected = DetectEncoding(bytes);
    result.text =
        PieceDecoder(detected.encoding).Decode(QByteArrayView(bytes).sliced(detected.bomSize));
    return result;
}

TextFileContent ReadTextFile(const QString &path) {
    QFile file(path);
    // The path overload opens the file itself so that the open message names the path; the device
    // overload then finds it open.
    if (!file.open(QIODevice::ReadOnly))
        return ReadFailure(Message(QT_TRANSLATE_NOOP("TextFile", "Cannot open file \"%1\". %2"),
                                   path, file.errorString()));
    return ReadTextFile(file, path);
}

TextFileText ReadTextFileText(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TextFileText result;
        result.ok = false;
        result.message = Message(QT_TRANSLATE_NOOP("TextFile", "Cannot open file \"%1\". %2"), path,
                                 file.errorString());
        return result;
    }
    return ReadTextFileText(file, path);
}

// ANSI is tried line by line; the first line that would lose characters makes the whole file UTF-8
// with a mark, never a mix. An empty list gives empty bytes.
QByteArray EncodeTextFile(const QStringList &lines) {
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString &line : lines) {
        bool lossless = true;
        bytes += EncodeAnsi(line, &lossless);
        if (!lossless)
            return EncodeUtf8WithBom(lines);
        bytes += "\r\n";
    }
    // ANSI bytes that begin like a byte order mark would be read back as another encoding, so such
    // a file is written as UTF-8 with a mark.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith(QByteArrayView(kUtf8Bom)))
        return EncodeUtf8WithBom(lines);
    return bytes;
}

QByteArray EncodeTextFilePiece(QStringView text, TextFileEncoding encoding, bool *lossless) {
    if (encoding == TextFileEncoding::Ansi)
        return EncodeAnsi(text, lossless);
    // The UTF-8 branch reports lossless and adds no mark; TextFileStart gives the mark separately.
    if (lossless)
        *lossless = true;
    return text.toUtf8();
}

QByteArrayView TextFileStart(TextFileEncoding encoding) {
    return encoding == TextFileEncoding::Utf8WithBom ? QByteArrayView(kUtf8Bom) : QByteArrayView();
}

TextFileResult WriteTextFileBytes(QIODevice &device, QByteArrayView bytes,
                                  const QString &fileName) {
    // Only a closed device is opened for writing, and a short write counts as failure.
    if (!device.isOpen() && !device.open(QIODevice::WriteOnly))
        return WriteFailure(Message(QT_TRANSLATE_NOOP("TextFile", "Cannot create file \"%1\". %2"),
                                    fileName, device.errorString()));
    if (device.write(bytes.data(), bytes.size()) != bytes.size())
        return WriteFailure(Message(QT_TRANSLATE_NOOP("TextFile", "Cannot write file \"%1\". %2"),
                                    fileName, device.errorString()));
    return {};
}

TextFileResult WriteTextFileBytes(const QString &path, QByteArrayView bytes) {
    // The backup copy is made before the save file is opened. On a short write the save file is
    // cancelled, not committed, and the reason is read before cancelling.
    MakeBackupCopy(path);
    DurableSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteFailure(Message(QT_TRANSLATE_NOOP("TextFile", "Cannot create file \"%1\". %2"),
                                    path, file.errorString()));
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return WriteFailure(
            Message(QT_TRANSLATE_NOOP("TextFile", "Cannot write file \"%1\". %2"), path, reason));
    }
    // A failed commit is reported with the save file's own error text.
    if (!file.commit())
        return WriteFailure(Message(QT_TRANSLATE_NOOP("TextFile", "Cannot write file \"%1\". %2"),
                                    path, file.errorString()));
    return {};
}

TextFileResult WriteTextFile(QIODevice &device, const QStringList &lines, const QString &fileName) {
    return WriteTextFileBytes(device, EncodeTextFile(lines), fileName);
}

TextFileResult WriteTextFile(const QString &path, const QStringList &lines) {
    return WriteTextFileBytes(path, EncodeTextFile(lines));
}
