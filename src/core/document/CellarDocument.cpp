/*
 * Links the cellar to files and devices: the read side opens a path or takes a device and hands it
 * to CellarDocumentReader, and the write side opens the device or a DurableSaveFile and hands it
 * to CellarDocumentWriter. Each failure becomes a DocumentResult whose message names the file in
 * native separators.
 */
#include "CellarDocument.h"

#include "BackupCopy.h"
#include "CellarDocumentReader.h"
#include "CellarDocumentWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include "platform/DurableSaveFile.h"

namespace {

QString Tr(const char *text) {
    return QCoreApplication::translate("CellarDocument", text);
}

// The name a message gives the file: the one passed in, else the device's own.
QString DisplayName(const QString &fileName, const QIODevice &device) {
    QString name = fileName;
    if (name.isEmpty()) {
        if (const auto *file = qobject_cast<const QFileDevice *>(&device))
            name = file->fileName();
    }
    // Unnamed buffers and sockets show as "(unnamed)"; on Windows "C:/a/cellar.xml" shows as
    // "C:\a\cellar.xml".
    return name.isEmpty() ? Tr("(unnamed)") : QDir::toNativeSeparators(name);
}

} // namespace

DocumentResult ReadCellarDocument(QIODevice &device, Cellar &cellar, const QString &fileName,
                                  const DocumentProgress &progress) {
    return CellarDocumentReader(cellar, DisplayName(fileName, device), progress).Read(device);
}

DocumentResult OpenXMLFile(const QString &path, Cellar &cellar, const DocumentProgress &progress) {
    // Tested before QFile::open, so a missing path gives Success without touching the cellar
    // instead of an open error.
    if (!QFileInfo::exists(path))
        return DocumentResult::Success();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DocumentResult::Failure(
            Tr("Cannot open the file \"%1\": %2.")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
    return ReadCellarDocument(file, cellar, path, progress);
}

DocumentResult WriteCellarDocument(QIODevice &device, const Cellar &cellar,
                                   const DocumentProgress &progress) {
    // A device the caller already opened is used as it is; only a closed one is opened,
    // write-only.
    if (!device.isOpen() && !device.open(QIODevice::WriteOnly))
        return DocumentResult::Failure(
            Tr("Cannot save the file \"%1\": %2.")
                .arg(DisplayName(QString(), device), device.errorString()));
    QString reason;
    if (!CellarDocumentWriter(cellar, progress).Write(device, &reason))
        return DocumentResult::Failure(
            Tr("Cannot save the file \"%1\": %2.").arg(DisplayName(QString(), device), reason));
    return DocumentResult::Success();
}

DocumentResult SaveXMLFile(const QString &path, const Cellar &cellar,
                           const DocumentProgress &progress) {
    const QString name = QDir::toNativeSeparators(path);
    // Runs while the target still holds the previous version; its result is ignored, so a failed
    // backup never blocks the save.
    MakeBackupCopy(path);
    DurableSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return DocumentResult::Failure(
            Tr("Cannot save the file \"%1\": %2.").arg(name, file.errorString()));
    QString reason;
    if (!CellarDocumentWriter(cellar, progress).Write(file, &reason)) {
        // Discards the temporary file so that nothing half-written is committed over the target.
        file.cancelWriting();
        return DocumentResult::Failure(Tr("Cannot save the file \"%1\": %2.").arg(name, reason));
    }
    if (!file.commit())
        return DocumentResult::Failure(
            Tr("Cannot save the file \"%1\": %2.").arg(name, file.errorString()));
    return DocumentResult::Success();
}
