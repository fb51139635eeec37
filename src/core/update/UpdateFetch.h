#pragma once

#include <QByteArray>
#include <QString>

class UpdateHttpClient;

// The outcome of fetching a source of the update check (the update list or the release notes).
struct FetchResult {
    enum class Outcome { Ok, HttpError, Failed, Invalid };
    Outcome outcome = Outcome::Failed;
    QByteArray content;
    // HttpError: "404 Not Found"; Failed: the reason, empty for a network path that could not
    // be read or was empty (reported by nothing, as a missing list on a share always was).
    QString failure;
    // Came over verified HTTPS or from a network path.
    bool secure = false;
};

// Fetches a source into a new file "AU..." in the temporary folder and returns its content; the
// temporary file is removed in every case. A URL is fetched with the client; a network path is
// copied in blocks, letting the user interface run between them, and succeeds when it gave more
// than 0 bytes. Content beyond maximumBytes fails the fetch.
FetchResult FetchSource(const QString &source, UpdateHttpClient &client, qint64 maximumBytes);
