#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// Outcome of TQelShellLink::Read; on failure message is the reader's own text ("Link not
// found.", "Read error.").
struct ShellLinkReadResult {
    bool ok = true;
    QString message;
};

// Reads a shell shortcut (.lnk) file. The file format is parsed here on every platform, so a
// shortcut dropped on the window is followed the same way everywhere.
//
// Target is the Windows path the shortcut names, exactly as stored (no environment expansion,
// no change of letter case): the local base path with the common path suffix, else the network
// share with the suffix, else the environment variables block's path; empty when the shortcut
// names no file-system path (a Store app, a virtual folder). A network target is given as the
// share path ("\\server\share\file"), which works without the drive letter being mapped;
// DeviceName holds that letter ("Z:") when the shortcut recorded one.
class TQelShellLink {
public:
    QString FileName() const { return m_fileName; }
    // A path whose extension, in lower case, is not ".lnk" gets ".lnk" as its extension.
    void SetFileName(const QString &fileName);

    // Reads FileName and fills the properties below; a failure clears them.
    ShellLinkReadResult Read();
    // Reads a shortcut's bytes (at most the first kMaxShellLinkFileSize count) as Read reads the
    // file.
    ShellLinkReadResult ReadBytes(QByteArrayView bytes);

    QString Target() const { return m_target; }
    QString Description() const { return m_description; }
    QString WorkingDir() const { return m_workingDir; }
    QString Arguments() const { return m_arguments; }
    QString RelativePath() const { return m_relativePath; }
    QString IconLocation() const { return m_iconLocation; }
    int IconIndex() const { return m_iconIndex; }
    // The show command: SW_SHOWNORMAL (1), SW_SHOWMAXIMIZED (3) or SW_SHOWMINNOACTIVE (7).
    int WindowState() const { return m_windowState; }
    // Low byte: virtual key code; high byte: shift 1, control 2, alt 4.
    quint16 HotKey() const { return m_hotKey; }
    QString DeviceName() const { return m_deviceName; }

    // The target as a path that can be opened on this machine, or empty when it cannot: the
    // target itself when it is an absolute path that exists here (any path on Windows), else the
    // target with "\" turned into "/" when that is an absolute path that exists (a root-relative
    // path on a Unix-like system). Drive letters and shares are never guessed at.
    static QString LocalTargetPath(const QString &target);

private:
    void Clear();

    QString m_fileName;
    QString m_target;
    QString m_description;
    QString m_workingDir;
    QString m_arguments;
    QString m_relativePath;
    QString m_iconLocation;
    int m_iconIndex = 0;
    int m_windowState = 1;
    quint16 m_hotKey = 0;
    QString m_deviceName;
};
