#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

// How the update requests reach the server. TLS always verifies the server's certificate and
// host name, with TLS 1.2 as the lowest version; what is set here is only whom to trust.
struct UpdateNetworkSettings {
    // An HTTP proxy for both schemes; empty: no proxy.
    QString proxyAddress;
    QString proxyPort = QStringLiteral("80");
    // A request fails when the server sends nothing for this long.
    int timeoutMilliseconds = 30000;
    int maximumRedirections = 5;
    // The certificate authorities trusted instead of the system's trust store; empty: the
    // system's. Tests trust their own authority this way.
    QList<QSslCertificate> trustedAuthorities;
};
