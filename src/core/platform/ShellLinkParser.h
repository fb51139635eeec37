#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

// What a shell shortcut (.lnk) file says, as far as the program reads it. Paths are Windows paths
// exactly as stored: no environment variable is expanded and no letter case is changed.
struct ShellLinkData {
    // The file-system path the shortcut points to; empty when it names none (a shortcut to a
    // Store app or a virtual folder only has a shell item list, which is not interpreted).
    QString target;

    // The LinkInfo pieces that the target is made of.
    QString localBasePath;
    QString commonPathSuffix;
    QString netName;
    QString deviceName;
    // The target of the environment variables block, unexpanded ("%windir%\system32\x.exe").
    QString environmentTarget;

    QString description;
    QString relativePath;
    QString workingDir;
    QString arguments;
    QString iconLocation;
    int iconIndex = 0;
    // SW_SHOWNORMAL (1), SW_SHOWMAXIMIZED (3) or SW_SHOWMINNOACTIVE (7).
    int showCommand = 1;
    // Low byte: virtual key code; high byte: HOTKEYF_SHIFT 1, HOTKEYF_CONTROL 2, HOTKEYF_ALT 4.
    quint16 hotKey = 0;
    quint32 linkFlags = 0;
};

// Shortcuts are a few kilobytes; no more than this is ever read from a file.
inline constexpr qsizetype kMaxShellLinkFileSize = qsizetype(1) << 20;

// Parses the bytes of a shortcut file. Every size, offset and count is checked against the
// bytes, so damaged or hostile input gives nullopt, never a read outside them. Bytes after the
// terminal block are ignored. 8-bit strings are decoded with the system's code page.
std::optional<ShellLinkData> ParseShellLink(QByteArrayView bytes);

// Joins a base path and a suffix with exactly one backslash between them.
QString JoinShellLinkPath(const QString &base, const QString &suffix);
