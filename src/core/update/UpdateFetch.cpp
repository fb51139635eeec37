/*
 * Fetches an update list or release notes into memory through a temporary file. FetchSource
 * classifies the source, then either downloads a URL with the HTTP client or block-copies a
 * network path into the file. ReadBack then flushes, rewinds and reads the file into the result.
 */
#include "UpdateFetch.h"

#include "BlockCopy.h"
#include "UpdateHttpClient.h"
#include "UpdateSource.h"
#include "platform/NetworkPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QUrl>

namespace {

QString Tr(const char *text) {
    return QCoreApplication::translate("UpdateFetch", text);
}

bool ReadBack(QTemporaryFile &file, FetchResult &result) {
    // After writing, data may still sit in the file's buffer and the position is at the end, so
    // without flush and seek(0) readAll would return nothing.
    if (!file.flush() || !file.seek(0)) {
        result.failure = file.errorString();
        return false;
    }
    result.content = file.readAll();
    return true;
}

} // namespace

FetchResult FetchSource(const QString &source, UpdateHttpClient &client, qint64 maximumBytes) {
    FetchResult result;
    const UpdateSourceKind kind = ClassifySource(source);
    if (kind == UpdateSourceKind::Invalid) {
        result.outcome = FetchResult::Outcome::Invalid;
        return result;
    }
    // Removed when it goes out of scope, whatever happened.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("AUXXXXXX")));
    if (!file.open()) {
        result.failure = Tr("No temporary file could be made: %1").arg(file.errorString());
        return result;
    }
    if (kind == UpdateSourceKind::Url) {
        const HttpResult answer = client.Get(QUrl(source), file, maximumBytes);
        if (answer.outcome == HttpResult::Outcome::HttpError) {
            result.outcome = FetchResult::Outcome::HttpError;
            result.failure = answer.FailureText();
            return result;
        }
        if (!answer.Ok()) {
            result.failure = answer.FailureText();
            return result;
        }
        result.secure = answer.secure;
    } else {
        const BlockCopyResult copy =
            CopyInBlocks(NetworkPathLocalFile(source), file, maximumBytes, [](qint64) {
                QCoreApplication::processEvents();
                return true;
            });
        // A failed or empty copy leaves the outcome Failed with no failure text.
        if (!copy.ok || copy.copied <= 0)
            return result;
        // Content from a network path counts as secure, the same as content over verified HTTPS.
        result.secure = true;
    }
    if (ReadBack(file, result))
        result.outcome = FetchResult::Outcome::Ok;
    return result;
}
