#pragma once

#include "about/ProgramVersionResource.h"
#include "about/TQelAboutDialogOptions.h"
#include "platform/SystemInformation.h"
#include "text/LangType.h"

#include <QDate>
#include <QLocale>
#include <QString>

// The about box's fixed texts in its language. The memory label names the running system.
struct AboutFixedTexts {
    QString captionPrefix;    // "About"
    QString memoryLabel;      // "Physical memory available to Windows"
    QString memoryUnit;       // "KB"
    QString buildWord;        // "Build"
    QString servicePackWords; // "Service Pack"
    QString iconHint;         // "Double-click", on the icon when there are release notes
};

AboutFixedTexts AboutFixedTextsFor(TLangType langType, const QString &systemName);

// Windows: "Microsoft Windows 8.1 64-bit (Build 9600)", with ": Service Pack n" inside the
// brackets when there is one. Elsewhere the product name, " 64-bit" and the kernel's version:
// "Debian GNU/Linux 12 (bookworm) 64-bit (Build 6.1.0-18-amd64)". A system that does not name
// itself: "Unknown 6.1".
QString OperatingSystemLine(const OperatingSystemInfo &os, TLangType langType);

// Whole kilobytes with the locale's thousands separator and the unit: "16,318,012 KB".
QString PhysicalMemoryText(quint64 totalBytes, TLangType langType,
                           const QLocale &locale = QLocale());

// The build number made of a file's date: 7 May 2023 gives "23.05.07".
QString BuildFromFileDate(const QDate &date);

// What the name, caption, copyright and version lines are made of.
struct AboutVersionInput {
    TQelAboutDialogOptions options = DefaultAboutDialogOptions();
    VersionResource resource; // none when its file version is empty
    QString applicationTitle;
    QString copyright; // the component's properties, kept when there is no version data
    QString version;
    QDate programFileDate;
    TLangType langType = TLangType::ltEnglish;
};

struct AboutVersionTexts {
    QString name;        // the program's name
    QString caption;     // "About Cuvarium"
    QString copyright;   // the copyright line, also the component's new Copyright
    QString version;     // "Version 1.00.16", also the component's new Version
    QString versionLine; // the version with the build and the 64-bit mark as configured
};

AboutVersionTexts ComputeAboutVersionTexts(const AboutVersionInput &input);
