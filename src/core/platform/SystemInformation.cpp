/*
 * Reads the machine's total memory and describes the running system, with one platform branch each
 * for memory. TotalPhysicalMemory() sets ok only after a successful read; otherwise message holds
 * the system's error text. CurrentOperatingSystem() fills Windows-specific fields on Windows and
 * otherwise names the system from Qt's kernel and product information.
 */
#include "SystemInformation.h"

#include <QOperatingSystemVersion>
#include <QRegularExpression>
#include <QSysInfo>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cerrno>
#if defined(Q_OS_MACOS)
#include <sys/sysctl.h>
#include <sys/types.h>
#else
#include <unistd.h>
#endif
#endif

PhysicalMemory TotalPhysicalMemory() {
    PhysicalMemory memory;
#if defined(Q_OS_WIN)
    MEMORYSTATUSEX status = {};
    // GlobalMemoryStatusEx requires the structure's size in dwLength before the call.
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) {
        memory.message = qt_error_string(int(GetLastError()));
        return memory;
    }
    memory.totalBytes = status.ullTotalPhys;
#elif defined(Q_OS_MACOS)
    quint64 bytes = 0;
    size_t size = sizeof(bytes);
    if (sysctlbyname("hw.memsize", &bytes, &size, nullptr, 0) != 0) {
        memory.message = qt_error_string(errno);
        return memory;
    }
    memory.totalBytes = bytes;
#else
    // errno is cleared first, so a non-zero value afterwards comes from these calls.
    errno = 0;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        // sysconf leaves errno alone when the value is merely unknown.
        memory.message = qt_error_string(errno != 0 ? errno : ENOSYS);
        return memory;
    }
    // Example: 4,194,304 pages of 4096 bytes give 17,179,869,184 bytes.
    memory.totalBytes = quint64(pages) * quint64(pageSize);
#endif
    memory.ok = true;
    return memory;
}

OperatingSystemInfo CurrentOperatingSystem() {
    OperatingSystemInfo os;
    const QString kernelType = QSysInfo::kernelType();
    os.kernelVersion = QSysInfo::kernelVersion();
    const QRegularExpressionMatch numbers =
        QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?")).match(os.kernelVersion);
    os.majorVersion = numbers.captured(1).toInt();
    os.minorVersion = numbers.captured(2).toInt();

    if (QSysInfo::productType() == QLatin1String("windows")) {
        os.family = OperatingSystemFamily::Windows;
        os.systemName = QStringLiteral("Windows");
        // "Windows 10 Version 22H2" names the product before its release.
        const QString pretty = QSysInfo::prettyProductName();
        const qsizetype release = pretty.indexOf(QLatin1String(" Version "));
        // "Windows 10 Version 22H2" becomes "Windows 10"; a name without " Version " is kept
        // whole.
        os.productName = release < 0 ? pretty : pretty.left(release);
        // This matches architecture names such as "x86_64" and "arm64".
        os.is64Bit = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
        os.buildNumber = QOperatingSystemVersion::current().microVersion();
        // The Windows versions this program runs on have no service packs.
        os.servicePack = 0;
        return os;
    }

    os.productName = QSysInfo::prettyProductName();
    os.is64Bit = QSysInfo::WordSize == 64;
    if (kernelType == QLatin1String("linux"))
        os.systemName = QStringLiteral("Linux");
    else if (QSysInfo::productType() == QLatin1String("macos"))
        os.systemName = QStringLiteral("macOS");
    else if (!kernelType.isEmpty())
        os.systemName = kernelType.left(1).toUpper() + kernelType.mid(1);
    else
        os.systemName = QStringLiteral("Unknown");
    // An empty product name is the only case classed as Unknown.
    os.family =
        os.productName.isEmpty() ? OperatingSystemFamily::Unknown : OperatingSystemFamily::Other;
    return os;
}
