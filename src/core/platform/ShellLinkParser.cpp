#include "ShellLinkParser.h"

#include "AnsiCodePage.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr qint64 kHeaderSize = 0x4C;
// CLSID 00021401-0000-0000-C000-000000000046 as stored (first three fields little-endian).
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// LinkFlags.
constexpr quint32 kHasLinkTargetIdList = 0x0001;
constexpr quint32 kHasLinkInfo = 0x0002;
constexpr quint32 kHasName = 0x0004;
constexpr quint32 kHasRelativePath = 0x0008;
constexpr quint32 kHasWorkingDir = 0x0010;
constexpr quint32 kHasArguments = 0x0020;
constexpr quint32 kHasIconLocation = 0x0040;
constexpr quint32 kIsUnicode = 0x0080;
constexpr quint32 kForceNoLinkInfo = 0x0100;

// LinkInfoFlags.
constexpr quint32 kVolumeIdAndLocalBasePath = 0x1;
constexpr quint32 kCommonNetworkRelativeLinkAndPathSuffix = 0x2;
constexpr qint64 kLinkInfoMinHeaderSize = 0x1C;
constexpr qint64 kLinkInfoUnicodeHeaderSize = 0x24;

// CommonNetworkRelativeLink.
constexpr quint32 kValidDevice = 0x1;
constexpr qint64 kNetworkLinkMinSize = 0x14;
constexpr qint64 kNetworkLinkUnicodeSize = 0x1C;

// ExtraData blocks whose fixed layout is a 260-byte 8-bit path then a 520-byte UTF-16 path.
constexpr quint32 kEnvironmentVariableBlock = 0xA0000001;
constexpr quint32 kIconEnvironmentBlock = 0xA0000007;
constexpr qint64 kEnvironmentBlockSize = 0x314;
constexpr qint64 kEnvironmentAnsiSize = 260;
constexpr qint64 kEnvironmentUnicodeSize = 520;

constexpr int kSwShowNormal = 1;
constexpr int kSwShowMaximized = 3;
constexpr int kSwShowMinNoActive = 7;

// Offsets and sizes are held in qint64, so sums of two 32-bit fields never overflow.
bool Fits(QByteArrayView bytes, qint64 offset, qint64 count) {
    return offset >= 0 && count >= 0 && offset <= bytes.size() && count <= bytes.size() - offset;
}

// Callers check Fits first.
quint16 U16(QByteArrayView bytes, qint64 offset) {
    return qFromLittleEndian<quint16>(bytes.data() + offset);
}

quint32 U32(QByteArrayView bytes, qint64 offset) {
    return qFromLittleEndian<quint32>(bytes.data() + offset);
}

QString DecodeUtf16Le(QByteArrayView bytes) {
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(U16(bytes, 2 * i));
    return text;
}

// Code units up to the first NUL, as a C string reader of the field would see them.
QString CutAtNul(QString text) {
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

// A NUL-terminated 8-bit string starting at offset inside region; nullopt when the offset is
// outside the region or the string has no terminator there.
std::optional<QString> AnsiStringAt(QByteArrayView region, qint64 offset) {
    if (offset < 0 || offset >= region.size())
        return std::nullopt;
    const QByteArrayView rest = region.sliced(offset);
    const qsizetype nul = rest.indexOf('\0');
    if (nul < 0)
        return std::nullopt;
    return DecodeAnsi(rest.first(nul));
}

// A UTF-16LE string terminated by a NUL code unit, likewise.
std::optional<QString> UnicodeStringAt(QByteArrayView region, qint64 offset) {
    for (qint64 end = offset; Fits(region, end, 2); end += 2) {
        if (U16(region, end) == 0)
            return DecodeUtf16Le(region.sliced(offset, end - offset));
    }
    return std::nullopt;
}

// The Unicode string when the structure has one (a non-zero offset), else the 8-bit one.
std::optional<QString> StringAt(QByteArrayView region, qint64 ansiOffset, qint64 unicodeOffset,
                                qint64 minOffset) {
    if (unicodeOffset != 0)
        return unicodeOffset >= minOffset ? UnicodeStringAt(region, unicodeOffset) : std::nullopt;
    return ansiOffset >= minOffset ? AnsiStringAt(region, ansiOffset) : std::nullopt;
}

bool ParseNetworkLink(QByteArrayView linkInfo, qint64 offset, qint64 minOffset,
                      ShellLinkData &data) {
    if (offset < minOffset || !Fits(linkInfo, offset, kNetworkLinkMinSize))
        return false;
    const qint64 size = U32(linkInfo, offset);
    if (size < kNetworkLinkMinSize || !Fits(linkInfo, offset, size))
        return false;
    const QByteArrayView link = linkInfo.sliced(offset, size);
    const quint32 flags = U32(link, 4);
    const qint64 netNameOffset = U32(link, 8);
    const qint64 deviceNameOffset = U32(link, 12);
    qint64 netNameUnicodeOffset = 0;
    qint64 deviceNameUnicodeOffset = 0;
    qint64 headerSize = kNetworkLinkMinSize;
    // The Unicode offsets exist exactly when the 8-bit net name starts after them.
    if (netNameOffset > kNetworkLinkMinSize) {
        if (size < kNetworkLinkUnicodeSize)
            return false;
        netNameUnicodeOffset = U32(link, 0x14);
        deviceNameUnicodeOffset = U32(link, 0x18);
        headerSize = kNetworkLinkUnicodeSize;
    }
    const std::optional<QString> netName =
        StringAt(link, netNameOffset, netNameUnicodeOffset, headerSize);
    if (!netName)
        return false;
    data.netName = *netName;
    if (flags & kValidDevice) {
        const std::optional<QString> deviceName =
            StringAt(link, deviceNameOffset, deviceNameUnicodeOffset, headerSize);
        if (!deviceName)
            return false;
        data.deviceName = *deviceName;
    }
    return true;
}

bool ParseLinkInfo(QByteArrayView linkInfo, ShellLinkData &data) {
    const qint64 headerSize = U32(linkInfo, 4);
    if (headerSize < kLinkInfoMinHeaderSize || headerSize > linkInfo.size())
        return false;
    const quint32 flags = U32(linkInfo, 8);
    const qint64 localBasePathOffset = U32(linkInfo, 16);
    const qint64 networkLinkOffset = U32(linkInfo, 20);
    const qint64 commonPathSuffixOffset = U32(linkInfo, 24);
    qint64 localBasePathUnicodeOffset = 0;
    qint64 commonPathSuffixUnicodeOffset = 0;
    if (headerSize >= kLinkInfoUnicodeHeaderSize) {
        localBasePathUnicodeOffset = U32(linkInfo, 28);
        commonPathSuffixUnicodeOffset = U32(linkInfo, 32);
    }

    const bool local = flags & kVolumeIdAndLocalBasePath;
    const bool network = flags & kCommonNetworkRelativeLinkAndPathSuffix;
    if (local) {
        const std::optional<QString> basePath =
            StringAt(linkInfo, localBasePathOffset, localBasePathUnicodeOffset, headerSize);
        if (!basePath)
            return false;
        data.localBasePath = *basePath;
    }
    if (network && !ParseNetworkLink(linkInfo, networkLinkOffset, headerSize, data))
        return false;
    if (local || network) {
        const std::optional<QString> suffix =
            StringAt(linkInfo, commonPathSuffixOffset, commonPathSuffixUnicodeOffset, headerSize);
        if (!suffix)
            return false;
        data.commonPathSuffix = *suffix;
    }

    // A local path is preferred: it is what the shell itself resolves first.
    if (local)
        data.target = JoinShellLinkPath(data.localBasePath, data.commonPathSuffix);
    else if (network)
        data.target = JoinShellLinkPath(data.netName, data.commonPathSuffix);
    return true;
}

// The path of an environment variables block (either kind): the Unicode one when it is set.
QString EnvironmentBlockPath(QByteArrayView block) {
    const QString unicode =
        CutAtNul(DecodeUtf16Le(block.sliced(8 + kEnvironmentAnsiSize, kEnvironmentUnicodeSize)));
    if (!unicode.isEmpty())
        return unicode;
    QByteArrayView ansi = block.sliced(8, kEnvironmentAnsiSize);
    const qsizetype nul = ansi.indexOf('\0');
    if (nul >= 0)
        ansi = ansi.first(nul);
    return DecodeAnsi(ansi);
}

} // namespace

QString JoinShellLinkPath(const QString &base, const QString &suffix) {
    if (suffix.isEmpty())
        return base;
    if (base.isEmpty())
        return suffix;
    const bool baseEnds = base.endsWith(QLatin1Char('\\'));
    const bool suffixStarts = suffix.startsWith(QLatin1Char('\\'));
    if (baseEnds && suffixStarts)
        return base + suffix.sliced(1);
    if (baseEnds || suffixStarts)
        return base + suffix;
    return base + QLatin1Char('\\') + suffix;
}

std::optional<ShellLinkData> ParseShellLink(QByteArrayView bytes) {
    if (!Fits(bytes, 0, kHeaderSize) || U32(bytes, 0) != kHeaderSize ||
        std::memcmp(bytes.data() + 4, kLinkClsid, sizeof kLinkClsid) != 0) {
        return std::nullopt;
    }
    ShellLinkData data;
    data.linkFlags = U32(bytes, 0x14);
    data.iconIndex = qint32(U32(bytes, 0x38));
    const int showCommand = int(U32(bytes, 0x3C));
    data.showCommand = (showCommand == kSwShowMaximized || showCommand == kSwShowMinNoActive)
                           ? showCommand
                           : kSwShowNormal;
    data.hotKey = U16(bytes, 0x40);
    const quint32 flags = data.linkFlags;
    qint64 position = kHeaderSize;

    // The shell item list is not interpreted, only stepped over.
    if (flags & kHasLinkTargetIdList) {
        if (!Fits(bytes, position, 2))
            return std::nullopt;
        const qint64 size = U16(bytes, position);
        position += 2;
        if (!Fits(bytes, position, size))
            return std::nullopt;
        position += size;
    }

    if (flags & kHasLinkInfo) {
        if (!Fits(bytes, position, kLinkInfoMinHeaderSize))
            return std::nullopt;
        const qint64 size = U32(bytes, position);
        if (size < kLinkInfoMinHeaderSize || !Fits(bytes, position, size))
            return std::nullopt;
        // A LinkInfo that the flags say to ignore is only stepped over.
        if (!(flags & kForceNoLinkInfo) && !ParseLinkInfo(bytes.sliced(position, size), data))
            return std::nullopt;
        position += size;
    }

    const qint64 unitSize = (flags & kIsUnicode) ? 2 : 1;
    const struct {
        quint32 flag;
        QString *field;
    } strings[] = {{kHasName, &data.description},
                   {kHasRelativePath, &data.relativePath},
                   {kHasWorkingDir, &data.workingDir},
                   {kHasArguments, &data.arguments},
                   {kHasIconLocation, &data.iconLocation}};
    for (const auto &string : strings) {
        if (!(flags & string.flag))
            continue;
        if (!Fits(bytes, position, 2))
            return std::nullopt;
        const qint64 length = U16(bytes, position) * unitSize;
        position += 2;
        if (!Fits(bytes, position, length))
            return std::nullopt;
        const QByteArrayView text = bytes.sliced(position, length);
        *string.field = CutAtNul(unitSize == 2 ? DecodeUtf16Le(text) : DecodeAnsi(text));
        position += length;
    }

    // Blocks until the terminal block (size below 4); a file that simply ends after the last
    // block is accepted, a block that runs past the end is not.
    bool haveEnvironment = false;
    bool haveIconEnvironment = false;
    QString iconEnvironment;
    while (position < bytes.size()) {
        if (!Fits(bytes, position, 4))
            return std::nullopt;
        const qint64 size = U32(bytes, position);
        if (size < 4)
            break;
        if (size < 8 || !Fits(bytes, position, size))
            return std::nullopt;
        const QByteArrayView block = bytes.sliced(position, size);
        const quint32 signature = U32(block, 4);
        // A block of a known signature but another size is skipped like an unknown one.
        if (size == kEnvironmentBlockSize) {
            if (signature == kEnvironmentVariableBlock && !haveEnvironment) {
                data.environmentTarget = EnvironmentBlockPath(block);
                haveEnvironment = true;
            } else if (signature == kIconEnvironmentBlock && !haveIconEnvironment) {
                iconEnvironment = EnvironmentBlockPath(block);
                haveIconEnvironment = true;
            }
        }
        position += size;
    }

    if (data.target.isEmpty())
        data.target = data.environmentTarget;
    if (data.iconLocation.isEmpty())
        data.iconLocation = iconEnvironment;
    return data;
}
