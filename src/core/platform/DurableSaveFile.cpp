/*
 * Replaces a file through a temporary file. open() creates a uniquely named temporary file beside
 * the target through the shared DurableFileSystem. writeData() passes each write straight to that
 * file. commit() syncs it, closes it, renames it over the target and then syncs the folder. When
 * the folder refuses a new file but the target is a writable file, open() switches to in-place
 * mode: writes only collect in m_heldBack, and CommitInPlace() writes them over the target in one
 * go. Abandoned or failed writes end in Discard(), which closes the handle and removes the
 * temporary file.
 */
#include "DurableSaveFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

DurableSaveFile::DurableSaveFile(const QString &path, QObject *parent)
    : QIODevice(parent), m_path(path), m_fileSystem(DurableFileSystem::Current()) {}

DurableSaveFile::~DurableSaveFile() {
    Discard();
}

bool DurableSaveFile::open(OpenMode mode) {
    // Each object opens only once and only for writing, so a second open() or any mode that
    // includes reading is refused.
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly)) {
        setErrorString(tr("The file can only be opened once, for writing."));
        return false;
    }
    m_failed = false;
    const QFileInfo target(m_path);
    // The target's path is passed to CreateNew only when the target already exists.
    const QString permissionsFrom = target.exists() ? m_path : QString();
    QString reason;
    bool denied = false;
    // A name nobody else uses in the target's folder; taken names are skipped.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // A 24-bit random number becomes six hex digits, so a draw of 0xA3F0 gives
        // "<path>.00a3f0.tmp".
        m_temporaryPath = m_path + QStringLiteral(".%1.tmp").arg(
                                       QRandomGenerator::global()->generate() & 0xFFFFFF, 6, 16,
                                       QLatin1Char('0'));
        m_handle = m_fileSystem.CreateNew(m_temporaryPath, permissionsFrom, &reason, &denied);
        // The loop retries only when the name turned out to be taken; any other failure ends it,
        // keeping its reason and denial flag.
        if (m_handle != DurableFileSystem::kNoHandle || !QFileInfo::exists(m_temporaryPath))
            break;
    }
    if (m_handle == DurableFileSystem::kNoHandle) {
        m_temporaryPath.clear();
        // In-place mode needs a denial and an existing, writable target file; another failure (a
        // full disk, say) is reported as it is.
        if (denied && target.isFile() && target.isWritable()) {
            m_inPlace = true;
            m_heldBack.clear();
            return QIODevice::open(mode | Unbuffered);
        }
        setErrorString(reason);
        return false;
    }
    m_inPlace = false;
    return QIODevice::open(mode | Unbuffered);
}

qint64 DurableSaveFile::readData(char *data, qint64 maxSize) {
    Q_UNUSED(data);
    Q_UNUSED(maxSize);
    return -1;
}

qint64 DurableSaveFile::writeData(const char *data, qint64 size) {
    // In place, the target is not touched before commit(); the bytes only collect in memory.
    if (m_inPlace && !m_failed) {
        m_heldBack.append(data, size);
        return size;
    }
    if (m_failed || m_handle == DurableFileSystem::kNoHandle)
        return -1;
    QString reason;
    if (!m_fileSystem.Write(m_handle, data, size, &reason)) {
        Fail(reason);
        return -1;
    }
    return size;
}

void DurableSaveFile::Fail(const QString &reason) {
    m_failed = true;
    setErrorString(reason);
}

void DurableSaveFile::Discard() {
    if (m_handle != DurableFileSystem::kNoHandle) {
        QString ignored;
        m_fileSystem.Close(m_handle, &ignored);
        m_handle = DurableFileSystem::kNoHandle;
    }
    if (!m_temporaryPath.isEmpty()) {
        m_fileSystem.Remove(m_temporaryPath);
        m_temporaryPath.clear();
    }
}

void DurableSaveFile::cancelWriting() {
    Discard();
    m_heldBack.clear();
    m_inPlace = false;
    if (isOpen())
        QIODevice::close();
}

bool DurableSaveFile::CommitInPlace() {
    QString reason;
    bool done = !m_failed;
    if (done) {
        m_handle = m_fileSystem.OpenExisting(m_path, &reason);
        done = m_handle != DurableFileSystem::kNoHandle;
    }
    // Each step runs only when every step before it succeeded, so reason holds the first failure.
    done = done && m_fileSystem.Write(m_handle, m_heldBack.constData(), m_heldBack.size(), &reason);
    done = done && m_fileSystem.Sync(m_handle, &reason);
    if (m_handle != DurableFileSystem::kNoHandle) {
        QString closeReason;
        // A failed close counts only when nothing failed earlier, so an earlier reason is not
        // overwritten.
        if (!m_fileSystem.Close(m_handle, &closeReason) && done) {
            reason = closeReason;
            done = false;
        }
        m_handle = DurableFileSystem::kNoHandle;
    }
    // The held-back bytes and the mode are dropped whatever the outcome, so the device cannot
    // commit twice.
    m_heldBack.clear();
    m_inPlace = false;
    QIODevice::close();
    if (!done && !m_failed)
        Fail(reason);
    return done;
}

bool DurableSaveFile::commit() {
    if (isOpen() && m_inPlace)
        return CommitInPlace();
    if (!isOpen() || m_handle == DurableFileSystem::kNoHandle)
        return false;
    QString reason;
    bool done = !m_failed;
    if (done && !m_fileSystem.Sync(m_handle, &reason)) {
        Fail(reason);
        done = false;
    }
    if (done) {
        const DurableFileSystem::Handle handle = m_handle;
        // The handle is cleared before Close, so that a later Discard() cannot close the same
        // handle again.
        m_handle = DurableFileSystem::kNoHandle;
        if (!m_fileSystem.Close(handle, &reason)) {
            Fail(reason);
            done = false;
        }
    }
    if (done && !m_fileSystem.Rename(m_temporaryPath, m_path, &reason)) {
        Fail(reason);
        done = false;
    }
    if (!done) {
        // This also removes the temporary file, leaving the target as it was.
        cancelWriting();
        return false;
    }
    // After the rename the temporary name is gone, so Discard() must not try to remove it.
    m_temporaryPath.clear();
    QIODevice::close();
    // The folder is flushed after close(); a failure here is reported although the target already
    // holds the new bytes.
    if (!m_fileSystem.SyncFolder(QFileInfo(m_path).absolutePath(), &reason)) {
        Fail(reason);
        return false;
    }
    return true;
}

bool WriteFileDurably(const QString &path, QByteArrayView bytes, QString *reason) {
    DurableSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), bytes.size()) != bytes.size() || !file.commit()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}
