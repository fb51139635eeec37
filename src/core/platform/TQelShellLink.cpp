/*
 * Wraps the shell-link parser in a class that holds a file name, reads that file and copies the
 * parsed fields into its members. Read opens the file and caps its size, then hands the bytes to
 * ReadBytes, where both ways of reading end. Each read starts with Clear, so a failed read leaves
 * every property at its default: window state 1, the rest empty or zero. LocalTargetPath is static
 * and separate; it only checks whether a stored target can be opened here.
 */
#include "TQelShellLink.h"

#include "ShellLinkParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Call sites mark their texts with QT_TRANSLATE_NOOP under the same context, so the text is
// translated here into the result's message.
ShellLinkReadResult Failure(const char *message) {
    return {false, QCoreApplication::translate("TQelShellLink", message)};
}

// Where the extension starts ('.' included), or -1: after the last folder separator of either
// kind, since the names are often Windows paths.
qsizetype ExtensionStart(const QString &path) {
    // Scans from the end. For "C:\a.b\file" the backslash comes before any dot, so the result is
    // -1 and the dot in the folder name is not taken for an extension. For "x.tar.lnk" the result
    // is the index of the last dot.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('.'))
            return i;
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            break;
    }
    return -1;
}

bool IsAbsoluteExisting(const QString &path) {
    return QDir::isAbsolutePath(path) && QFileInfo::exists(path);
}

} // namespace

void TQelShellLink::SetFileName(const QString &fileName) {
    if (fileName == m_fileName)
        return;
    // A name with no extension (start -1) is kept whole: "C:\links\app" becomes "C:\links\app.lnk"
    // and "app.txt" becomes "app.lnk". "APP.LNK" is kept as it is, because the comparison ignores
    // case.
    const qsizetype start = ExtensionStart(fileName);
    const QStringView extension = start >= 0 ? QStringView(fileName).sliced(start) : QStringView();
    if (extension.compare(QLatin1String(".lnk"), Qt::CaseInsensitive) == 0)
        m_fileName = fileName;
    else
        m_fileName = fileName.left(start >= 0 ? start : fileName.size()) + QLatin1String(".lnk");
}

ShellLinkReadResult TQelShellLink::Read() {
    Clear();
    // Only a regular file is read: a folder or a pipe of that name is no shortcut.
    if (m_fileName.isEmpty() || !QFileInfo(m_fileName).isFile())
        return Failure(QT_TRANSLATE_NOOP("TQelShellLink", "Link not found."));
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Failure(QT_TRANSLATE_NOOP("TQelShellLink", "Read error."));
    // Reading at most kMaxShellLinkFileSize bytes bounds the memory a large file can take. A
    // longer file is parsed from its first bytes only.
    const QByteArray bytes = file.read(kMaxShellLinkFileSize);
    if (file.error() != QFileDevice::NoError)
        return Failure(QT_TRANSLATE_NOOP("TQelShellLink", "Read error."));
    return ReadBytes(bytes);
}

ShellLinkReadResult TQelShellLink::ReadBytes(QByteArrayView bytes) {
    Clear();
    const std::optional<ShellLinkData> data =
        ParseShellLink(bytes.first(qMin(bytes.size(), kMaxShellLinkFileSize)));
    if (!data)
        return Failure(QT_TRANSLATE_NOOP("TQelShellLink", "Read error."));

    m_target = data->target;
    m_description = data->description;
    m_workingDir = data->workingDir;
    m_arguments = data->arguments;
    m_relativePath = data->relativePath;
    m_iconLocation = data->iconLocation;
    m_iconIndex = data->iconIndex;
    m_windowState = data->showCommand;
    m_hotKey = data->hotKey;
    m_deviceName = data->deviceName;
    return {};
}

QString TQelShellLink::LocalTargetPath(const QString &target) {
    if (target.isEmpty())
        return {};
    if (IsAbsoluteExisting(target))
        return target;
    // A share ("\\server\share") is never a local root-relative path, even where "//" is "/".
    if (target.startsWith(QLatin1String("\\\\")))
        return {};
    // "\Users\me\a.txt" becomes "/Users/me/a.txt". A drive path such as "C:\x" becomes "C:/x",
    // which on a Unix-like system is not absolute and so yields empty.
    QString path = target;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (IsAbsoluteExisting(path))
        return QDir::cleanPath(path);
    return {};
}

void TQelShellLink::Clear() {
    m_target.clear();
    m_description.clear();
    m_workingDir.clear();
    m_arguments.clear();
    m_relativePath.clear();
    m_iconLocation.clear();
    m_iconIndex = 0;
    // 1 matches the member's initial value, so a cleared link and a new one report the same show
    // command.
    m_windowState = 1;
    m_hotKey = 0;
    m_deviceName.clear();
}
