#pragma once

#include "UpdateHttpClient.h"
#include "UpdateNetworkSettings.h"
#include "UpdateSource.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

// The download of a new version's installer from a URL or a network path into the download
// folder, without the dialog that shows it: the target, the size query, the transfer with its
// progress, cancelling, and removing what a failed download left.
class UpdateDownload {
public:
    // Size assumed when the server does not announce one.
    static constexpr qint64 kUnknownSize = 4194304;

    struct Outcome {
        bool good = false;
        bool cancelled = false;
        // An HTTP error: "404 Not Found".
        QString httpError;
        // Any other failure, with its reason.
        QString failure;
    };

    // Called with the bytes received so far.
    using Progress = std::function<void(qint64 received)>;

    UpdateDownload(const QString &source, const UpdateNetworkSettings &settings);

    // The first of the folders that exists (each ending with a separator); empty when none does.
    static QString TargetFolder(const QStringList &candidates);

    QString Source() const { return m_source; }
    UpdateSourceKind Kind() const { return m_kind; }
    // The name of the file to download; empty when the source names none that can be saved.
    QString FileName() const { return m_fileName; }
    // The download folder + the file name; empty until ChooseTarget found both.
    QString TargetFile() const { return m_targetFile; }
    bool ChooseTarget(const QStringList &folderCandidates);

    // URL sources: creates the target file anew; false with a message naming it when it cannot.
    bool OpenTarget(QString *message);
    // URL sources: the Content-Length of a HEAD request, kUnknownSize when the server gives
    // none, 0 when the request fails.
    qint64 QueryFileSize();
    // Network paths: the file's size, 0 when it cannot be read.
    qint64 NetworkFileSize() const;

    // Fetches the file into the target. processEvents runs after each block of a network copy
    // (a URL transfer keeps the event loop running by itself).
    Outcome Transfer(const Progress &progress, const std::function<void()> &processEvents);
    // Ends a running transfer, which then returns as cancelled.
    void Cancel();
    // Closes and deletes the target file.
    void RemoveTarget();

private:
    QString m_source;
    UpdateSourceKind m_kind;
    QString m_fileName;
    QString m_targetFile;
    UpdateHttpClient m_client;
    QFile m_target;
    bool m_cancelled = false;
};
