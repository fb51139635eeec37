/*
 * Implements the durable-write calls with Win32 on Windows and POSIX elsewhere; every failure
 * fills *reason through qt_error_string from GetLastError or errno, read right after the failing
 * call. Current hands out either a test's installed object or a function-local instance of the
 * base class. Handles are the HANDLE or file descriptor stored in a qintptr, with kNoHandle
 * returned whenever opening fails. The installed object is not owned here and must outlive every
 * use of it.
 */
#include "DurableFileSystem.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Atomic so that Install and Current may run on different threads; nullptr means the system's
// calls.
std::atomic<DurableFileSystem *> installed{nullptr};

#ifdef Q_OS_WIN
QString LastError() {
    return qt_error_string(int(GetLastError()));
}
#else
QString LastError() {
    return qt_error_string(errno);
}
#endif

} // namespace

DurableFileSystem &DurableFileSystem::Current() {
    static DurableFileSystem system;
    // Loaded on every call, so Install takes effect at the next Current; a reference obtained
    // earlier still names the old object.
    DurableFileSystem *fileSystem = installed.load();
    return fileSystem ? *fileSystem : system;
}

void DurableFileSystem::Install(DurableFileSystem *fileSystem) {
    installed.store(fileSystem);
}

#ifdef Q_OS_WIN

DurableFileSystem::Handle DurableFileSystem::CreateNew(const QString &path,
                                                       const QString &permissionsFrom,
                                                       QString *reason, bool *denied) {
    Q_UNUSED(permissionsFrom); // a new file inherits the folder's access rights
    // CREATE_NEW fails when the path already exists, so an existing file is never overwritten;
    // share mode 0 keeps other openers out while the handle is held.
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_WRITE, 0, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *denied = GetLastError() == ERROR_ACCESS_DENIED;
        *reason = LastError();
        return kNoHandle;
    }
    return Handle(handle);
}

DurableFileSystem::Handle DurableFileSystem::OpenExisting(const QString &path, QString *reason) {
    // TRUNCATE_EXISTING fails when the file is missing and otherwise cuts it to zero length, which
    // needs GENERIC_WRITE.
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_WRITE, 0, nullptr,
                    TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *reason = LastError();
        return kNoHandle;
    }
    return Handle(handle);
}

bool DurableFileSystem::Write(Handle handle, const char *data, qint64 size, QString *reason) {
    while (size > 0) {
        // WriteFile takes a DWORD count, so at most 1 GiB goes per call; the loop advances by what
        // was actually written, so a short write continues where it stopped.
        const DWORD piece = DWORD(std::min<qint64>(size, 1 << 30));
        DWORD written = 0;
        // A write of zero bytes counts as failure so the loop cannot spin.
        if (!WriteFile(HANDLE(handle), data, piece, &written, nullptr) || written == 0) {
            *reason = LastError();
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool DurableFileSystem::Sync(Handle handle, QString *reason) {
    if (FlushFileBuffers(HANDLE(handle)))
        return true;
    *reason = LastError();
    return false;
}

bool DurableFileSystem::Close(Handle handle, QString *reason) {
    if (CloseHandle(HANDLE(handle)))
        return true;
    *reason = LastError();
    return false;
}

bool DurableFileSystem::Rename(const QString &from, const QString &to, QString *reason) {
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move is on disk, which is why
    // SyncFolder has nothing left to do.
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()),
                    reinterpret_cast<const wchar_t *>(to.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *reason = LastError();
    return false;
}

bool DurableFileSystem::SyncFolder(const QString &folder, QString *reason) {
    // MOVEFILE_WRITE_THROUGH has already waited for the rename to reach the disk.
    Q_UNUSED(folder);
    Q_UNUSED(reason);
    return true;
}

void DurableFileSystem::Remove(const QString &path) {
    DeleteFileW(reinterpret_cast<const wchar_t *>(path.utf16()));
}

#else

DurableFileSystem::Handle DurableFileSystem::CreateNew(const QString &path,
                                                       const QString &permissionsFrom,
                                                       QString *reason, bool *denied) {
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // O_EXCL with O_CREAT fails with EEXIST when the path exists; 0666 is narrowed by the
        // umask, and the call is retried when a signal interrupts it.
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    // A read-only file system (EROFS) also counts as denied, as do EACCES and EPERM.
    if (fd < 0) {
        *denied = errno == EACCES || errno == EPERM || errno == EROFS;
        *reason = LastError();
        return kNoHandle;
    }
    // The replaced file's permissions stay; failing to copy them is no reason to fail the save.
    struct stat status {};
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits; a failing stat or fchmod is ignored.
    if (!permissionsFrom.isEmpty() &&
        ::stat(QFile::encodeName(permissionsFrom).constData(), &status) == 0)
        ::fchmod(fd, status.st_mode & 07777);
    return Handle(fd);
}

DurableFileSystem::Handle DurableFileSystem::OpenExisting(const QString &path, QString *reason) {
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // Without O_CREAT a missing file fails instead of being made.
        fd = ::open(name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *reason = LastError();
        return kNoHandle;
    }
    return Handle(fd);
}

bool DurableFileSystem::Write(Handle handle, const char *data, qint64 size, QString *reason) {
    while (size > 0) {
        const ssize_t written = ::write(int(handle), data, size_t(std::min<qint64>(size, 1 << 30)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *reason = LastError();
            return false;
        }
        // Zero bytes written for a nonzero count is reported as a full disk, so the loop cannot
        // spin.
        if (written == 0) {
            *reason = qt_error_string(ENOSPC);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool DurableFileSystem::Sync(Handle handle, QString *reason) {
#if defined(Q_OS_MACOS)
    // On macOS fsync does not flush the drive's own cache; F_FULLFSYNC asks for that.
    const int result = ::fcntl(int(handle), F_FULLFSYNC);
#elif defined(_POSIX_SYNCHRONIZED_IO) && _POSIX_SYNCHRONIZED_IO > 0
    const int result = ::fdatasync(int(handle));
#else
    const int result = ::fsync(int(handle));
#endif
    if (result == 0)
        return true;
    *reason = LastError();
    return false;
}

bool DurableFileSystem::Close(Handle handle, QString *reason) {
    // Not retried on EINTR: the descriptor is gone either way.
    if (::close(int(handle)) == 0)
        return true;
    *reason = LastError();
    return false;
}

bool DurableFileSystem::Rename(const QString &from, const QString &to, QString *reason) {
    // rename replaces an existing `to` atomically, but only within one file system.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *reason = LastError();
    return false;
}

bool DurableFileSystem::SyncFolder(const QString &folder, QString *reason) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *reason = LastError();
        return false;
    }
    // The reason is taken before close, which could change errno.
    const bool synced = ::fsync(fd) == 0;
    if (!synced)
        *reason = LastError();
    ::close(fd);
    return synced;
}

void DurableFileSystem::Remove(const QString &path) {
    ::unlink(QFile::encodeName(path).constData());
}

#endif
