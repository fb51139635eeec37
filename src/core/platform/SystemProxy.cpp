/*
 * Reads the system's proxy setting and picks the address and port for one protocol.
 * GetIEProxyOptions() reads the raw setting: on Windows the default connection's WinINet options,
 * and elsewhere Qt's system proxy, then the http_proxy variables. GetIEProxy() parses the proxy
 * server text into an address and a port.
 */
#include "SystemProxy.h"

#include <QNetworkProxyFactory>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#include <wininet.h>
#endif

SystemProxy GetIEProxy(const QString &protocol, const SystemProxyOptions &options) {
    SystemProxy proxy;
    if (!options.ok)
        return proxy;
    proxy.useProxy = options.useProxy;
    // A protocol other than http, https, ftp or socks is treated as http.
    QString wanted = protocol.toLower();
    if (wanted != QLatin1String("http") && wanted != QLatin1String("https") &&
        wanted != QLatin1String("ftp") && wanted != QLatin1String("socks"))
        wanted = QStringLiteral("http");
    QString text = options.proxyServer;
    const QString marker = wanted + QLatin1Char('=');
    // A per-protocol list is cut down to one entry. From "http=a:80;https=b:443", https gives
    // "b:443" and http gives "a:80", because the text ends at a space or else at ';'.
    const qsizetype at = text.indexOf(marker);
    if (at >= 0) {
        text = text.mid(at + marker.size());
        qsizetype end = text.indexOf(QLatin1Char(' '));
        if (end < 0)
            end = text.indexOf(QLatin1Char(';'));
        if (end >= 0)
            text = text.left(end);
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // A text without a colon leaves the address empty and the port 0.
    if (colon >= 0) {
        proxy.address = text.left(colon);
        bool ok = false;
        const int port = text.mid(colon + 1).toInt(&ok);
        // A port that is not a number becomes 0.
        proxy.port = ok ? port : 0;
    }
    return proxy;
}

SystemProxy GetIEProxy(const QString &protocol) {
    return GetIEProxy(protocol, GetIEProxyOptions());
}

#ifdef Q_OS_WIN

SystemProxyOptions GetIEProxyOptions() {
    SystemProxyOptions result;
    INTERNET_PER_CONN_OPTIONW options[2] = {};
    options[0].dwOption = INTERNET_PER_CONN_FLAGS;
    options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
    INTERNET_PER_CONN_OPTION_LISTW list = {};
    list.dwSize = sizeof(list);
    // The default connection is queried because no connection name is given.
    list.pszConnection = nullptr; // the default connection
    list.dwOptionCount = 2;
    list.pOptions = options;
    DWORD size = sizeof(list);
    if (!InternetQueryOptionW(nullptr, INTERNET_OPTION_PER_CONNECTION_OPTION, &list, &size))
        return result;
    result.ok = true;
    // PROXY_TYPE_PROXY is one bit among the connection flags, so a direct-plus-proxy setting still
    // counts as using a proxy.
    result.useProxy = (options[0].Value.dwValue & PROXY_TYPE_PROXY) != 0;
    if (options[1].Value.pszValue) {
        result.proxyServer = QString::fromWCharArray(options[1].Value.pszValue);
        // WinINet allocates the returned string, so it is freed with GlobalFree once it has been
        // copied.
        GlobalFree(options[1].Value.pszValue);
    }
    return result;
}

#else

SystemProxyOptions GetIEProxyOptions() {
    SystemProxyOptions result;
    // Outside Windows the lookup cannot fail; an empty result only means no proxy.
    result.ok = true;
    // What the desktop tells Qt (environment or, where Qt was built with it, libproxy).
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(
        QNetworkProxyQuery(QUrl(QStringLiteral("http://localhost.invalid/"))));
    for (const QNetworkProxy &proxy : proxies) {
        // Only an HTTP proxy with a host name is taken; other kinds are passed over.
        if (proxy.type() == QNetworkProxy::HttpProxy && !proxy.hostName().isEmpty()) {
            result.useProxy = true;
            result.proxyServer =
                proxy.hostName() + QLatin1Char(':') + QString::number(proxy.port());
            return result;
        }
    }
    // The lower-case variable is checked first, then the upper-case one.
    for (const char *name : {"http_proxy", "HTTP_PROXY"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        QUrl url = QUrl::fromUserInput(QString::fromLocal8Bit(value));
        if (url.host().isEmpty())
            continue;
        result.useProxy = true;
        // A URL without a port, such as "proxy.lan", gets port 80.
        result.proxyServer = url.host() + QLatin1Char(':') + QString::number(url.port(80));
        return result;
    }
    return result;
}

#endif
