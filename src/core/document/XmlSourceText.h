#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text of an XML file as the parser reads it: UTF-8 without a byte order mark.
//
// A file is read in the encoding it announces: a byte order mark (UTF-8, UTF-16, UTF-32) wins,
// else the encoding of the XML declaration (any that Qt's decoder knows: UTF-8, ISO-8859-1,
// windows-1252, US-ASCII and the like are decoded directly, the others through QStringDecoder),
// else UTF-8. Line breaks are kept as they are, so that a position in the decoded text has the same
// line and column as in the file.
class XmlSourceText {
public:
    enum class Status { Ok, UnsupportedEncoding, InvalidCharacter };

    struct Position {
        qint64 line = 0;   // 1-based
        qint64 column = 0; // 1-based, in characters
    };

    // Takes the file's bytes; for a UTF-8 file they become the text without a copy.
    Status Decode(QByteArray bytes);

    // The decoded text; writable, so that a parser can work in place.
    char *Data() { return m_buffer.data() + m_start; }
    const char *ConstData() const { return m_buffer.constData() + m_start; }
    qsizetype Size() const { return m_buffer.size() - m_start; }
    QByteArrayView View() const { return {ConstData(), Size()}; }
    void Release();

    // The encoding named by the declaration, for a message when Decode() refused it.
    const QString &DeclaredEncoding() const { return m_declaredEncoding; }
    // Where in the decoded text Decode() found a character the encoding does not allow.
    qsizetype ErrorOffset() const { return m_errorOffset; }

    // Line and column of a byte offset in UTF-8 text; CR LF, LF and CR each end a line.
    static Position PositionAt(QByteArrayView text, qsizetype offset);

private:
    QByteArray m_buffer;
    qsizetype m_start = 0;
    QString m_declaredEncoding;
    qsizetype m_errorOffset = -1;
};
