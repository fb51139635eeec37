#include <QTest>

#include "CuvariumVersion.h"
#include "about/AboutTexts.h"
#include "text/TextRoutines.h"

namespace {

using O = TQelAboutDialogOption;

// The main window's configuration: every option but the Windows logo.
TQelAboutDialogOptions MainWindowOptions() {
    // The added opShowBuild64bit flag is what puts " (64-bit)" after the build in the first
    // versionLine row.
    return DefaultAboutDialogOptions() | O::opShowBuild64bit | O::opShowToolLogo;
}

VersionResource Resource(const QString &fileVersion, const QString &description = "Cuvarium") {
    return {description, QStringLiteral("Copyright \u00A9 2024-2025"), "Korvane", fileVersion};
}

// Only the fields the operating system line reads are set; the rest keep the struct's defaults.
OperatingSystemInfo Windows(const QString &product, bool is64Bit, int build, int servicePack) {
    OperatingSystemInfo os;
    os.family = OperatingSystemFamily::Windows;
    os.systemName = "Windows";
    os.productName = product;
    os.is64Bit = is64Bit;
    os.buildNumber = build;
    os.servicePack = servicePack;
    return os;
}

} // namespace

// These declarations let QTest::addColumn and QFETCH store and fetch these types as row values.
Q_DECLARE_METATYPE(TQelAboutDialogOptions)
Q_DECLARE_METATYPE(OperatingSystemInfo)
Q_DECLARE_METATYPE(TLangType)

class TestAboutTexts : public QObject {
    Q_OBJECT
private slots:
    void versionLine_data() {
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<TQelAboutDialogOptions>("options");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("versionLine");

        const TQelAboutDialogOptions defaults = DefaultAboutDialogOptions();
        QTest::newRow("main window, 64-bit build")
            << "1.0.16.0" << MainWindowOptions() << "Version 1.00.16"
            << "Version 1.00.16 - Build 0 (64-bit)";
        QTest::newRow("formatted") << "1.2.3.45" << defaults << "Version 1.02.03"
                                   << "Version 1.02.03 - Build 45";
        // Without formatting the parts stay as written, and versionLine is the whole four-part
        // file version with no " - Build" text.
        QTest::newRow("not formatted")
            << "1.2.3.45" << (defaults & ~TQelAboutDialogOptions(O::opFormatVersionInfo))
            << "Version 1.2.3"
            << "Version 1.2.3.45";
        // A three-part version is shown as given, and the missing build is reported as 0.
        QTest::newRow("three parts neither dropped nor padded")
            << "1.0.16" << defaults << "Version 1.0.16"
            << "Version 1.0.16 - Build 0";
        // Padding only lengthens: parts already two or three digits long are kept whole.
        QTest::newRow("two-digit parts stay") << "2.10.100.7" << defaults << "Version 2.10.100"
                                              << "Version 2.10.100 - Build 7";
        // Clearing opShowBuildNumber leaves versionLine equal to the short version.
        QTest::newRow("no build number")
            << "1.0.16.0" << (defaults & ~TQelAboutDialogOptions(O::opShowBuildNumber))
            << "Version 1.00.16"
            << "Version 1.00.16";
        // Without version data the properties stay and the build is the file's date.
        QTest::newRow("version data off")
            << "1.0.16.0" << (defaults & ~TQelAboutDialogOptions(O::opEnableVersionInfo))
            << "Version x.xx.xx"
            << "Version x.xx.xx - Build 23.05.07";
        // With both flags cleared the date build is joined to the placeholder by a plain dot
        // instead of " - Build ".
        QTest::newRow("version data off, not formatted")
            << "1.0.16.0"
            << (defaults & ~TQelAboutDialogOptions(O::opEnableVersionInfo) &
                ~TQelAboutDialogOptions(O::opFormatVersionInfo))
            << "Version x.xx.xx"
            << "Version x.xx.xx.23.05.07";
        // An empty file version behaves like disabled version data: the placeholders stay and the
        // build comes from the file date.
        QTest::newRow("no version data") << "" << defaults << "Version x.xx.xx"
                                         << "Version x.xx.xx - Build 23.05.07";
    }

    void versionLine() {
        QFETCH(QString, fileVersion);
        QFETCH(TQelAboutDialogOptions, options);
        QFETCH(QString, version);
        QFETCH(QString, versionLine);
        AboutVersionInput input;
        input.options = options;
        input.resource = Resource(fileVersion);
        input.applicationTitle = "Title";
        input.copyright = "Placeholder copyright";
        input.version = "Version x.xx.xx";
        input.programFileDate = QDate(2023, 5, 7);
        const AboutVersionTexts texts = ComputeAboutVersionTexts(input);
        QCOMPARE(texts.version, version);
        QCOMPARE(texts.versionLine, versionLine);
        const bool fromResource =
            !fileVersion.isEmpty() && options.testFlag(O::opEnableVersionInfo);
        QCOMPARE(texts.copyright, fromResource
                                      ? QStringLiteral("Copyright \u00A9 2024-2025 Korvane")
                                      : QStringLiteral("Placeholder copyright"));
        QCOMPARE(texts.name, fromResource ? QStringLiteral("Cuvarium") : QStringLiteral("Title"));
    }

    // The name is the resource description, or the application title when the description is
    // empty. The caption puts the language's prefix before that name.
    void nameAndCaption_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<TLangType>("langType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("English") << "Cuvarium" << TLangType::ltEnglish << "Cuvarium"
                                 << "About Cuvarium";
        QTest::newRow("French") << "Cuvarium" << TLangType::ltFrench << "Cuvarium"
                                << "A propos de Cuvarium";
        QTest::newRow("no description") << "" << TLangType::ltEnglish << "Title"
                                        << "About Title";
    }

    // Options are left at the input struct's default; only the description, title and language
    // vary.
    void nameAndCaption() {
        QFETCH(QString, description);
        QFETCH(TLangType, langType);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        AboutVersionInput input;
        input.resource = Resource("1.0.16.0", description);
        input.applicationTitle = "Title";
        input.langType = langType;
        const AboutVersionTexts texts = ComputeAboutVersionTexts(input);
        QCOMPARE(texts.name, name);
        QCOMPARE(texts.caption, caption);
    }

    // The system name passed in is placed at the end of the memory label. French translates the
    // label and the unit ("KO"), but keeps "Build" and "Service Pack" in English.
    void fixedTexts() {
        const AboutFixedTexts english = AboutFixedTextsFor(TLangType::ltEnglish, "Linux");
        QCOMPARE(english.memoryLabel, QStringLiteral("Physical memory available to Linux"));
        QCOMPARE(english.memoryUnit, QStringLiteral("KB"));
        QCOMPARE(english.iconHint, QStringLiteral("Double-click"));
        const AboutFixedTexts french = AboutFixedTextsFor(TLangType::ltFrench, "Windows");
        QCOMPARE(french.memoryLabel,
                 QStringLiteral("M\u00E9moire physique disponible pour Windows"));
        QCOMPARE(french.memoryUnit, QStringLiteral("KO"));
        QCOMPARE(french.buildWord, QStringLiteral("Build"));
        QCOMPARE(french.servicePackWords, QStringLiteral("Service Pack"));
    }

    // Bytes are divided by 1024 and truncated. 16709780479 is 16318144 × 1024 + 1023, so it still
    // shows 16,318,144. The group separator comes from the locale, not the language.
    void memoryText_data() {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<TLangType>("langType");
        QTest::addColumn<QString>("text");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("whole kilobytes, comma groups")
            << quint64(16709780479) << us << TLangType::ltEnglish << "16,318,144 KB";
        QTest::newRow("locale's separator")
            << quint64(16709779456) << german << TLangType::ltEnglish << "16.318.144 KB";
        QTest::newRow("French unit") << quint64(1048576) << us << TLangType::ltFrench << "1,024 KO";
        QTest::newRow("below a thousand")
            << quint64(524288) << us << TLangType::ltEnglish << "512 KB";
    }

    void memoryText() {
        QFETCH(quint64, bytes);
        QFETCH(QLocale, locale);
        QFETCH(TLangType, langType);
        QFETCH(QString, text);
        QCOMPARE(PhysicalMemoryText(bytes, langType, locale), text);
    }

    // For the Windows family, "Microsoft" comes first. The product name follows, or systemName
    // when it is empty. "64-bit" appears only when is64Bit is set, and a nonzero service pack
    // follows the build after a colon. Other families show the product name and give the kernel
    // version as the build.
    void operatingSystemLine_data() {
        QTest::addColumn<OperatingSystemInfo>("os");
        QTest::addColumn<TLangType>("langType");
        QTest::addColumn<QString>("line");

        QTest::newRow("Windows") << Windows("Windows 8.1", true, 9600, 0) << TLangType::ltEnglish
                                 << "Microsoft Windows 8.1 64-bit (Build 9600)";
        QTest::newRow("service pack") << Windows("Windows 7", true, 7601, 1) << TLangType::ltFrench
                                      << "Microsoft Windows 7 64-bit (Build 7601: Service Pack 1)";
        QTest::newRow("no product name, 32-bit")
            << Windows("", false, 2600, 3) << TLangType::ltEnglish
            << "Microsoft Windows (Build 2600: Service Pack 3)";

        OperatingSystemInfo linux;
        linux.family = OperatingSystemFamily::Other;
        linux.systemName = "Linux";
        linux.productName = "Debian GNU/Linux 12 (bookworm)";
        linux.is64Bit = true;
        linux.kernelVersion = "6.1.0-18-amd64";
        QTest::newRow("Linux") << linux << TLangType::ltEnglish
                               << "Debian GNU/Linux 12 (bookworm) 64-bit (Build 6.1.0-18-amd64)";

        // With only version numbers set on a default-constructed info, the line falls back to
        // "Unknown" and major.minor.
        OperatingSystemInfo unknown;
        unknown.majorVersion = 6;
        unknown.minorVersion = 1;
        QTest::newRow("unknown") << unknown << TLangType::ltEnglish << "Unknown 6.1";
    }

    void operatingSystemLine() {
        QFETCH(OperatingSystemInfo, os);
        QFETCH(TLangType, langType);
        QFETCH(QString, line);
        QCOMPARE(OperatingSystemLine(os, langType), line);
    }

    // Two-digit year, month and day, zero-padded and joined by dots. An invalid date gives an
    // empty string, not a placeholder.
    void buildFromFileDate() {
        QCOMPARE(BuildFromFileDate(QDate(2023, 5, 7)), QStringLiteral("23.05.07"));
        QCOMPARE(BuildFromFileDate(QDate(2009, 12, 31)), QStringLiteral("09.12.31"));
        QCOMPARE(BuildFromFileDate(QDate()), QString());
    }

    // The running system answers: this machine has memory and names itself.
    void runningSystem() {
        const PhysicalMemory memory = TotalPhysicalMemory();
        QVERIFY2(memory.ok, qPrintable(memory.message));
        // One megabyte is only a floor; no exact figure can be expected from the machine running
        // the test.
        QVERIFY(memory.totalBytes > 1024 * 1024);
        const OperatingSystemInfo os = CurrentOperatingSystem();
        QVERIFY(!os.systemName.isEmpty());
        QVERIFY(!OperatingSystemLine(os, TLangType::ltEnglish).isEmpty());
        // The reported word size must agree with this test build's pointer size.
        QCOMPARE(os.is64Bit, sizeof(void *) == 8);
    }

    // The program's resource must carry the version text from CuvariumVersion.h, along with the
    // fixed description and company.
    void programVersionData() {
        const VersionResource resource = ProgramVersionResource();
        QCOMPARE(resource.fileVersion, QStringLiteral(CUVARIUM_VERSION_TEXT));
        QCOMPARE(resource.fileDescription, QStringLiteral("Cuvarium"));
        QCOMPARE(resource.companyName, QStringLiteral("Korvane"));
    }
};

// The tests need no widgets, so a GUI-less main runs them; the moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAboutTexts)
#include "test_about_texts.moc"
