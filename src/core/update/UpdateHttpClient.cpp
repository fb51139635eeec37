/*
 * Performs blocking HTTP HEAD and GET requests on QNetworkAccessManager by running a local event
 * loop until the reply finishes. Run builds a request with fixed headers, TLS settings and a
 * redirect limit. It streams the body of a 2xx response into the caller's device as it arrives,
 * then maps the ending to an HttpResult. An idle timer, restarted on each sign of activity, aborts
 * a silent server. Abort reaches the running reply through m_reply, which only one request at a
 * time may hold.
 */
#include "UpdateHttpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace {

QString Tr(const char *text) {
    return QCoreApplication::translate("UpdateHttpClient", text);
}

// A blank proxy address means a direct connection. An unreadable or zero port falls back to 80, so
// both "abc" and "0" give 80.
QNetworkProxy ProxyOf(const UpdateNetworkSettings &settings) {
    if (settings.proxyAddress.trimmed().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    bool ok = false;
    const quint16 port = settings.proxyPort.trimmed().toUShort(&ok);
    return QNetworkProxy(QNetworkProxy::HttpProxy, settings.proxyAddress.trimmed(),
                         ok && port != 0 ? port : 80);
}

bool IsHttps(const QUrl &url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

QNetworkRequest MakeRequest(const QUrl &url, const UpdateNetworkSettings &settings) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    // The body is stored exactly as the server has it, so that its length and its checksum are
    // those of the published file.
    request.setRawHeader("Accept-Encoding", "identity");
    if (IsHttps(url)) {
        request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Mozilla/4.0"));
    } else {
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QByteArray("Mozilla/4.0 (compatible; Qt Network)"));
        request.setRawHeader("Pragma", "no-cache");
        request.setRawHeader("Cache-Control", "no-cache");
    }
    // NoLessSafeRedirectPolicy refuses redirects from HTTPS to HTTP, and Run reports that as an
    // insecure redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(settings.maximumRedirections);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // An empty list keeps the default configuration's authorities.
    if (!settings.trustedAuthorities.isEmpty())
        tls.setCaCertificates(settings.trustedAuthorities);
    request.setSslConfiguration(tls);
    return request;
}

} // namespace

QString HttpResult::FailureText() const {
    if (outcome == Outcome::HttpError)
        return QString::number(statusCode) + QLatin1Char(' ') + reasonPhrase;
    return reason;
}

UpdateHttpClient::UpdateHttpClient(const UpdateNetworkSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_manager(new QNetworkAccessManager(this)) {
    m_manager->setProxy(ProxyOf(settings));
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

UpdateHttpClient::~UpdateHttpClient() = default;

HttpResult UpdateHttpClient::Head(const QUrl &url) {
    return Run(Method::Head, url, nullptr, -1, {});
}

HttpResult UpdateHttpClient::Get(const QUrl &url, QIODevice &target, qint64 maximumBytes,
                                 const Progress &progress) {
    return Run(Method::Get, url, &target, maximumBytes, progress);
}

void UpdateHttpClient::Abort() {
    // m_cancelled is set before abort, so that Run reports Cancelled rather than the network error
    // the abort produces.
    if (!m_reply)
        return;
    m_cancelled = true;
    m_reply->abort();
}

HttpResult UpdateHttpClient::Run(Method method, const QUrl &url, QIODevice *target,
                                 qint64 maximumBytes, const Progress &progress) {
    HttpResult result;
    // Only one request runs at a time. m_reply stays set for the whole run, so a nested call from
    // the event loop, such as from a progress handler, gets this failure.
    if (m_reply) {
        result.reason = Tr("Another request is still running.");
        return result;
    }
    m_cancelled = false;
    bool timedOut = false;
    bool tooLarge = false;
    bool writeFailed = false;
    qint64 written = 0;

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(qMax(1, m_settings.timeoutMilliseconds));

    const QNetworkRequest request = MakeRequest(url, m_settings);
    std::unique_ptr<QNetworkReply> reply(method == Method::Head ? m_manager->head(request)
                                                                : m_manager->get(request));
    m_reply = reply.get();
    QNetworkReply *running = reply.get();

    auto status = [running] {
        return running->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    auto total = [running]() -> qint64 {
        const QVariant length = running->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() ? length.toLongLong() : -1;
    };
    // store drains everything buffered in the reply. It runs on each readyRead and once more after
    // the loop, to catch data still unread.
    auto store = [&] {
        if (!running->isOpen())
            return;
        const QByteArray data = running->readAll();
        // Only the body of a success is the file; an error page is read and dropped.
        const int code = status();
        // After tooLarge or writeFailed is set, later data is still read and dropped, so the
        // reply's buffer does not keep growing.
        if (!target || data.isEmpty() || code < 200 || code > 299 || tooLarge || writeFailed)
            return;
        // The limit is checked on the running total. With maximumBytes 100, 60 bytes written and
        // 50 arriving, 110 > 100, so none of that chunk is written and the reply is aborted.
        if (maximumBytes >= 0 && written + data.size() > maximumBytes) {
            tooLarge = true;
            running->abort();
            return;
        }
        if (target->write(data) != data.size()) {
            writeFailed = true;
            running->abort();
            return;
        }
        written += data.size();
        if (progress)
            progress(written, total());
    };

    connect(&idle, &QTimer::timeout, running, [&] {
        timedOut = true;
        running->abort();
    });
    // Headers, redirects and progress all count as activity, so the time-out measures silence, not
    // the length of the whole transfer.
    auto stillAlive = [&idle] { idle.start(); };
    connect(running, &QNetworkReply::metaDataChanged, running, stillAlive);
    connect(running, &QNetworkReply::redirected, running, stillAlive);
    connect(running, &QNetworkReply::downloadProgress, running, stillAlive);
    connect(running, &QNetworkReply::readyRead, running, [&] {
        idle.start();
        store();
    });
    connect(running, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    idle.start();
    // A reply that finished before the connections were made has already emitted finished, so exec
    // is skipped.
    if (!running->isFinished())
        loop.exec();
    idle.stop();
    store();
    m_reply = nullptr;

    result.statusCode = status();
    result.reasonPhrase = running->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    result.contentLength = total();
    result.received = written;
    const QNetworkReply::NetworkError error = running->error();
    // The order of checks decides which cause is reported. A local cancel, time-out, size limit or
    // write error wins over the network error that the abort itself produced.
    if (m_cancelled) {
        result.outcome = HttpResult::Outcome::Cancelled;
        result.reason = Tr("The transfer was cancelled.");
    } else if (timedOut) {
        result.reason = Tr("The server did not answer in time.");
    } else if (tooLarge) {
        result.reason = Tr("The server sent more data than expected.");
    } else if (writeFailed) {
        result.reason = Tr("The file could not be written: %1").arg(target->errorString());
    } else if (error == QNetworkReply::TooManyRedirectsError) {
        result.reason = Tr("The server redirected the request more than %1 times.")
                            .arg(m_settings.maximumRedirections);
    } else if (error == QNetworkReply::InsecureRedirectError) {
        result.reason =
            Tr("The server redirected a secure request to an address that is not secure.");
    } else if (result.statusCode >= 300 || (result.statusCode > 0 && result.statusCode < 200)) {
        result.outcome = HttpResult::Outcome::HttpError;
    } else if (error != QNetworkReply::NoError) {
        result.reason = running->errorString();
    } else if (method == Method::Get && result.contentLength >= 0 &&
               written != result.contentLength) {
        result.reason = Tr("The connection ended before the whole file had arrived.");
    } else {
        result.outcome = HttpResult::Outcome::Ok;
        // secure is read from the final URL after redirections, so it reflects where the body came
        // from.
        result.secure = IsHttps(running->url());
    }
    return result;
}
