#pragma once

#include <QString>

// The system's proxy configuration of the default connection: whether a proxy is used and the
// proxy-server text ("host:port", or "http=host:port;https=host:port ...").
struct SystemProxyOptions {
    bool ok = false;
    bool useProxy = false;
    QString proxyServer;
};

// Windows: the per-connection settings of the default connection. Elsewhere: the desktop's
// proxy setting where Qt can tell it, else the http_proxy environment variable.
SystemProxyOptions GetIEProxyOptions();

struct SystemProxy {
    bool useProxy = false;
    QString address;
    int port = 80;
};

// The proxy for a protocol ("http", "https", "ftp", "socks"; anything else counts as "http"),
// taken from a proxy-server text.
SystemProxy GetIEProxy(const QString &protocol, const SystemProxyOptions &options);
SystemProxy GetIEProxy(const QString &protocol);
