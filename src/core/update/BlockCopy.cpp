/*
 * Streams a regular file into any QIODevice in blocks, checking a size limit before each write and
 * letting a callback cancel between blocks.
 */
#include "BlockCopy.h"

#include <QFile>
#include <QFileInfo>

BlockCopyResult CopyInBlocks(const QString &sourcePath, QIODevice &target, qint64 maximumBytes,
                             const std::function<bool(qint64 copied)> &afterBlock) {
    BlockCopyResult result;
    QFile source(sourcePath);
    // Only a regular file is read: a folder or a pipe of that name would never end.
    if (sourcePath.isEmpty() || !QFileInfo(sourcePath).isFile() ||
        !source.open(QIODevice::ReadOnly))
        return result;
    for (;;) {
        const QByteArray block = source.read(kCopyBlockSize);
        if (block.isEmpty()) {
            result.ok = source.error() == QFileDevice::NoError;
            return result;
        }
        // Checked before writing. With a limit of 20000, the first block of 16384 is written; a
        // second full block would reach 32768, so the copy fails with copied 16384.
        if (maximumBytes >= 0 && result.copied + block.size() > maximumBytes)
            return result;
        if (target.write(block) != block.size())
            return result;
        result.copied += block.size();
        if (afterBlock && !afterBlock(result.copied)) {
            result.cancelled = true;
            return result;
        }
    }
}
