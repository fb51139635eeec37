#pragma once

#include <QString>

// The machine's total physical memory, or the system's message when it cannot be read.
struct PhysicalMemory {
    bool ok = false;
    quint64 totalBytes = 0;
    QString message;
};

PhysicalMemory TotalPhysicalMemory();

enum class OperatingSystemFamily {
    Windows,
    Other, // Linux, macOS and the other systems that name themselves
    Unknown,
};

// What the running system says of itself.
struct OperatingSystemInfo {
    OperatingSystemFamily family = OperatingSystemFamily::Unknown;
    // The system as a user names it: "Windows", "Linux", "macOS".
    QString systemName;
    // "Windows 10"; "Debian GNU/Linux 12 (bookworm)".
    QString productName;
    // Windows: a 64-bit system; elsewhere: a 64-bit build of the program.
    bool is64Bit = false;
    // Windows: the build number and the service pack (0 without one).
    int buildNumber = 0;
    int servicePack = 0;
    // Elsewhere: the kernel's version ("6.1.0-18-amd64").
    QString kernelVersion;
    // Of the kernel, for a system that does not name itself.
    int majorVersion = 0;
    int minorVersion = 0;
};

OperatingSystemInfo CurrentOperatingSystem();
