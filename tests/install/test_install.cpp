/*
 * Runs `cmake --install` once into a temporary prefix before any slot, and every slot then
 * inspects that prefix: which files exist and are non-empty, what sits in bin, the icon pixel
 * sizes, the folders the settings code finds from the installed bin, the desktop entry, the
 * metainfo, the manual page and how documents are typed. The mimeType rows share one MIME database
 * that the first row builds under a second temporary folder, pointing the XDG variables at it for
 * all later rows. External tools go through RunTool, and their merged output becomes the failure
 * message.
 */
#include "CuvariumVersion.h"
#include "ToolRun.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/ProgramFolders.h"
#include "settings/TQelRegistryEnhanced.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Installs the build into a temporary prefix, as `cmake --install` does for a user or a package,
// and checks what a desktop sees there: the tree, the desktop entry, the metadata, the MIME type
// of a cellar document and the manual pages. Tools that a machine may lack skip their check.
namespace {

// Comes from a build definition and names the desktop entry, metainfo, MIME package and icons, so
// every one of those paths below is derived from it.
const QString kAppId = QStringLiteral(CUVARIUM_APPLICATION_ID);
const QString kMimeType = QStringLiteral("application/x-cuvarium+xml");

} // namespace

class TestInstall : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tree_data();
    void tree();
    void programsOnlyInBin();
    void applicationIconSizes();
    void programFindsItsFiles();
    void commandLineCompanionRuns();
    void desktopEntry();
    void metainfo();
    void mimeType_data();
    void mimeType();
    void manualPages();

private:
    // Resolves a relative path under the temporary prefix, which lives as long as the test object
    // and so lasts across all slots.
    QString Installed(const QString &relative) const { return m_prefix.filePath(relative); }
    QString DesktopEntry() const { return Installed("share/applications/" + kAppId + ".desktop"); }
    QString MimePackage() const { return Installed("share/mime/packages/" + kAppId + ".xml"); }

    QTemporaryDir m_prefix;
    // Holds the compiled MIME database under share/mime, an empty home for XDG_DATA_HOME, and the
    // documents each mimeType row writes.
    QTemporaryDir m_mimeRoot;
    // Set only after the database is built and the environment switched, so a row that stops early
    // leaves it false.
    bool m_mimeDatabaseBuilt = false;
};

void TestInstall::initTestCase() {
    QVERIFY(m_prefix.isValid());
    // If the install fails, initTestCase fails and Qt runs none of the other slots, so they never
    // inspect a half-filled prefix.
    const ToolRun install = RunTool(QStringLiteral(CUVARIUM_CMAKE),
                                    {"--install", CUVARIUM_BUILD_DIR, "--prefix", m_prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
}

void TestInstall::tree_data() {
    QTest::addColumn<QString>("path");
    const QStringList files{
        "bin/cuvarium",
        "bin/cuvarium-cli",
        "share/Korvane/Cuvarium/Appellations.def",
        "share/Korvane/Cuvarium/GrapeVarieties.def",
        "share/Korvane/Cuvarium/cuvarium.txt",
        "share/Korvane/Common Files/Countries.def",
        "share/applications/" + kAppId + ".desktop",
        "share/metainfo/" + kAppId + ".metainfo.xml",
        "share/mime/packages/" + kAppId + ".xml",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "share/man/man1/cuvarium.1.gz",
        "share/man/man1/cuvarium-cli.1.gz",
        "share/doc/cuvarium/copyright",
    };
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << file;
}

void TestInstall::tree() {
    QFETCH(QString, path);
    const QFileInfo file(Installed(path));
    // A zero-byte file fails too, not just a missing one.
    QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
    if (path.startsWith("bin/"))
        QVERIFY(file.isExecutable());
}

void TestInstall::programsOnlyInBin() {
    // Directories are excluded, and the list must match exactly, so any extra file installed into
    // bin fails the check.
    QCOMPARE(QDir(Installed("bin")).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name),
             QStringList({"cuvarium", "cuvarium-cli"}));
}

void TestInstall::applicationIconSizes() {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString picture = Installed(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + kAppId + ".png");
        // For a missing or unreadable file the reader reports an invalid size, so the comparison
        // fails instead of passing silently.
        QImageReader reader(picture);
        QCOMPARE(reader.size(), QSize(size, size));
    }
}

void TestInstall::programFindsItsFiles() {
    // A fresh in-memory registry holds no stored folders from this machine, so the result depends
    // on the installed bin path.
    auto backend = std::make_shared<MemoryRegistryBackend>();
    TQelRegistryEnhanced store(backend);
    store.SetKey(QStringLiteral("Software\\Korvane\\Cuvarium"));
    const ProgramFolders folders = LoadProgramFolders(store, Installed("bin"));
    QVERIFY(QFileInfo(folders.DefaultAppellations()).isFile());
    // These paths are joined by plain concatenation, so the check passes only when they end with a
    // separator.
    QVERIFY(QFileInfo(folders.defFilesPath + "GrapeVarieties.def").isFile());
    QVERIFY(QFileInfo(folders.commonDefFilesPath + "Countries.def").isFile());
    // Help > Release Notes opens <program folder>/<executable name>.txt.
    QVERIFY(QFileInfo(QDir(folders.programFolder).filePath("cuvarium.txt")).isFile());
}

void TestInstall::commandLineCompanionRuns() {
    const ToolRun help = RunTool(Installed("bin/cuvarium-cli"), {"--help"});
    QCOMPARE(help.exitCode, 0);
    // Output merges standard error, so any warning printed before the usage line also fails this.
    QVERIFY(help.output.startsWith("Usage: cuvarium-cli COMMAND"));
}

void TestInstall::desktopEntry() {
    QFile file(DesktopEntry());
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // Lines are compared whole, so a key with extra text or trailing spaces does not match.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (const QString &line :
         {QStringLiteral("GenericName=Wine Cellar Inventory"), "Icon=" + kAppId,
          QStringLiteral("Exec=cuvarium %f"), "MimeType=" + kMimeType + ";"})
        QVERIFY2(lines.contains(line), qPrintable(line));

    // The text checks above have already run, so they still count on machines without the
    // validator.
    const QString validate = FindTool("desktop-file-validate");
    if (validate.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
    const ToolRun run = RunTool(validate, {DesktopEntry()});
    // Requiring empty output as well as exit code 0 makes printed warnings fail the check too.
    QVERIFY2(run.exitCode == 0 && run.output.trimmed().isEmpty(), qPrintable(run.output));
}

void TestInstall::metainfo() {
    const QString appstream = FindTool("appstreamcli");
    if (appstream.isEmpty())
        QSKIP("appstreamcli is not installed (Debian package appstream)");
    // Only the exit code decides; the pedantic notes appear in the message when it fails.
    const ToolRun run =
        RunTool(appstream, {"validate", "--no-net", "--pedantic",
                            Installed("share/metainfo/" + kAppId + ".metainfo.xml")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
}

void TestInstall::mimeType_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");

    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    QTest::newRow("cellar document")
        << "cellar.xml" << declaration + "<Cuvarium>\n    <Wines/>\n</Cuvarium>\n"
        << kMimeType;
    QTest::newRow("empty root element") << "empty.xml" << declaration + "<Cuvarium/>\n"
                                        << kMimeType;
    QTest::newRow("comment before the root")
        << "noted.xml" << declaration + "<!-- my cellar -->\n<Cuvarium>\n</Cuvarium>\n"
        << kMimeType;
    // The name does not end in .xml, so this row passes only if the type is detected from the
    // content.
    QTest::newRow("cellar document named otherwise")
        << "cellar.backup" << declaration + "<Cuvarium>\n</Cuvarium>\n"
        << kMimeType;
    // The extension alone does not make a cellar document.
    QTest::newRow("other root element")
        << "other.xml" << declaration + "<Cellar>\n    <Wine Producer=\"A\"/>\n</Cellar>\n"
        << "application/xml";
    // A root name that merely starts with Cuvarium must stay generic XML.
    QTest::newRow("root element that only begins alike")
        << "backup.xml" << declaration + "<CuvariumBackup/>\n"
        << "application/xml";
    // Without a declaration or our root, the .xml extension still gives the generic type.
    QTest::newRow("no declaration") << "bare.xml" << QByteArray("<Other/>\n") << "application/xml";
}

// The database is built as a system's would be, from the shared MIME info of the machine and the
// installed package together, so that the generic XML type competes with ours as it does there.
void TestInstall::mimeType() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);

    // Runs on the first row only; later rows reuse the database and the environment.
    if (!m_mimeDatabaseBuilt) {
        const QString update = FindTool("update-mime-database");
        const QString system =
            QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   QStringLiteral("mime/packages/freedesktop.org.xml"));
        if (update.isEmpty() || system.isEmpty())
            QSKIP("update-mime-database or the freedesktop MIME types are not installed (Debian "
                  "package shared-mime-info)");
        const QString packages = m_mimeRoot.filePath("share/mime/packages");
        QVERIFY(QDir().mkpath(packages));
        // QFile::copy refuses an existing destination, which the flag keeps from happening.
        QVERIFY(QFile::copy(system, packages + "/freedesktop.org.xml"));
        QVERIFY(QFile::copy(MimePackage(), packages + "/" + kAppId + ".xml"));
        // Compiles the two package files into the caches that both Qt and GLib read from
        // share/mime.
        const ToolRun run = RunTool(update, {m_mimeRoot.filePath("share/mime")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        // Only this database: the machine's own (and the user's) must not answer for it.
        qputenv("XDG_DATA_DIRS", m_mimeRoot.filePath("share").toUtf8());
        // Points at a folder that is never created, so no user-level MIME definitions take part.
        qputenv("XDG_DATA_HOME", m_mimeRoot.filePath("home").toUtf8());
        m_mimeDatabaseBuilt = true;
    }
    // Each row writes under the temporary root, so documents vanish with it.
    const QString document = m_mimeRoot.filePath(name);
    QFile file(document);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    // Qt's database (KDE's file managers and this program) ...
    QCOMPARE(QMimeDatabase().mimeTypeForFile(document).name(), type);
    // ... and GLib's (GNOME's), when the machine has its gio tool.
    const QString gio = FindTool("gio");
    if (!gio.isEmpty()) {
        const ToolRun info =
            RunTool(gio, {"info", "--attributes=standard::content-type", document});
        // Only gio's printed attribute line is checked, not its exit code.
        QVERIFY2(info.output.contains("standard::content-type: " + type), qPrintable(info.output));
    }
}

void TestInstall::manualPages() {
    const QString gzip = FindTool("gzip");
    if (gzip.isEmpty())
        QSKIP("gzip is not installed");
    // -dc writes the decompressed page to standard output, which RunTool captures.
    const ToolRun page = RunTool(gzip, {"-dc", Installed("share/man/man1/cuvarium-cli.1.gz")});
    QCOMPARE(page.exitCode, 0);
    QVERIFY(page.output.startsWith(".TH CUVARIUM\\-CLI 1"));
    // One section per command that the program's own help lists.
    const ToolRun help = RunTool(Installed("bin/cuvarium-cli"), {"--help"});
    // Takes the text after the "Commands:" heading up to the first blank line, one command per
    // line; a line like "  list  Lists wines" yields the command "list" below.
    const QStringList commands =
        help.output.section("Commands:\n", 1).section("\n\n", 0, 0).split('\n', Qt::SkipEmptyParts);
    // Guards against a parse that finds nothing, which would let the loop pass vacuously.
    QVERIFY(commands.size() >= 5);
    for (const QString &line : commands) {
        const QString command = line.trimmed().section(' ', 0, 0);
        // Each command needs its own .SS subsection heading on a line by itself.
        QVERIFY2(page.output.contains("\n.SS " + command + "\n"), qPrintable(command));
    }
    QVERIFY(page.output.contains("\\-\\-table <name>"));
    QVERIFY(!page.output.contains('@')); // every placeholder filled
}

QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
