#pragma once

#include <QString>
#include <QtGlobal>

// The few file-system calls a durable write needs, behind one interface so that tests can make
// any of them fail (a full disk part way, a failing flush, a rename or folder sync refused) and
// check what the program then leaves on disk.
//
// Every call returns false (or -1) on failure with the system's reason in *reason.
class DurableFileSystem {
public:
    using Handle = qintptr;
    static constexpr Handle kNoHandle = -1;

    virtual ~DurableFileSystem() = default;

    // Creates a new file that did not exist, for writing, with the permissions of the file it
    // will replace (when there is one) or the usual ones for a new file. *denied tells a folder
    // where the user may not make files from every other failure.
    virtual Handle CreateNew(const QString &path, const QString &permissionsFrom, QString *reason,
                             bool *denied);
    // Opens an existing file for writing over its content, which is cut to nothing.
    virtual Handle OpenExisting(const QString &path, QString *reason);
    // Writes all the bytes, or fails: returns false with the reason of the first failed call.
    virtual bool Write(Handle handle, const char *data, qint64 size, QString *reason);
    // Puts the file's content on the disk (fdatasync; FlushFileBuffers on Windows).
    virtual bool Sync(Handle handle, QString *reason);
    virtual bool Close(Handle handle, QString *reason);
    // Replaces `to` by `from` in one step: a reader sees either the old or the new file.
    virtual bool Rename(const QString &from, const QString &to, QString *reason);
    // Puts the folder's entries (a rename) on the disk; nothing to do where the system does it
    // with the rename.
    virtual bool SyncFolder(const QString &folder, QString *reason);
    virtual void Remove(const QString &path);

    // The calls in force: the system's, unless a test installed others.
    static DurableFileSystem &Current();
    // For tests: installs calls that fail on purpose; nullptr restores the system's.
    static void Install(DurableFileSystem *fileSystem);
};
