#include "AboutTexts.h"

#include "text/TQelBreakApart.h"
#include "text/TextRoutines.h"

#include <limits>

namespace {

// The splitter is given its break and base strings and then broken apart, and its list holds the
// parts.
QStringList VersionParts(const QString &fileVersion) {
    TQelBreakApart splitter;
    splitter.SetBreakString(QStringLiteral("."));
    splitter.SetBaseString(fileVersion);
    splitter.BreakApart();
    return splitter.StringList();
}

// Four parts lose the build and, when formatted, get two-digit parts after the first
// ("1.0.16.0" gives "1.00.16"); any other number of parts is shown as it is.
QString ShownFileVersion(const QString &fileVersion, bool formatVersionInfo) {
    QStringList parts = VersionParts(fileVersion);
    if (parts.size() == 4) {
        parts.removeLast();
        if (formatVersionInfo) {
            // The loop starts at 1, so the major part keeps its width. Only one "0" is prefixed,
            // so "16" stays as it is.
            for (qsizetype i = 1; i < parts.size(); ++i) {
                if (parts[i].size() < 2)
                    parts[i].prepend(u'0');
            }
        }
    }
    return parts.join(QLatin1Char('.'));
}

QString FileVersionBuild(const QString &fileVersion) {
    const QStringList parts = VersionParts(fileVersion);
    return parts.size() == 4 ? parts[3] : QStringLiteral("0");
}

} // namespace

// Only French differs. Every other language gets the English caption, label and unit, and the
// build, service pack and icon words are the same in every language.
AboutFixedTexts AboutFixedTextsFor(TLangType langType, const QString &systemName) {
    AboutFixedTexts texts;
    texts.buildWord = QStringLiteral("Build");
    texts.servicePackWords = QStringLiteral("Service Pack");
    texts.iconHint = QStringLiteral("Double-click");
    if (langType == TLangType::ltFrench) {
        texts.captionPrefix = QStringLiteral("A propos de");
        texts.memoryLabel = QStringLiteral("M\u00E9moire physique disponible pour ") + systemName;
        texts.memoryUnit = QStringLiteral("KO");
    } else {
        texts.captionPrefix = QStringLiteral("About");
        texts.memoryLabel = QStringLiteral("Physical memory available to ") + systemName;
        texts.memoryUnit = QStringLiteral("KB");
    }
    return texts;
}

QString OperatingSystemLine(const OperatingSystemInfo &os, TLangType langType) {
    const AboutFixedTexts texts = AboutFixedTextsFor(langType, os.systemName);
    // The mark goes straight after the name, so it lands inside the name part of both the Windows
    // and the other line.
    const QString bits = os.is64Bit ? QStringLiteral(" 64-bit") : QString();
    switch (os.family) {
    case OperatingSystemFamily::Windows: {
        // With no product name the line still reads "Microsoft Windows".
        const QString name =
            QStringLiteral("Microsoft ") +
            (os.productName.isEmpty() ? QStringLiteral("Windows") : os.productName) + bits;
        QString line = name + QStringLiteral(" (") + texts.buildWord + QLatin1Char(' ') +
                       QString::number(os.buildNumber);
        // A service pack of 0 means none and leaves no trace. Build 7601 with pack 1 gives "(Build
        // 7601: Service Pack 1)".
        if (os.servicePack != 0)
            line += QStringLiteral(": ") + texts.servicePackWords + QLatin1Char(' ') +
                    QString::number(os.servicePack);
        return line + QLatin1Char(')');
    }
    case OperatingSystemFamily::Other:
        return os.productName + bits + QStringLiteral(" (") + texts.buildWord + QLatin1Char(' ') +
               os.kernelVersion + QLatin1Char(')');
    case OperatingSystemFamily::Unknown:
        break;
    }
    // Reached for the Unknown family, which breaks out of the switch. The line shows only the
    // numeric major and minor version.
    return QStringLiteral("Unknown ") + QString::number(os.majorVersion) + QLatin1Char('.') +
           QString::number(os.minorVersion);
}

QString PhysicalMemoryText(quint64 totalBytes, TLangType langType, const QLocale &locale) {
    // Integer division drops the remainder, so 16,709,644,288 bytes gives 16,318,012 KB. The clamp
    // keeps the cast to qint64 from going negative, and the system name is left empty because only
    // the unit is used.
    const qint64 kilobytes =
        qint64(qMin(totalBytes / 1024, quint64(std::numeric_limits<qint64>::max())));
    return FormatCount(kilobytes, locale) + QLatin1Char(' ') +
           AboutFixedTextsFor(langType, QString()).memoryUnit;
}

QString BuildFromFileDate(const QDate &date) {
    // An invalid date gives an empty build, so a line that asks for the build ends in "." or " -
    // Build ".
    return date.isValid() ? date.toString(QStringLiteral("yy.MM.dd")) : QString();
}

AboutVersionTexts ComputeAboutVersionTexts(const AboutVersionInput &input) {
    using O = TQelAboutDialogOption;
    const AboutFixedTexts fixed = AboutFixedTextsFor(input.langType, QString());
    const bool format = input.options.testFlag(O::opFormatVersionInfo);
    AboutVersionTexts texts;
    QString build;
    const bool fromResource =
        input.options.testFlag(O::opEnableVersionInfo) && input.resource.Available();
    if (fromResource) {
        // An empty description falls back to the application title.
        texts.name = input.resource.fileDescription.isEmpty() ? input.applicationTitle
                                                              : input.resource.fileDescription;
        texts.copyright =
            input.resource.legalCopyright + QLatin1Char(' ') + input.resource.companyName;
        texts.version =
            QStringLiteral("Version ") + ShownFileVersion(input.resource.fileVersion, format);
        // Taken here because the build later needs the unshortened version, which ShownFileVersion
        // has already cut to three parts.
        build = FileVersionBuild(input.resource.fileVersion);
    } else {
        texts.name = input.applicationTitle;
        texts.copyright = input.copyright;
        texts.version = input.version;
    }
    texts.caption = fixed.captionPrefix + QLatin1Char(' ') + texts.name;

    texts.versionLine = texts.version;
    if (input.options.testFlag(O::opShowBuildNumber)) {
        // Without version data the build number is the program file's date, whether the
        // version data was switched off or could not be read.
        if (!fromResource)
            build = BuildFromFileDate(input.programFileDate);
        texts.versionLine += format ? QStringLiteral(" - ") + fixed.buildWord + QLatin1Char(' ')
                                    : QStringLiteral(".");
        texts.versionLine += build;
    }
    // Added whether or not the build is shown, and always last.
    if (input.options.testFlag(O::opShowBuild64bit))
        texts.versionLine += QStringLiteral(" (64-bit)");
    return texts;
}
