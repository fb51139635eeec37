/*
 * Checks the helpers behind the update check against fixed inputs: size and progress texts, time
 * estimates, version order, the published update list, download sources and their file names, the
 * application name, the download folder, network paths and file digests. Most checks are
 * data-driven. Each *_data slot builds a table of named rows, and its partner slot fetches the
 * columns and compares one call's result with the expected value. Texts use an English (US) locale
 * so the thousands separator is always a comma. The folder, network-path and digest checks create
 * real files in temporary folders that are removed when each check returns.
 */
#include "platform/NetworkPath.h"
#include "update/DownloadProgressText.h"
#include "update/TQelAppUpdate.h"
#include "update/UpdateChecksum.h"
#include "update/UpdateDownload.h"
#include "update/UpdateList.h"
#include "update/UpdateSource.h"
#include "update/VersionComparison.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Unit = TQelAppUpdateFileSizeUnit;
// Registers the enum with Qt's meta-type system so that QTest::addColumn and QFETCH can carry it
// in data rows.
Q_DECLARE_METATYPE(TQelAppUpdateFileSizeUnit)

class TestUpdateTexts : public QObject {
    Q_OBJECT
private slots:
    void formatFileSize_data();
    void formatFileSize();
    void transferText();
    void remainingTime_data();
    void remainingTime();
    void compareVersions_data();
    void compareVersions();
    void updateList();
    void sources_data();
    void sources();
    void applicationName_data();
    void applicationName();
    void targetFolderOrder();
    void networkPathMapsToLocalFile();
    void checksums();
};

// Auto moves to the next unit only above 1,024 of the current one, so 1,024 B stays in bytes while
// 1,025 B reads 1 KB. With a fixed unit, a nonzero amount below one unit still reads 1, larger
// amounts are truncated, and zero stays 0. For example, 1,536 bytes gives 1 KB, and 2,500,000 /
// 1024 = 2441.4 gives 2,441 KB.
void TestUpdateTexts::formatFileSize_data() {
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Binary multiples: 1 KB is 1024 bytes, 1 MB is 1024 KB and 1 GB is 1024 MB.
    const qint64 kb = 1024, mb = 1048576, gb = 1073741824;
    QTest::newRow("auto 0") << Unit::Auto << qint64(0) << "0 B";
    QTest::newRow("auto 1") << Unit::Auto << qint64(1) << "1 B";
    QTest::newRow("auto exactly 1 KB stays bytes") << Unit::Auto << kb << "1,024 B";
    QTest::newRow("auto 1025") << Unit::Auto << kb + 1 << "1 KB";
    QTest::newRow("auto exactly 1 MB") << Unit::Auto << mb << "1,024 KB";
    QTest::newRow("auto above 1 MB") << Unit::Auto << mb + 1 << "1 MB";
    QTest::newRow("auto exactly 1 GB") << Unit::Auto << gb << "1,024 MB";
    QTest::newRow("auto above 1 GB") << Unit::Auto << 5 * gb << "5 GB";
    QTest::newRow("auto thousands of GB") << Unit::Auto << 2000 * gb << "2,000 GB";
    QTest::newRow("bytes 0") << Unit::Bytes << qint64(0) << "0 B";
    QTest::newRow("bytes 1234567") << Unit::Bytes << qint64(1234567) << "1,234,567 B";
    QTest::newRow("KB 0") << Unit::KiloBytes << qint64(0) << "0 KB";
    QTest::newRow("KB 1") << Unit::KiloBytes << qint64(1) << "1 KB";
    QTest::newRow("KB 1023") << Unit::KiloBytes << qint64(1023) << "1 KB";
    QTest::newRow("KB 1536") << Unit::KiloBytes << qint64(1536) << "1 KB";
    QTest::newRow("KB 2500000") << Unit::KiloBytes << qint64(2500000) << "2,441 KB";
    QTest::newRow("MB 0") << Unit::MegaBytes << qint64(0) << "0 MB";
    QTest::newRow("MB below one") << Unit::MegaBytes << mb - 1 << "1 MB";
    QTest::newRow("MB 3.5") << Unit::MegaBytes << 7 * mb / 2 << "3 MB";
    QTest::newRow("GB 0") << Unit::GigaBytes << qint64(0) << "0 GB";
    QTest::newRow("GB below one") << Unit::GigaBytes << gb - 1 << "1 GB";
    QTest::newRow("GB 1234") << Unit::GigaBytes << 1234 * gb << "1,234 GB";
}

void TestUpdateTexts::formatFileSize() {
    QFETCH(Unit, unit);
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FormatFileSize(bytes, unit, QLocale(QLocale::English, QLocale::UnitedStates)), text);
}

void TestUpdateTexts::transferText() {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A zero total is expected to read 0%, not to fail on a division by zero.
    QCOMPARE(TransferText(0, 0, Unit::KiloBytes, english), QStringLiteral("0 KB of 0 KB (0%)"));
    QCOMPARE(TransferText(2048, 4096, Unit::KiloBytes, english),
             QStringLiteral("2 KB of 4 KB (50%)"));
    // Halves go to the even neighbour: 0.5% is 0, 1.5% is 2, 2.5% is 2.
    QCOMPARE(TransferPercentage(1, 200), qint64(0));
    QCOMPARE(TransferPercentage(3, 200), qint64(2));
    QCOMPARE(TransferPercentage(5, 200), qint64(2));
    // A fraction that is not a half rounds to the nearest percent: 2 of 3 is 66.67%, expected as
    // 67.
    QCOMPARE(TransferPercentage(2, 3), qint64(67));
    // A server that announced nothing counts against 4 MB and may pass 100%.
    QCOMPARE(TransferText(5 * 1048576, UpdateDownload::kUnknownSize, Unit::KiloBytes, english),
             QStringLiteral("5,120 KB of 4,096 KB (125%)"));
    // Sizes past 2 GB do not overflow.
    QCOMPARE(TransferPercentage(qint64(3) << 31, qint64(6) << 31), qint64(50));
}

// The rows expect the estimate elapsed * (expected - received) / received in whole seconds. For
// example, 10 s for 500 of 1000 bytes gives 10 * 500 / 500 = 10. With nothing received, or more
// received than announced, the estimate is zero.
void TestUpdateTexts::remainingTime_data() {
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<QString>("text");
    QTest::newRow("half way after 10 s") << qint64(10) << qint64(1000) << qint64(500) << "00:00:10";
    // 7 * (1000 - 300) / 300 = 16.33, and the fraction is dropped.
    QTest::newRow("remainder dropped") << qint64(7) << qint64(1000) << qint64(300) << "00:00:16";
    QTest::newRow("nothing yet") << qint64(5) << qint64(1000) << qint64(0) << "00:00:00";
    QTest::newRow("more than announced") << qint64(5) << qint64(1000) << qint64(1500) << "00:00:00";
    QTest::newRow("hours") << qint64(3600) << qint64(4) << qint64(1) << "03:00:00";
    // Hours are not wrapped into days: 3600 * 30 / 1 = 108000 s is shown as 30:00:00.
    QTest::newRow("past a day") << qint64(3600) << qint64(31) << qint64(1) << "30:00:00";
    // 64-bit sizes: 3 GB of 6 GB after an hour.
    QTest::newRow("large file") << qint64(3600) << (qint64(6) << 30) << (qint64(3) << 30)
                                << "01:00:00";
}

void TestUpdateTexts::remainingTime() {
    QFETCH(qint64, elapsed);
    QFETCH(qint64, expected);
    QFETCH(qint64, received);
    QFETCH(QString, text);
    QCOMPARE(FormatDuration(RemainingSeconds(elapsed, expected, received)), text);
}

// The expected order is -1, 0 or 1 as a is older than, equal to or newer than b. Parts split at
// dots compare as numbers, so leading zeros do not count. A missing part counts as 0, and an empty
// version is older than any nonempty one. A numeric part is older than a text part, and two text
// parts compare as text.
void TestUpdateTexts::compareVersions_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("equal") << "1.00.16"
                           << "1.00.16" << 0;
    QTest::newRow("numbers, not characters") << "1.00.9"
                                             << "1.00.16" << -1;
    QTest::newRow("padding does not matter") << "1.0.16"
                                             << "1.00.16" << 0;
    QTest::newRow("missing part is 0") << "1.00"
                                       << "1.00.0" << 0;
    QTest::newRow("missing part is older") << "1.00"
                                           << "1.00.1" << -1;
    QTest::newRow("major decides") << "2.00.00"
                                   << "1.99.99" << 1;
    QTest::newRow("empty running version") << ""
                                           << "0.00.01" << -1;
    QTest::newRow("both empty") << ""
                                << "" << 0;
    QTest::newRow("empty listed version") << "1.00.16"
                                          << "" << 1;
    QTest::newRow("text after numbers") << "1.00.16"
                                        << "1.00.beta" << -1;
    QTest::newRow("texts compare as text") << "1.00.alpha"
                                           << "1.00.beta" << -1;
    // Parts of 20 and 21 digits exceed a 64-bit integer, yet are still expected to compare in
    // numeric order.
    QTest::newRow("long numbers") << "1.99999999999999999999"
                                  << "1.100000000000000000000" << -1;
}

void TestUpdateTexts::compareVersions() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(CompareVersions(a, b), order);
    // Swapping the arguments must negate the result, so each row checks both directions.
    QCOMPARE(CompareVersions(b, a), -order);
}

// The list is INI-like: lines starting with ';' are comments, and only the section named in the
// call is read.
void TestUpdateTexts::updateList() {
    const QStringList lines = {
        QStringLiteral("; the publisher's list"),
        QStringLiteral("[Other]"),
        QStringLiteral("Version=9.99.99"),
        QStringLiteral("[cuvarium]"),
        QStringLiteral("version = 1.00.17 "),
        QStringLiteral("DOWNLOADFILEURL=https://example.invalid/Setup32.exe"),
        QStringLiteral("DownloadFileURL64=https://example.invalid/Setup64.exe"),
        QStringLiteral("ReadmeFileURL64="),
        QStringLiteral("ReadmeFileURL=https://example.invalid/readme.txt"),
        QStringLiteral("SHA256Hash64=\"ABCDEF\""),
        QStringLiteral("MD5Hash=first"),
        QStringLiteral("MD5Hash=second"),
        QStringLiteral("Version64=8.00.00"),
        QStringLiteral("[Cuvarium]"),
        QStringLiteral("UpdatePageURL=https://example.invalid/late"),
    };
    // The call asks for a differently cased name than the section header, so section and key names
    // are matched without regard to case. Spaces around keys and values are trimmed, and
    // surrounding quotes are removed from a value.
    const UpdateListEntry entry = ReadUpdateList(lines, QStringLiteral("Cuvarium"));
    QCOMPARE(entry.Version, QStringLiteral("1.00.17")); // "Version" has no 64-bit key
    // A nonempty key with the 64 suffix takes the place of the plain key. The empty
    // ReadmeFileURL64 leaves the plain readme URL in effect.
    QCOMPARE(entry.DownloadFileURL, QStringLiteral("https://example.invalid/Setup64.exe"));
    QCOMPARE(entry.ReadmeFileURL, QStringLiteral("https://example.invalid/readme.txt"));
    QCOMPARE(entry.SHA256Hash, QStringLiteral("ABCDEF"));
    // When a key repeats, the first value is kept.
    QCOMPARE(entry.MD5Hash, QStringLiteral("first"));
    QCOMPARE(entry.UpdatePageURL, QString()); // only the first section of a name counts
    QCOMPARE(entry.SHA1Hash, QString());

    // An absent section yields an empty entry.
    const UpdateListEntry missing = ReadUpdateList(lines, QStringLiteral("Absent"));
    QVERIFY(missing.Version.isEmpty() && missing.DownloadFileURL.isEmpty());
    // A header without its closing bracket, a line with nothing before '=' and a line without '='
    // are all skipped, and none of them yields a version.
    QVERIFY(ReadUpdateList(
                {QStringLiteral("[Cuvarium"), QStringLiteral("=x"), QStringLiteral("garbage")},
                QStringLiteral("Cuvarium"))
                .Version.isEmpty());
}

// Only http or https URLs with a host, with the scheme in any case, and paths starting with two
// backslashes are accepted. File and ftp URLs, plain words, drive paths and the empty string are
// Invalid. The file name is the last path segment. It is empty when the segment is missing, is
// '..' or holds a ':', and for a network path that also holds a '/'. A URL with a backslash in its
// path is Invalid as a whole.
void TestUpdateTexts::sources_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fileName");
    const int url = int(UpdateSourceKind::Url);
    const int path = int(UpdateSourceKind::NetworkPath);
    const int invalid = int(UpdateSourceKind::Invalid);
    QTest::newRow("https") << "https://updates.example.org/korvane/Setup.exe" << url << "Setup.exe";
    QTest::newRow("http, capitals") << "HTTP://host/a/b.msi" << url << "b.msi";
    QTest::newRow("no file name") << "https://host/korvane/" << url << "";
    QTest::newRow("dot dot") << "https://host/a/.." << url << "";
    QTest::newRow("backslash in the name") << "https://host/a/..\\..\\evil.exe" << invalid << "";
    QTest::newRow("stream colon") << "https://host/a/Setup.exe:x" << url << "";
    QTest::newRow("network path") << "\\\\server\\share\\Setup.exe" << path << "Setup.exe";
    QTest::newRow("network path with slashes") << "\\\\server\\share/../x" << path << "";
    QTest::newRow("local file") << "file:///etc/passwd" << invalid << "";
    QTest::newRow("ftp") << "ftp://host/Setup.exe" << invalid << "";
    QTest::newRow("plain text") << "updates" << invalid << "";
    QTest::newRow("drive path") << "C:\\Setup.exe" << invalid << "";
    QTest::newRow("no host") << "https:///Setup.exe" << invalid << "";
    QTest::newRow("empty") << "" << invalid << "";
}

void TestUpdateTexts::sources() {
    QFETCH(QString, source);
    QFETCH(int, kind);
    QFETCH(QString, fileName);
    // Kinds are compared as ints, matching the int column. The file name is checked on every row,
    // including the Invalid ones, where it must be empty.
    QCOMPARE(int(ClassifySource(source)), kind);
    QCOMPARE(DownloadFileName(source), fileName);
}

// The name is the executable's file name up to its first dot, keeping its case. When the
// executable is the rundll32 host (its name matched regardless of case), the name comes from the
// DLL named in the second argument instead.
void TestUpdateTexts::applicationName_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("name");
    QTest::newRow("windows") << "C:\\Program Files\\Korvane\\Cuvarium.exe" << QStringList()
                             << "Cuvarium";
    QTest::newRow("unix") << "/usr/bin/cuvarium" << QStringList() << "cuvarium";
    QTest::newRow("first dot") << "/opt/Cuvarium.x64.bin" << QStringList() << "Cuvarium";
    QTest::newRow("hosted by rundll32")
        << "C:\\Windows\\System32\\RUNDLL32.EXE"
        << QStringList{"rundll32.exe", "C:\\Korvane\\Cuvarium.Plugin.dll,Entry", "x"} << "Cuvarium";
}

void TestUpdateTexts::applicationName() {
    QFETCH(QString, executable);
    QFETCH(QStringList, arguments);
    QFETCH(QString, name);
    QCOMPARE(TQelAppUpdate::ApplicationNameOf(executable, arguments), name);
}

// TargetFolder returns the first candidate that exists as a folder, or an empty string when none
// does. The folders are created from last to first, so each call must pick the newly created,
// earlier one. This shows that list order is preference order.
void TestUpdateTexts::targetFolderOrder() {
    // Paths from root.filePath lie inside the temporary folder but are not created by that call.
    QTemporaryDir root;
    const QString downloads = root.filePath("data/Downloaded Installations/");
    const QString temp = root.filePath("data/Temp/");
    const QString system = root.filePath("tmp/");
    const QStringList candidates = {downloads, temp, system};
    QCOMPARE(UpdateDownload::TargetFolder(candidates), QString());
    QVERIFY(QDir().mkpath(system));
    QCOMPARE(UpdateDownload::TargetFolder(candidates), system);
    QVERIFY(QDir().mkpath(temp));
    QCOMPARE(UpdateDownload::TargetFolder(candidates), temp);
    QVERIFY(QDir().mkpath(downloads));
    QCOMPARE(UpdateDownload::TargetFolder(candidates), downloads);
    // A file of that name is no folder; the separator is added where missing.
    QVERIFY(QDir(downloads).removeRecursively());
    // Opening for writing creates an empty plain file where the first folder was, and the search
    // must pass over it.
    QFile(root.filePath("data/Downloaded Installations")).open(QIODevice::WriteOnly);
    QCOMPARE(UpdateDownload::TargetFolder(
                 {root.filePath("data/Downloaded Installations"), root.filePath("data/Temp")}),
             temp);
}

// Away from Windows, a path starting with two backslashes is expected to map to the existing local
// file it names, with backslashes read as '/'. The share path is built from a real temporary file:
// the slashes of its absolute path become backslashes, and one more backslash is put in front. A
// missing file and an ordinary server share both give an empty string.
void TestUpdateTexts::networkPathMapsToLocalFile() {
#ifdef Q_OS_WIN
    QSKIP("Windows reads network paths itself.");
#else
    QTemporaryDir root;
    QFile file(root.filePath("Setup.exe"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString share = root.filePath("Setup.exe");
    share.replace(QLatin1Char('/'), QLatin1Char('\\'));
    share.prepend(QLatin1Char('\\')); // "\\tmp\...\Setup.exe"
    QCOMPARE(NetworkPathLocalFile(share), root.filePath("Setup.exe"));
    QCOMPARE(NetworkPathLocalFile(share + QStringLiteral(".missing")), QString());
    QCOMPARE(NetworkPathLocalFile(QStringLiteral("\\\\server\\share\\Setup.exe")), QString());
#endif
}

void TestUpdateTexts::checksums() {
    QTemporaryDir root;
    const QString path = root.filePath("abc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    // Digests are expected as lowercase hex of the three bytes written above.
    QCOMPARE(FileDigest(path, THashType::htMD5),
             QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    QCOMPARE(FileDigest(path, THashType::htSHA1),
             QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    const QString sha256 =
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    QCOMPARE(FileDigest(path, THashType::htSHA256), sha256);
    // The expected digest matches in upper case, so the comparison ignores case.
    QVERIFY(ChecksumMatches(path, THashType::htSHA256, sha256.toUpper()));
    // A digest that differs only in its last character, an empty expected digest, a missing file
    // and the htNone type must all be rejected.
    QVERIFY(!ChecksumMatches(path, THashType::htSHA256, sha256.left(63) + QLatin1Char('0')));
    QVERIFY(!ChecksumMatches(path, THashType::htSHA256, QString()));
    QVERIFY(!ChecksumMatches(root.filePath("missing"), THashType::htSHA256, QString()));
    QVERIFY(!ChecksumMatches(path, THashType::htNone, QString()));
}

// Runs the slots with only a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestUpdateTexts)
#include "test_update_texts.moc"
