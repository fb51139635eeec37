/*
 * Serves canned HTTP/1.1 answers on the loopback address so tests can watch the requests a client
 * makes. The constructor picks a plain or TLS listener on a free port and connects Accept. Each
 * accepted socket's input is buffered until the blank line that ends the headers. Read then
 * records the request line in requests, picks a LocalResponse from m_routes (or a 404), and Answer
 * writes it in that response's mode. Routes must be set before the client connects, and requests
 * is read afterwards.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the update tests, plain or over TLS with the test
// authority's certificates in tests/fixtures/update. It answers each request from a table of
// routes and records what it was asked, so that tests see the requests the program made.

#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <memory>

// A single canned answer. The static helpers fill status, reason and body, and mode decides how
// much of the body is sent.
struct LocalResponse {
    enum class Mode {
        Normal,   // the whole answer, then the connection closes
        Truncate, // announces the whole body, sends the first sendBytes bytes and closes
        Stall,    // sends the headers and the first sendBytes bytes, then waits forever
        Silent    // reads the request and never answers
    };
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // When false, no Content-Length header is sent, so the client can find the end of the body
    // only when the connection closes.
    bool contentLength = true;
    Mode mode = Mode::Normal;
    // Used only by Truncate and Stall. For a 100-byte body with sendBytes 40, the header still
    // announces 100 bytes but only 40 follow.
    qint64 sendBytes = 0;

    static LocalResponse Ok(const QByteArray &body) {
        LocalResponse response;
        response.body = body;
        return response;
    }
    static LocalResponse Status(int status, const QByteArray &reason) {
        LocalResponse response;
        response.status = status;
        response.reason = reason;
        // Error answers get a short HTML body instead of an empty one.
        response.body = "<html>" + reason + "</html>";
        return response;
    }
    static LocalResponse Redirect(const QString &location) {
        // A 302 that carries its target in the Location header.
        LocalResponse response = Status(302, "Found");
        response.headers.append({"Location", location.toUtf8()});
        return response;
    }
};

inline QString UpdateFixture(const QString &name) {
    // QFINDTESTDATA finds the fixture relative to the test's source or build directory.
    return QFINDTESTDATA(QStringLiteral("fixtures/update/") + name);
}

inline QSslCertificate LoadCertificate(const QString &name) {
    QFile file(UpdateFixture(name));
    if (!file.open(QIODevice::ReadOnly))
        return QSslCertificate();
    return QSslCertificate(&file, QSsl::Pem);
}

// The authority that signed the servers' certificates; tests trust it for themselves.
inline QSslCertificate TestAuthority() {
    return LoadCertificate(QStringLiteral("test-authority.pem"));
}

class LocalHttpServer : public QObject {
public:
    enum class Certificate { None, Localhost, OtherHost, Untrusted };

    explicit LocalHttpServer(Certificate certificate = Certificate::None) {
        if (certificate == Certificate::None) {
            m_server = std::make_unique<QTcpServer>();
        } else {
            // Each TLS choice loads "<name>.pem" as the certificate and "<name>-key.pem" as an EC
            // private key in PEM.
            const QString name = certificate == Certificate::Localhost ? QStringLiteral("localhost")
                                 : certificate == Certificate::OtherHost
                                     ? QStringLiteral("other-host")
                                     : QStringLiteral("untrusted");
            QFile keyFile(UpdateFixture(name + QStringLiteral("-key.pem")));
            keyFile.open(QIODevice::ReadOnly);
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setLocalCertificate(LoadCertificate(name + QStringLiteral(".pem")));
            tls.setPrivateKey(QSslKey(&keyFile, QSsl::Ec, QSsl::Pem));
            tls.setPeerVerifyMode(QSslSocket::VerifyNone); // the clients have no certificate
            auto server = std::make_unique<QSslServer>();
            server->setSslConfiguration(tls);
            m_server = std::move(server);
        }
        m_tls = certificate != Certificate::None;
        // On the TLS listener a connection becomes pending only after its handshake.
        connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this,
                &LocalHttpServer::Accept);
        // Port 0 lets the system pick a free port, which Port and Url then report.
        m_server->listen(QHostAddress::LocalHost, 0);
    }

    bool Listening() const { return m_server->isListening(); }
    quint16 Port() const { return m_server->serverPort(); }
    QString Url(const QString &path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(Port())
            .arg(path);
    }

    // A route for every method, or for one ("HEAD /file").
    void Route(const QString &path, const LocalResponse &response) {
        // A key is either "METHOD path" or a bare path. Read tries the method-specific key first,
        // and a second Route with the same key replaces the first.
        m_routes.insert(path, response);
    }

    // "GET /path" (or the full address a proxy is asked for), in the order they came.
    QStringList requests;

private:
    // Takes every pending connection. The server becomes each socket's parent, and on disconnect
    // the socket's buffer is dropped and the socket is deleted later.
    void Accept() {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    }

    void Read(QTcpSocket *socket) {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // Nothing is answered until the blank line that ends the headers has arrived. A request
        // body is never read.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        // The buffer is cleared once the request line is taken, so any bytes after the headers are
        // dropped.
        buffer.clear();
        const QString method = QString::fromLatin1(requestLine.value(0));
        const QString target = QString::fromLatin1(requestLine.value(1));
        requests.append(method + QLatin1Char(' ') + target);
        // A request to a proxy carries the full address, so only its path is matched against the
        // routes.
        const QString path = target.startsWith(QLatin1String("http"))
                                 ? QUrl(target).path(QUrl::FullyEncoded)
                                 : target;
        LocalResponse response = LocalResponse::Status(404, "Not Found");
        if (m_routes.contains(method + QLatin1Char(' ') + path))
            response = m_routes.value(method + QLatin1Char(' ') + path);
        else if (m_routes.contains(path))
            response = m_routes.value(path);
        Answer(socket, response, method == QLatin1String("HEAD"));
    }

    static void Answer(QTcpSocket *socket, const LocalResponse &response, bool head) {
        if (response.mode == LocalResponse::Mode::Silent)
            return;
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                            response.reason + "\r\nConnection: close\r\n";
        for (const auto &header : response.headers)
            answer += header.first + ": " + header.second + "\r\n";
        if (response.contentLength)
            answer += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        answer += "\r\n";
        // A HEAD answer keeps the Content-Length of the full body but sends no body.
        if (!head) {
            const bool partial = response.mode == LocalResponse::Mode::Truncate ||
                                 response.mode == LocalResponse::Mode::Stall;
            answer += partial ? response.body.left(response.sendBytes) : response.body;
        }
        socket->write(answer);
        // Stall leaves the socket open, so the client waits until its own timeout.
        if (response.mode != LocalResponse::Mode::Stall)
            socket->disconnectFromHost();
    }

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QHash<QString, LocalResponse> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
