/*
 * Turns the raw bytes of an XML file into UTF-8 text for the parser. Decode resets all state
 * first. It then tries byte order marks and UTF-16 signatures, then a UTF-8 mark, which stays in
 * the buffer but is skipped through m_start. Otherwise it reads the encoding pseudo-attribute of
 * the declaration and picks a decoding route from its name. On failure it keeps the declared name
 * and an offset into the decoded text for the message. PositionAt turns a byte offset in that text
 * into a line and column.
 */
#include "XmlSourceText.h"

#include "text/Windows1252.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Decoding routes chosen by EncodingNamed; Other decodes through QStringDecoder by the declared
// name.
enum class Encoding { Utf8, Latin1, Windows1252, Ascii, Other };

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of the encoding pseudo-attribute of a leading "<?xml ...?>", or an empty text.
QByteArray EncodingOfDeclaration(QByteArrayView bytes) {
    // A declaration is short; a file that starts with an endless one is the parser's to refuse.
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 4096));
    // Whitespace must follow "<?xml", so a processing instruction such as "<?xml-stylesheet" is
    // not taken for the declaration.
    if (head.size() < 6 || !head.startsWith("<?xml") || !IsXmlSpace(head[5]))
        return {};
    // Only the text before the first "?>" is searched, so an "encoding" later in the file is never
    // read.
    const qsizetype end = head.indexOf("?>");
    if (end < 0)
        return {};
    const QByteArrayView declaration = head.first(end);
    qsizetype at = 5;
    // The search starts at 5, past "<?xml", so at - 1 always indexes inside the declaration. In
    // "xencoding" the byte before is not whitespace, and the search moves on 8 bytes.
    while ((at = declaration.indexOf("encoding", at)) >= 0) {
        const bool separate = IsXmlSpace(declaration[at - 1]);
        at += 8;
        if (!separate)
            continue;
        while (at < declaration.size() && IsXmlSpace(declaration[at]))
            ++at;
        if (at >= declaration.size() || declaration[at] != '=')
            continue;
        ++at;
        while (at < declaration.size() && IsXmlSpace(declaration[at]))
            ++at;
        // A value without a quote gives an empty name, which EncodingNamed reads as UTF-8; an
        // unclosed quote ends the same way.
        if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
            return {};
        const char quote = declaration[at++];
        const qsizetype close = declaration.indexOf(quote, at);
        return close < 0 ? QByteArray() : declaration.sliced(at, close - at).toByteArray();
    }
    return {};
}

std::optional<Encoding> EncodingNamed(const QByteArray &name) {
    const QByteArray upper = name.toUpper();
    // The comparison is case-insensitive after toUpper. An empty name, meaning no declaration or
    // no encoding attribute, is UTF-8.
    if (upper.isEmpty() || upper == "UTF-8" || upper == "UTF8")
        return Encoding::Utf8;
    static const std::array<const char *, 8> latin1 = {
        "ISO-8859-1", "ISO8859-1", "ISO_8859-1", "LATIN1", "LATIN-1", "L1", "CP819", "IBM819"};
    for (const char *alias : latin1) {
        if (upper == alias)
            return Encoding::Latin1;
    }
    if (upper == "WINDOWS-1252" || upper == "CP1252" || upper == "X-CP1252")
        return Encoding::Windows1252;
    if (upper == "US-ASCII" || upper == "ASCII" || upper == "ANSI_X3.4-1968" ||
        upper == "ISO646-US")
        return Encoding::Ascii;
    // A file whose declaration could be read byte by byte is not in a 16- or 32-bit encoding,
    // whatever it claims.
    if (upper.startsWith("UTF-16") || upper.startsWith("UTF-32") || upper.startsWith("UCS-") ||
        upper.startsWith("UTF16") || upper.startsWith("UTF32"))
        return std::nullopt;
    // Any other encoding that Qt's decoder knows (windows-1250, ISO-8859-15, KOI8-R ...).
    if (QStringDecoder(name.constData()).isValid())
        return Encoding::Other;
    // Names Qt cannot decode make Decode return UnsupportedEncoding.
    return std::nullopt;
}

QByteArray Latin1ToUtf8(QByteArrayView bytes) {
    // A Latin-1 byte takes at most two UTF-8 bytes, e.g. 0xE9 becomes 0xC3 0xA9, so twice the
    // input is enough; the excess is truncated below.
    QByteArray text(bytes.size() * 2, Qt::Uninitialized);
    char *out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            *out++ = char(byte);
        } else {
            *out++ = char(0xC0 | (byte >> 6));
            *out++ = char(0x80 | (byte & 0x3F));
        }
    }
    text.truncate(out - text.constData());
    return text;
}

} // namespace

XmlSourceText::Status XmlSourceText::Decode(QByteArray bytes) {
    // Every field is reset, so nothing of an earlier Decode survives a failure.
    m_buffer.clear();
    m_start = 0;
    m_declaredEncoding.clear();
    m_errorOffset = -1;

    // Byte order marks first; UTF-16 without one is told by the "<?" it must start with.
    struct Mark {
        const char *bytes;
        qsizetype length;
        QStringConverter::Encoding encoding;
    };
    // The four-byte UTF-32LE mark FF FE 00 00 comes before the UTF-16LE mark FF FE; in the other
    // order it would be read as UTF-16LE.
    static const std::array<Mark, 6> marks = {{
        {"\x00\x00\xFE\xFF", 4, QStringConverter::Utf32BE},
        {"\xFF\xFE\x00\x00", 4, QStringConverter::Utf32LE},
        {"\xFE\xFF", 2, QStringConverter::Utf16BE},
        {"\xFF\xFE", 2, QStringConverter::Utf16LE},
        {"\x00<\x00?", 0, QStringConverter::Utf16BE},
        {"<\x00?\x00", 0, QStringConverter::Utf16LE},
    }};
    for (const Mark &mark : marks) {
        // Entries of length 0 are matched on four bytes but consume none, so the "<?" they
        // recognise stays in the decoded text.
        const QByteArrayView signature(mark.bytes, mark.length ? mark.length : 4);
        if (!QByteArrayView(bytes).startsWith(signature))
            continue;
        QStringDecoder decoder(mark.encoding, QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(QByteArrayView(bytes).sliced(mark.length));
        bytes.clear();
        m_buffer = text.toUtf8();
        if (decoder.hasError()) {
            // Here the offset is the end of the decoded text, not the place of the bad sequence.
            m_errorOffset = m_buffer.size();
            return Status::InvalidCharacter;
        }
        return Status::Ok;
    }
    // The UTF-8 mark is kept without a copy; m_start = 3 hides it from Data, Size and View.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_buffer = std::move(bytes);
        m_start = 3;
        return Status::Ok;
    }

    const QByteArray declared = EncodingOfDeclaration(bytes);
    const std::optional<Encoding> encoding = EncodingNamed(declared);
    if (!encoding) {
        m_declaredEncoding = QString::fromLatin1(declared);
        return Status::UnsupportedEncoding;
    }
    switch (*encoding) {
    case Encoding::Utf8:
        m_buffer = std::move(bytes);
        break;
    case Encoding::Latin1:
        m_buffer = Latin1ToUtf8(bytes);
        break;
    case Encoding::Windows1252:
        m_buffer = DecodeWindows1252(bytes).toUtf8();
        break;
    case Encoding::Other: {
        QStringDecoder decoder(declared.constData());
        const QString text = decoder.decode(bytes);
        bytes.clear();
        m_buffer = text.toUtf8();
        if (decoder.hasError()) {
            // Where the first character the encoding does not define stands.
            m_declaredEncoding = QString::fromLatin1(declared);
            // The replacement character's UTF-16 index is turned into a byte offset by encoding
            // the text before it as UTF-8.
            const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
            m_errorOffset =
                bad < 0 ? m_buffer.size() : QStringView(text).first(bad).toUtf8().size();
            return Status::InvalidCharacter;
        }
        break;
    }
    case Encoding::Ascii:
        // ASCII is checked in place, so the first byte of 0x80 or above is both the file offset
        // and the text offset.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
                m_declaredEncoding = QString::fromLatin1(declared);
                m_errorOffset = i;
                m_buffer = std::move(bytes);
                return Status::InvalidCharacter;
            }
        }
        m_buffer = std::move(bytes);
        break;
    }
    return Status::Ok;
}

void XmlSourceText::Release() {
    // With m_start back at 0, Size() returns 0 after the release.
    m_buffer = QByteArray();
    m_start = 0;
}

XmlSourceText::Position XmlSourceText::PositionAt(QByteArrayView text, qsizetype offset) {
    Position position{1, 1};
    // A negative offset gives 1:1; one past the end gives the position after the last byte.
    const qsizetype end = std::clamp<qsizetype>(offset, 0, text.size());
    for (qsizetype i = 0; i < end; ++i) {
        const char c = text[i];
        if (c == '\n') {
            // The LF of a CR LF pair ends no further line.
            if (i == 0 || text[i - 1] != '\r')
                ++position.line;
            position.column = 1;
        } else if (c == '\r') {
            ++position.line;
            position.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++position.column;
        }
    }
    return position;
}
