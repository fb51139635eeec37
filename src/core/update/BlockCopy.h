#pragma once

#include <QString>

#include <functional>

class QIODevice;

inline constexpr qint64 kCopyBlockSize = 16384;

struct BlockCopyResult {
    bool ok = false;
    bool cancelled = false;
    qint64 copied = 0;
};

// Copies a file into target in blocks of kCopyBlockSize bytes. After each block afterBlock is
// called with the total copied so far; it lets the user interface run and returns false to
// stop the copy (cancelled). Fails when the source cannot be opened or read, the target cannot
// be written, or the source holds more than maximumBytes (when not negative).
BlockCopyResult CopyInBlocks(const QString &sourcePath, QIODevice &target, qint64 maximumBytes,
                             const std::function<bool(qint64 copied)> &afterBlock);
