#pragma once

#include "DocumentResult.h"
#include "XmlSourceText.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The text of a document as the parser reads it: the device's bytes, bounded in size, decoded
// from the encoding the file announces to UTF-8. Failures name the file and the reason.
class DocumentSource {
public:
    // Documents are small (a cellar of 100,000 wines is about 36 MB); anything far larger is
    // refused before it is read rather than filling the memory.
    static constexpr qint64 kMaxDocumentSize = qint64(256) << 20;

    DocumentSource(QIODevice &device, const QString &displayName);

    DocumentResult Load();
    XmlSourceText &Text() { return m_text; }

    // Line and column of an offset in the decoded text. The parser works in place and leaves the
    // text changed, so the file is read again; a parse error is rare. Only a device that cannot
    // be read twice keeps a copy of its bytes from the start.
    XmlSourceText::Position PositionAt(qsizetype offset);

private:
    QIODevice &m_device;
    QString m_displayName;
    XmlSourceText m_text;
    bool m_sequential = false;
    qint64 m_start = 0;
    QByteArray m_firstBytes;
};
