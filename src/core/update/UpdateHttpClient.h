#pragma once

#include "UpdateNetworkSettings.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// How a request ended. An HTTP error is a response with a status outside 200-299: statusCode
// and reasonPhrase describe it. Failed is everything else that went wrong (no connection, a name
// that does not resolve, a time-out, a certificate that is not trusted, a redirection loop or
// one from HTTPS to HTTP, a body cut short, a local write error): reason says what.
struct HttpResult {
    enum class Outcome { Ok, HttpError, Failed, Cancelled };
    Outcome outcome = Outcome::Failed;
    int statusCode = 0;
    QString reasonPhrase;
    QString reason;
    // The response's Content-Length; -1 when the server gave none.
    qint64 contentLength = -1;
    qint64 received = 0;
    // The response came over HTTPS from a server whose certificate was verified.
    bool secure = false;

    bool Ok() const { return outcome == Outcome::Ok; }
    // "404 Not Found" for an HTTP error, else the reason.
    QString FailureText() const;
};

// The HTTP and HTTPS client of the update check and the download. Requests are synchronous for
// the caller and keep the event loop running while they wait, so that a dialog's timer, its
// progress and its Cancel button go on working. Redirections are followed (at most
// maximumRedirections, never from HTTPS to HTTP).
class UpdateHttpClient : public QObject {
public:
    // Called as the body arrives, with the bytes received so far and the expected total (-1 when
    // unknown).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    explicit UpdateHttpClient(const UpdateNetworkSettings &settings, QObject *parent = nullptr);
    ~UpdateHttpClient() override;

    const UpdateNetworkSettings &Settings() const { return m_settings; }

    HttpResult Head(const QUrl &url);
    // Writes the body to target (open for writing); a body larger than maximumBytes (when not
    // negative) fails the request.
    HttpResult Get(const QUrl &url, QIODevice &target, qint64 maximumBytes = -1,
                   const Progress &progress = {});

    // Ends the running request, which then returns Cancelled. Nothing happens when none runs.
    void Abort();

private:
    enum class Method { Head, Get };
    HttpResult Run(Method method, const QUrl &url, QIODevice *target, qint64 maximumBytes,
                   const Progress &progress);

    UpdateNetworkSettings m_settings;
    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    bool m_cancelled = false;
};
