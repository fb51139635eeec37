/*
 * Loads a whole document from a device into memory and decodes it. ReadAllBounded fills a byte
 * array without going past the size limit. Load turns each failure, whether opening, reading,
 * size, encoding or a bad character, into a DocumentResult that names the file. The decoded text
 * is kept in m_text.
 */
#include "DocumentSource.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>

namespace {

QString Tr(const char *text) {
    return QCoreApplication::translate("CellarDocument", text);
}

bool ReadAllBounded(QIODevice &device, QByteArray &bytes, bool &tooLarge) {
    tooLarge = false;
    if (!device.isSequential()) {
        // A device with a known size is checked before anything is allocated; a negative remaining
        // count yields an empty array.
        const qint64 remaining = device.size() - device.pos();
        if (remaining > DocumentSource::kMaxDocumentSize) {
            tooLarge = true;
            return false;
        }
        bytes.resize(qsizetype(std::max<qint64>(remaining, 0)));
        qint64 got = 0;
        // Reads until the array is full or the device gives nothing more, then trims the array to
        // what arrived.
        while (got < bytes.size()) {
            const qint64 read = device.read(bytes.data() + got, bytes.size() - got);
            if (read < 0)
                return false;
            if (read == 0)
                break;
            got += read;
        }
        bytes.truncate(got);
        return true;
    }
    constexpr qint64 kChunk = 1 << 16;
    for (;;) {
        const qsizetype size = bytes.size();
        // Tested before each 64 KiB step, so an accepted stream never exceeds the limit; a stream
        // still delivering past it is refused.
        if (size > DocumentSource::kMaxDocumentSize) {
            tooLarge = true;
            return false;
        }
        bytes.resize(size + kChunk);
        const qint64 read = device.read(bytes.data() + size, kChunk);
        if (read < 0)
            return false;
        bytes.truncate(size + read);
        // A pipe or socket may deliver more later; a stalled one ends the document.
        if (read == 0 && !device.waitForReadyRead(30000))
            return true;
    }
}

} // namespace

DocumentSource::DocumentSource(QIODevice &device, const QString &displayName)
    : m_device(device), m_displayName(displayName) {}

DocumentResult DocumentSource::Load() {
    if (!m_device.isOpen() && !m_device.open(QIODevice::ReadOnly))
        return DocumentResult::Failure(
            Tr("Cannot open the file \"%1\": %2.").arg(m_displayName, m_device.errorString()));
    QByteArray bytes;
    bool tooLarge = false;
    if (!ReadAllBounded(m_device, bytes, tooLarge)) {
        if (tooLarge)
            return DocumentResult::Failure(
                Tr("The file \"%1\" is too large for a cellar document (more than %2 MB).")
                    .arg(m_displayName)
                    .arg(kMaxDocumentSize >> 20));
        return DocumentResult::Failure(
            Tr("Cannot read the file \"%1\": %2.").arg(m_displayName, m_device.errorString()));
    }
    // The raw byte count, before decoding, is what the reader scales its memory budget by.
    m_fileSize = bytes.size();

    switch (m_text.Decode(std::move(bytes))) {
    case XmlSourceText::Status::Ok:
        return DocumentResult::Success();
    case XmlSourceText::Status::UnsupportedEncoding:
        return DocumentResult::Failure(
            Tr("The file \"%1\" is written in the encoding \"%2\", which cannot be read.")
                .arg(m_displayName, m_text.DeclaredEncoding()));
    case XmlSourceText::Status::InvalidCharacter:
        // An invalid character falls through to be located by line and column.
        break;
    }
    const auto position = XmlSourceText::PositionAt(m_text.View(), m_text.ErrorOffset());
    return DocumentResult::Failure(
        Tr("The file \"%1\" holds a character that its encoding does not allow, at line %2, "
           "column %3.")
            .arg(m_displayName)
            .arg(position.line)
            .arg(position.column),
        position.line, position.column);
}
