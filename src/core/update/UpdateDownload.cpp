/*
 * Drives one installer download from an http(s) URL or a network path into a local folder. The
 * constructor classifies the source and derives the file name once. ChooseTarget joins the first
 * existing folder with that name, and Transfer writes into that target through the HTTP client or
 * a block copy. Cancel sets a flag and aborts the client, and the running Transfer checks both
 * through its callbacks; RemoveTarget deletes what was written. ChooseTarget must succeed before
 * Transfer, which fails on an empty target.
 */
#include "UpdateDownload.h"

#include "BlockCopy.h"
#include "platform/NetworkPath.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

QString Tr(const char *text) {
    return QCoreApplication::translate("UpdateDownload", text);
}

} // namespace

UpdateDownload::UpdateDownload(const QString &source, const UpdateNetworkSettings &settings)
    : m_source(source), m_kind(ClassifySource(source)), m_fileName(DownloadFileName(source)),
      m_client(settings) {}

// Empty entries, missing paths and paths that are files are skipped, so {"", "C:/Missing",
// "D:/Down"} gives "D:/Down" plus a separator when only that folder exists.
QString UpdateDownload::TargetFolder(const QStringList &candidates) {
    for (const QString &folder : candidates) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return WithTrailingSeparator(folder);
    }
    return {};
}

bool UpdateDownload::ChooseTarget(const QStringList &folderCandidates) {
    const QString folder = TargetFolder(folderCandidates);
    // An unusable file name, which DownloadFileName returns as empty, leaves the target empty even
    // when a folder exists, so nothing is written.
    m_targetFile = folder.isEmpty() || m_fileName.isEmpty() ? QString() : folder + m_fileName;
    return !m_targetFile.isEmpty();
}

bool UpdateDownload::OpenTarget(QString *message) {
    m_target.close();
    m_target.setFileName(m_targetFile);
    // Truncate starts the file anew, so a second attempt never appends to an earlier partial
    // download.
    if (!m_targetFile.isEmpty() && m_target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    if (message)
        *message = Tr("The file \"%1\" could not be created: %2")
                       .arg(m_targetFile, m_target.errorString());
    return false;
}

qint64 UpdateDownload::QueryFileSize() {
    const HttpResult answer = m_client.Head(QUrl(m_source));
    if (!answer.Ok())
        return 0;
    // A missing Content-Length arrives as -1 and becomes kUnknownSize, while a failed HEAD gives
    // 0, so callers can tell the two apart.
    return answer.contentLength < 0 ? kUnknownSize : answer.contentLength;
}

qint64 UpdateDownload::NetworkFileSize() const {
    const QFileInfo file(NetworkPathLocalFile(m_source));
    return file.isFile() ? file.size() : 0;
}

// The path depends on the source kind. A URL is fetched through m_client.Get, opening the target
// first unless OpenTarget already did. A network path is copied in blocks. An invalid source
// returns a default Outcome: not good and with no message.
UpdateDownload::Outcome UpdateDownload::Transfer(const Progress &progress,
                                                 const std::function<void()> &processEvents) {
    Outcome outcome;
    m_cancelled = false;
    if (m_kind == UpdateSourceKind::Url) {
        if (!m_target.isOpen() && !OpenTarget(&outcome.failure))
            return outcome;
        const HttpResult answer =
            m_client.Get(QUrl(m_source), m_target, -1, [&](qint64 received, qint64) {
                if (progress)
                    progress(received);
            });
        m_target.close();
        // Abort does nothing when no reply is running, so m_cancelled also records a Cancel that
        // the client never saw.
        outcome.cancelled = answer.outcome == HttpResult::Outcome::Cancelled || m_cancelled;
        // An HTTP status error goes to httpError and any other failure to failure; a cancel fills
        // neither.
        if (answer.outcome == HttpResult::Outcome::HttpError)
            outcome.httpError = answer.FailureText();
        else if (!answer.Ok() && !outcome.cancelled)
            outcome.failure = answer.FailureText();
        outcome.good = answer.Ok() && !outcome.cancelled;
        return outcome;
    }
    if (m_kind != UpdateSourceKind::NetworkPath)
        return outcome;
    m_target.close();
    m_target.setFileName(m_targetFile);
    if (m_targetFile.isEmpty() || !m_target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        outcome.failure = Tr("The file \"%1\" could not be created: %2")
                              .arg(m_targetFile, m_target.errorString());
        return outcome;
    }
    const BlockCopyResult copy =
        CopyInBlocks(NetworkPathLocalFile(m_source), m_target, -1, [&](qint64 copied) {
            if (processEvents)
                processEvents();
            // Returning false stops CopyInBlocks. The flag is checked after processEvents because
            // a Cancel click is only handled inside it.
            if (m_cancelled)
                return false;
            if (progress)
                progress(copied);
            return true;
        });
    m_target.close();
    outcome.cancelled = copy.cancelled || m_cancelled;
    outcome.good = copy.ok && !outcome.cancelled;
    // A cancelled copy leaves nothing half-written behind.
    if (outcome.cancelled)
        RemoveTarget();
    return outcome;
}

void UpdateDownload::Cancel() {
    m_cancelled = true;
    m_client.Abort();
}

void UpdateDownload::RemoveTarget() {
    m_target.close();
    if (!m_targetFile.isEmpty())
        QFile::remove(m_targetFile);
}
