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
    // A cellar of 1,000,000 wines is about 360 MB; anything far larger is refused before it is
    // read. Reading never needs more than a few times the file's size (see the reader).
    static constexpr qint64 kMaxDocumentSize = qint64(1) << 30;

    DocumentSource(QIODevice &device, const QString &displayName);

    DocumentResult Load();
    XmlSourceText &Text() { return m_text; }
    // How many bytes the file held, before decoding.
    qint64 FileSize() const { return m_fileSize; }

private:
    QIODevice &m_device;
    QString m_displayName;
    XmlSourceText m_text;
    qint64 m_fileSize = 0;
};
