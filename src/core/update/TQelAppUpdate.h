#pragma once

#include "AppUpdateTypes.h"
#include "UpdateNetworkSettings.h"

#include <QString>
#include <QStringList>

class AppUpdateUi;

// Asks the update server (or a network share) whether a newer version of the application
// exists: fetches the update list, reads the application's entry and its release notes,
// compares the versions and shows the "New Version Available" dialog for a newer one.
//
// Nothing downloaded is trusted without reason: a list that did not come over verified HTTPS or
// from a network path is shown, but its download stays disabled; with a HashType the installer
// must match the list's checksum before it is opened.
class TQelAppUpdate {
public:
    TQelAppUpdate();

    TQelAppUpdateFileSizeUnit FileSizeUnit() const { return m_fileSizeUnit; }
    void SetFileSizeUnit(TQelAppUpdateFileSizeUnit unit) { m_fileSizeUnit = unit; }
    THashType HashType() const { return m_hashType; }
    void SetHashType(THashType type) { m_hashType = type; }
    QString ProxyAddress() const { return m_network.proxyAddress; }
    void SetProxyAddress(const QString &address) { m_network.proxyAddress = address; }
    QString ProxyPort() const { return m_network.proxyPort; }
    void SetProxyPort(const QString &port) { m_network.proxyPort = port; }
    QString UpdateFileURL() const { return m_updateFileURL; }
    void SetUpdateFileURL(const QString &url) { m_updateFileURL = url; }
    QString UpdatePageURL() const { return m_updatePageURL; }
    void SetUpdatePageURL(const QString &url) { m_updatePageURL = url; }
    QString Version() const { return m_version; }
    void SetVersion(const QString &version) { m_version = version; }

    // The time-out, redirections and trusted authorities of the requests (tests shorten the
    // time-out and trust their own authority); the proxy is the two properties above.
    const UpdateNetworkSettings &Network() const { return m_network; }
    void SetNetwork(const UpdateNetworkSettings &network) { m_network = network; }
    // Where the installer may be saved, in order; empty (the default): the platform's folders.
    QStringList DownloadFolders() const { return m_downloadFolders; }
    void SetDownloadFolders(const QStringList &folders) { m_downloadFolders = folders; }

    // The name under which the application looks itself up in update lists, shared by all
    // instances: the running executable's file name up to its first ".".
    static QString ApplicationName();
    // The same for a given executable and arguments: when the executable is the system's
    // "rundll32.exe", the name comes from the second argument, up to its first ",", reduced to
    // the file name and cut at its first ".".
    static QString ApplicationNameOf(const QString &executablePath, const QStringList &arguments);

    // Runs the whole check; true when a newer version was shown. noMessageDlg suppresses the
    // "no new version" messages. Failures are reported through ui, never thrown.
    bool Execute(bool noMessageDlg, AppUpdateUi &ui);

private:
    TQelAppUpdateFileSizeUnit m_fileSizeUnit = TQelAppUpdateFileSizeUnit::Auto;
    THashType m_hashType = THashType::htNone;
    UpdateNetworkSettings m_network;
    QString m_updateFileURL;
    QString m_updatePageURL;
    QString m_version;
    QStringList m_downloadFolders;
};
