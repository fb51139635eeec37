#pragma once

#include "DurableFileSystem.h"

#include <QIODevice>
#include <QString>

// Replaces a file so that neither a failure nor a crash nor a power cut can leave it half
// written: the bytes go to a new temporary file in the same folder, which is flushed to the
// disk and checked, then renamed over the target in one step, and the folder is flushed too so
// that the rename itself is kept. Every failure carries the system's reason ("No space left on
// device") in errorString(); until the rename the target stays exactly as it was.
//
// A file the user may write in a folder where no new file can be made (a shared folder) cannot be
// replaced that way; it is written over in place instead, with everything held back until
// commit() so that the time the file is incomplete is as short as it can be.
//
// Used like QSaveFile: open(WriteOnly), write, then commit() or cancelWriting(). A device that
// is destroyed without commit() removes its temporary file.
class DurableSaveFile : public QIODevice {
    Q_OBJECT
public:
    explicit DurableSaveFile(const QString &path, QObject *parent = nullptr);
    ~DurableSaveFile() override;

    QString fileName() const { return m_path; }
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // False when anything failed, the writes before included. A failure before the rename
    // leaves the target untouched; a failed folder flush comes after it, when the target
    // already holds the new content but the disk may not keep the rename.
    bool commit();
    void cancelWriting();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void Fail(const QString &reason);
    bool CommitInPlace();
    void Discard();

    QString m_path;
    QString m_temporaryPath;
    DurableFileSystem &m_fileSystem;
    DurableFileSystem::Handle m_handle = DurableFileSystem::kNoHandle;
    bool m_failed = false;
    bool m_inPlace = false;
    QByteArray m_heldBack; // what an in-place write puts into the file at commit()
};

// Writes the bytes to the path durably (see DurableSaveFile); on failure *reason holds the
// system's reason and the file is as it was.
bool WriteFileDurably(const QString &path, QByteArrayView bytes, QString *reason);
