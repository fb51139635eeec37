/*
 * Runs the command-line program as a child process against small XML cellars, CSV and DEF files
 * written into one temporary directory, and compares its exit code, standard output and standard
 * error byte for byte. Each slot writes its inputs, calls RunCli once or several times and often
 * reads the result back through the program's own dump, info or check commands, so a write is
 * judged by what a later read reports. The _data slots feed table rows to the slot of the same
 * name. All slots share m_dir, so a file name reused by two slots is overwritten, and some slots
 * remove their output first.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An exit code of -1 marks a run that did not end normally, so it never equals an expected code.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program at the path given by CUVARIUM_CLI_PATH and waits up to 60000 ms, one minute.
// The exit code is kept only for a normal exit, and a crash yields -1. Both streams are read after
// the wait, so they hold everything the run printed.
CliRun RunCli(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral(CUVARIUM_CLI_PATH), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// QVERIFY inside this helper records a failed open as a test failure and returns from the helper
// only, so the calling slot goes on. Opening for writing truncates an existing file, which lets
// the backup tests plant "old" contents.
void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Three wines. The first has a tab, a newline and a backslash in its notes through XML character
// references. The second has the non-numeric quantity "NV" and a non-ASCII cuvee, and the third
// has an empty producer. With quantities 6, NV and 12 the bottle total is 18, so a quantity that
// is not a number adds nothing.
const QByteArray kDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Cuvarium>\n"
    "    <Wines>\n"
    "        <Wine Producer=\"Clos A\" Appellation=\"Chablis\" Quantity=\"6\" "
    "Notes=\"tab&#9;line&#10;back\\slash\"/>\n"
    "        <Wine Producer=\"Clos A\" Cuvee=\"Réserve\" Quantity=\"NV\"/>\n"
    "        <Wine Producer=\"\" Quantity=\"12\"/>\n"
    "    </Wines>\n"
    "    <Producers>\n"
    "        <Producer Producer=\"Clos A\" Country=\"France\"/>\n"
    "    </Producers>\n"
    "    <Appellations>\n"
    "        <Appellation Appellation=\"Chablis\"/>\n"
    "    </Appellations>\n"
    "</Cuvarium>\n";

// Two wines from Clos A and one whose producer holds a tab. The purchase and opening dates span
// 2019-04-02 to 2021-11-20, which the totals row of stats reports as start and end.
const QByteArray kStatsDocument =
    "<Cuvarium><Wines>"
    "<Wine Producer=\"Clos A\" Country=\"France\" Vintage=\"2015\" Quantity=\"6\" "
    "DatePurchased=\"2019-04-02\"/>"
    "<Wine Producer=\"Clos A\" Country=\"France\" Vintage=\"2016\" Quantity=\"NV\" "
    "DateOpened=\"2021-11-20\"/>"
    "<Wine Producer=\"Tab&#9;Name\" Country=\"France\" Vintage=\"2015\" Quantity=\"12\"/>"
    "</Wines></Cuvarium>";

// Input for check. "Nobody" is not among the Producers and "Margaux" is not among the
// Appellations. The first wine lacks the region and country that its appellation Chablis carries,
// and only the second wine has a closure type and a rating.
const QByteArray kCheckDocument =
    "<Cuvarium><Wines>"
    "<Wine Producer=\"Clos A\" Appellation=\"Chablis\"/>"
    "<Wine Producer=\"Nobody\" Appellation=\"Chablis\" Region=\"Burgundy/Chablisien\" "
    "Country=\"France\" ClosureType=\"Screwcap\" Rating=\"4\"/>"
    "<Wine Producer=\"Clos A\" Appellation=\"Margaux\"/>"
    "</Wines><Producers><Producer Producer=\"Clos A\"/></Producers>"
    "<Appellations>"
    "<Appellation Appellation=\"Chablis\" Region=\"Burgundy/Chablisien\" Country=\"France\"/>"
    "</Appellations></Cuvarium>";

// Returns "<missing>" for a file that cannot be opened, so a comparison with expected contents
// fails with a visible value instead of matching an empty file.
QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Appellations, a producer, two wines (dates day first) and a line of two fields.
const QByteArray kImportCsv = "Appellation;Region;Country\r\n"
                              "Margaux;Bordeaux;France\r\n"
                              "Chablis;Bourgogne;France\r\n"
                              "Clos A;Bourgogne;France;Anne\r\n"
                              "Clos A;;Chablis;Bourgogne;France;;;;6;;;05/01/2020;;;;;;\r\n"
                              "Mas B;;Cahors;Sud-Ouest;France;;;;1;;;;;;;;;\r\n"
                              "two;fields\r\n";
// The line starting with "#" adds nothing. The import reports one appellation from this file:
// Pauillac, then a tab, then Bordeaux and France split by "|".
const QByteArray kImportDef = "# list\nPauillac\tBordeaux|France\n";

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    // Stops the run early if the temporary directory could not be created, since every slot writes
    // into it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void info();
    void dump_data();
    void dump();
    void convertKeepsBackup();
    void importIntoNewThenExisting();
    void importOptions_data();
    void importOptions();
    void exportTable_data();
    void exportTable();
    void stats_data();
    void stats();
    void statsUnreadableDate();
    void check();
    void pdf_data();
    void pdf();
    void errors_data();
    void errors();

private:
    // Removed with everything in it when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestCli::info() {
    const QString doc = m_dir.filePath("info.xml");
    WriteFile(doc, kDocument);
    const CliRun run = RunCli({"info", doc});
    QCOMPARE(run.exitCode, 0);
    // Fields are separated by tabs. Bottles are 18 = 6 + 12, and the "NV" quantity adds nothing.
    QCOMPARE(run.out, QByteArray("wines\t3\nproducers\t1\nappellations\t1\nbottles\t18\n"));
    QVERIFY(run.err.isEmpty());
}

// In dump output each record is one line with fields joined by tabs. A tab, newline or backslash
// inside a field is written as \t, \n or \\, so a record never spans two lines. A wine row has 19
// fields, which is 18 tabs.
void TestCli::dump_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("wines") << "wines"
                           << QByteArray("Clos A\t\tChablis\t\t\t\t\t\t6\t\t\t\t\t\t\t\t\t\t"
                                         "tab\\tline\\nback\\\\slash\n"
                                         "Clos A\tRéserve\t\t\t\t\t\t\tNV\t\t\t\t\t\t\t\t\t\t\n"
                                         "\t\t\t\t\t\t\t\t12\t\t\t\t\t\t\t\t\t\t\n");
    // The producer row ends in 2, the number of wines naming Clos A. The appellation row ends in
    // 1, for the one Chablis wine.
    QTest::newRow("producers") << "producers" << QByteArray("Clos A\t\tFrance\t\t\t2\n");
    QTest::newRow("appellations") << "appellations" << QByteArray("Chablis\t\t\t1\n");
}

void TestCli::dump() {
    QFETCH(QString, table);
    QFETCH(QByteArray, expected);
    const QString doc = m_dir.filePath("dump.xml");
    WriteFile(doc, kDocument);
    const CliRun run = RunCli({"dump", doc, "--table", table});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
}

// convert overwrites its target but first keeps the target's old contents in a backup whose
// extension gains a tilde: out.xml becomes out.~xml.
void TestCli::convertKeepsBackup() {
    const QString in = m_dir.filePath("in.xml");
    const QString out = m_dir.filePath("out.xml");
    WriteFile(in, kDocument);
    WriteFile(out, "old");
    const CliRun run = RunCli({"convert", in, out});
    QCOMPARE(run.exitCode, 0);
    QFile backup(m_dir.filePath("out.~xml"));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), QByteArray("old"));
    // What convert wrote reads back to the same rows.
    const CliRun original = RunCli({"dump", in});
    const CliRun converted = RunCli({"dump", out});
    QCOMPARE(converted.exitCode, 0);
    QCOMPARE(converted.out, original.out);
}

void TestCli::importIntoNewThenExisting() {
    const QString doc = m_dir.filePath("imported.xml");
    const QString csv = m_dir.filePath("cellar.csv");
    const QString def = m_dir.filePath("list.def");
    WriteFile(csv, kImportCsv);
    WriteFile(def, kImportDef);

    // One summary line per imported file, in argument order. From the CSV: 2 wines, the producer
    // Clos A, the appellations Margaux and Chablis, and 1 error for the line "two;fields". The
    // header line is not counted as an appellation.
    const CliRun run = RunCli({"import", doc, csv, def});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QCOMPARE(run.out, (csv + ": 2 wine(s), 1 producer(s), 2 appellation(s), 1 error(s)\n" + def +
                       ": 0 wine(s), 0 producer(s), 1 appellation(s), 0 error(s)\n")
                          .toUtf8());
    // Sorted on all columns; counts from the wines, auto-populated rows included.
    QCOMPARE(RunCli({"dump", doc, "--table", "appellations"}).out,
             QByteArray("Margaux\tBordeaux\tFrance\t0\nPauillac\tBordeaux\tFrance\t0\n"
                        "Chablis\tBourgogne\tFrance\t1\nCahors\tSud-Ouest\tFrance\t1\n"));
    // Mas B exists only because a wine names it. Its region and country come from that wine, and
    // each producer counts 1 wine.
    QCOMPARE(RunCli({"dump", doc, "--table", "producers"}).out,
             QByteArray("Clos A\tBourgogne\tFrance\tAnne\t\t1\nMas B\tSud-Ouest\tFrance\t\t\t1\n"));
    // There are 4 appellations: Margaux and Chablis from the CSV, Pauillac from the DEF, and
    // Cahors added from a wine. Bottles are 7 = 6 + 1.
    QCOMPARE(RunCli({"info", doc}).out,
             QByteArray("wines\t2\nproducers\t2\nappellations\t4\nbottles\t7\n"));

    // Into the existing cellar: wines appended again, the previous file kept as its backup.
    const QByteArray first = ReadFile(doc);
    // A second import of the same CSV adds both wines again, giving 4 wines and 14 bottles, but no
    // producer or appellation, since those already exist.
    QCOMPARE(RunCli({"import", doc, csv}).exitCode, 0);
    QCOMPARE(ReadFile(m_dir.filePath("imported.~xml")), first);
    QCOMPARE(RunCli({"info", doc}).out,
             QByteArray("wines\t4\nproducers\t2\nappellations\t4\nbottles\t14\n"));

    // A file that cannot be imported saves nothing, also what the files before it held.
    const QByteArray before = ReadFile(doc);
    // missing.csv comes after a readable file, yet the cellar stays byte for byte the same, so
    // nothing is saved unless every file can be read. A file that cannot be read gives exit 1.
    const CliRun failed = RunCli({"import", doc, csv, m_dir.filePath("missing.csv")});
    QCOMPARE(failed.exitCode, 1);
    QCOMPARE(ReadFile(doc), before);
}

void TestCli::importOptions_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("expected");
    // Without auto producers, only Clos A exists, because it has its own CSV line. Mas B, named
    // only by a wine, is not added.
    QTest::newRow("no auto producers") << QStringList{"--no-auto-producers"} << "producers"
                                       << QByteArray("Clos A\tBourgogne\tFrance\tAnne\t\t1\n");
    QTest::newRow("no auto appellations")
        << QStringList{"--no-auto-appellations"} << "appellations"
        << QByteArray("Margaux\tBordeaux\tFrance\t0\nChablis\tBourgogne\tFrance\t1\n");
    // Without sorting, appellations keep the order in which they were imported, and the auto-added
    // Cahors comes after the listed ones. The sorted order in importIntoNewThenExisting differs.
    QTest::newRow("no sort") << QStringList{"--no-sort"} << "appellations"
                             << QByteArray("Margaux\tBordeaux\tFrance\t0\n"
                                           "Chablis\tBourgogne\tFrance\t1\n"
                                           "Cahors\tSud-Ouest\tFrance\t1\n");
    // The CSV date 05/01/2020 becomes 2020-01-05 when read day first and 2020-05-01 when read
    // month first.
    QTest::newRow("day first") << QStringList{"--date-order", "dmy"} << "wines"
                               << QByteArray("2020-01-05");
    QTest::newRow("month first") << QStringList{"--date-order", "mdy"} << "wines"
                                 << QByteArray("2020-05-01");
}

void TestCli::importOptions() {
    QFETCH(QStringList, options);
    QFETCH(QString, table);
    QFETCH(QByteArray, expected);
    const QString doc = m_dir.filePath("options.xml");
    // Removed first so every row imports into a new cellar instead of appending to the cellar of
    // the previous row.
    QFile::remove(doc);
    const QString csv = m_dir.filePath("options.csv");
    WriteFile(csv, kImportCsv);
    const CliRun run = RunCli(QStringList{"import"} + options + QStringList{doc, csv});
    QCOMPARE(run.exitCode, 0);
    const QByteArray dump = RunCli({"dump", doc, "--table", table}).out;
    // A wine row has many fields, so only the date is looked for, with a tab on each side.
    if (table == "wines")
        QVERIFY2(dump.contains("\t" + expected + "\t"), dump.constData());
    else
        QCOMPARE(dump, expected);
}

// Each row exports one table of kDocument, with quotes added to its notes, over an existing file.
// The extension of the file picks the format.
void TestCli::exportTable_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QByteArray>("bytes");
    // The CSV output quotes every field, ends lines with CRLF and starts with a line of column
    // captions.
    QTest::newRow("appellations as CSV")
        << "appellations"
        << "out.csv"
        << QByteArray("\"Appellation\",\"Region\",\"Country\"\r\n\"Chablis\",\"\",\"\"\r\n");
    QTest::newRow("producers as CSV")
        << "producers"
        << "out.csv"
        << QByteArray("\"Producer\",\"Region\",\"Country\",\"Winemakers\",\"Notes\"\r\n"
                      "\"Clos A\",\"\",\"France\",\"\",\"\"\r\n");
    // Inside a quoted field a quote is doubled, while tab, newline and backslash stay raw, unlike
    // in dump. Empty fields still appear as "".
    QTest::newRow("wines as CSV, document order, quotes doubled")
        << "wines"
        << "out.csv"
        << QByteArray("\"Producer\",\"Cuvee\",\"Appellation\",\"Region\",\"Country\","
                      "\"Vintage\",\"Color\",\"Grape Varieties\",\"Quantity\",\"Volume\","
                      "\"Closure Type\",\"Date Purchased\",\"Location Purchased\",\"Date "
                      "Opened\",\"Rating\",\"Drink By\",\"Sweetness\",\"Alcohol Content (%)\","
                      "\"Notes\"\r\n"
                      "\"Clos A\",\"\",\"Chablis\"" +
                      QByteArray(",\"\"").repeated(5) + ",\"6\"" + QByteArray(",\"\"").repeated(9) +
                      ",\"say \"\"tab\"\"\tline\nback\\slash\"\r\n"
                      "\"Clos A\",\"R\xc3\xa9serve\"" +
                      QByteArray(",\"\"").repeated(6) + ",\"NV\"" +
                      QByteArray(",\"\"").repeated(10) + "\r\n" + "\"\"" +
                      QByteArray(",\"\"").repeated(7) + ",\"12\"" +
                      QByteArray(",\"\"").repeated(10) + "\r\n")
               .replace("R\xc3\xa9serve", "R\xe9serve");
    // The DEF output is the name, a tab, then region and country joined by "|" (here both empty),
    // with a CRLF line end.
    QTest::newRow("appellations as DEF") << "appellations"
                                         << "out.def" << QByteArray("Chablis\t|\r\n");
}

void TestCli::exportTable() {
    QFETCH(QString, table);
    QFETCH(QString, out);
    QFETCH(QByteArray, bytes);
    const QString doc = m_dir.filePath("export.xml");
    QByteArray document = kDocument;
    // Puts quote entities into the notes so the CSV rows can check that quotes are doubled.
    WriteFile(doc, document.replace("Notes=\"tab", "Notes=\"say &quot;tab&quot;"));
    const QString path = m_dir.filePath(out);
    WriteFile(path, "old");
    const CliRun run = RunCli({"export", doc, "--table", table, path});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QCOMPARE(ReadFile(path), bytes);
    // For "out.csv" the backup name is the path without its last three characters, plus "~", plus
    // the extension: "out.~csv".
    QCOMPARE(ReadFile(path.chopped(3) + "~" + out.right(3)), QByteArray("old"));
}

// With no option, stats prints totals. With --list it prints one line per group: name, wines,
// their percent of all wines, bottles, and their percent of all bottles.
void TestCli::stats_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("totals") << QStringList{}
                            << QByteArray("wines\t3\nbottles\t18\nstart\t2019-04-02\n"
                                          "end\t2021-11-20\n");
    // Tab\tName has 1 of 3 wines (33.33) but 12 of 18 bottles (66.67), and Clos A has 2 wines
    // (66.67) and 6 bottles (33.33). Tab\tName comes first although it has fewer wines, and its
    // tab is escaped as in dump.
    QTest::newRow("producers") << QStringList{"--list", "producers"}
                               << QByteArray("Tab\\tName\t1\t33.33\t12\t66.67\n"
                                             "Clos A\t2\t66.67\t6\t33.33\n");
    QTest::newRow("countries") << QStringList{"--list", "countries"}
                               << QByteArray("France\t3\t100.00\t18\t100.00\n");
    // No wine has a color, so all three fall into one group with an empty name.
    QTest::newRow("empty groups") << QStringList{"--list", "colors"}
                                  << QByteArray("\t3\t100.00\t18\t100.00\n");
}

void TestCli::stats() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    const QString doc = m_dir.filePath("stats.xml");
    WriteFile(doc, kStatsDocument);
    const CliRun run = RunCli(QStringList{"stats", doc} + options);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
    QVERIFY(run.err.isEmpty());
}

void TestCli::statsUnreadableDate() {
    const QString doc = m_dir.filePath("baddate.xml");
    // A date written with slashes makes the totals fail: exit 1, nothing on stdout, and stderr
    // naming the date and the wine's producer and cuvee.
    WriteFile(doc, "<Cuvarium><Wines><Wine Producer=\"Clos A\" Cuvee=\"Vieilles Vignes\" "
                   "Quantity=\"1\" DateOpened=\"2021/11/20\"/></Wines></Cuvarium>");
    const CliRun run = RunCli({"stats", doc});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err, QByteArray("'2021/11/20' is not a valid date.\nProducer: Clos A\n"
                                 "Cuvee: Vieilles Vignes\n"));
    // A list does not need the dates.
    const CliRun list = RunCli({"stats", doc, "--list", "producers"});
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.out, QByteArray("Clos A\t1\t100.00\t1\t100.00\n"));
}

void TestCli::check() {
    const QString doc = m_dir.filePath("check.xml");
    const QString out = m_dir.filePath("repaired.xml");
    WriteFile(doc, kCheckDocument);
    WriteFile(out, "old");
    // check reports the unknown names first, then counts of unknown appellations and of the
    // regions and countries it repaired.
    const QByteArray expected = "Unknown producer : Nobody\n"
                                "Unknown appellation : Margaux\n"
                                "1 unknown appellation has been found.\n"
                                "2 regions have been fixed.\n"
                                "2 countries have been fixed.\n";
    // Without --output nothing is written.
    const CliRun dryRun = RunCli({"check", doc});
    QCOMPARE(dryRun.exitCode, 0);
    QCOMPARE(dryRun.out, expected);
    QCOMPARE(ReadFile(doc), kCheckDocument);
    QCOMPARE(ReadFile(out), QByteArray("old"));

    // Even with --output, check leaves the input as it was. The old repaired.xml becomes
    // repaired.~xml.
    const CliRun run = RunCli({"check", doc, "--output", out});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
    QCOMPARE(ReadFile(doc), kCheckDocument);
    QCOMPARE(ReadFile(m_dir.filePath("repaired.~xml")), QByteArray("old"));
    // Clos A's region becomes Burgundy, the part of Chablis's region before the slash, and the
    // producer counts 2 wines.
    QCOMPARE(RunCli({"dump", out, "--table", "producers"}).out,
             QByteArray("Clos A\tBurgundy\tFrance\t\t\t2\n"));
    // The first wine takes its region and country from Chablis. Margaux, not among the
    // Appellations, supplies nothing. Wines without a closure type or a rating come out as Natural
    // Cork and 0.
    QCOMPARE(RunCli({"dump", out}).out,
             QByteArray("Clos A\t\tChablis\tBurgundy/Chablisien\tFrance\t\t\t\t\t\t"
                        "Natural Cork\t\t\t\t0\t\t\t\t\n"
                        "Nobody\t\tChablis\tBurgundy/Chablisien\tFrance\t\t\t\t\t\t"
                        "Screwcap\t\t\t\t4\t\t\t\t\n"
                        "Clos A\t\tMargaux\t\t\t\t\t\t\t\tNatural Cork\t\t\t\t0\t\t\t\t\n"));
    // The repaired cellar has nothing left to repair but the unknown names.
    QCOMPARE(RunCli({"check", out}).out, QByteArray("Unknown producer : Nobody\n"
                                                    "Unknown appellation : Margaux\n"
                                                    "1 unknown appellation has been found.\n"));
    // An output that cannot be written is reported after the check's own lines.
    const CliRun failed = RunCli({"check", doc, "--output", m_dir.filePath("no/such/out.xml")});
    QCOMPARE(failed.exitCode, 1);
    QCOMPARE(failed.out, expected);
    QVERIFY2(failed.err.contains("out.xml"), failed.err.constData());
}

void TestCli::pdf_data() {
    QTest::addColumn<QStringList>("options");
    // true expects more than one page.
    QTest::addColumn<bool>("severalPages"); // else one
    QTest::newRow("wines") << QStringList{"--table", "wines"} << true;
    // The filter is given in upper case while the regions read Médoc. The wines this filter leaves
    // must fit on one page.
    QTest::newRow("wines, filtered") << QStringList{"--filter", "MÉDOC"} << false;
    // Ten wines have a drink-by year of 2001 and the rest 2999. The ready-to-drink report must fit
    // on one page.
    QTest::newRow("ready to drink") << QStringList{"--ready-to-drink"} << false;
    QTest::newRow("appellations") << QStringList{"--table", "appellations"} << false;
}

void TestCli::pdf() {
    QFETCH(QStringList, options);
    QFETCH(bool, severalPages);
    // Enough wines for several pages, a few of them from the Médoc.
    QByteArray document = "<Cuvarium><Wines>";
    // There are 150 wines. Those with i = 0, 50 and 100 are in Bordeaux/Médoc and the rest in
    // Loire, and i from 140 to 149 get the drink-by year 2001.
    for (int i = 0; i < 150; ++i)
        document += "<Wine Producer=\"Château " + QByteArray::number(i) + "\" Region=\"" +
                    (i % 50 ? "Loire" : "Bordeaux/Médoc") + "\" Quantity=\"2\" DrinkBy=\"" +
                    (i < 140 ? "2999" : "2001") + "\"/>";
    document += "</Wines><Appellations><Appellation Appellation=\"Pauillac\"/></Appellations>"
                "</Cuvarium>";
    const QString doc = m_dir.filePath("pdf.xml");
    WriteFile(doc, document);
    const QString out = m_dir.filePath("report.pdf");
    // Removed so that a PDF left by an earlier row cannot pass for this row's output.
    QFile::remove(out);
    const CliRun run = RunCli(QStringList{"pdf", doc} + options + QStringList{out});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.out.isEmpty());
    const QByteArray bytes = ReadFile(out);
    QVERIFY(bytes.startsWith("%PDF-"));
    // Counts page objects. Requiring a newline or carriage return right after "/Type /Page" keeps
    // the "/Type /Pages" entries out of the count.
    const qsizetype pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r");
    QVERIFY2(severalPages ? pages > 1 : pages == 1, qPrintable(QString::number(pages)));
}

// Exit 2 is expected for arguments the program rejects and 1 for a file it cannot read or write.
// The message only needs to appear somewhere in stderr.
void TestCli::errors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // a part of stderr
    QTest::newRow("no command") << QStringList{} << 2 << "Usage";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "frobnicate";
    QTest::newRow("missing file") << QStringList{"info"} << 2 << "--help";
    // x.xml does not exist, yet the exit code is 2, not 1, so the table name is rejected before
    // any file is read.
    QTest::newRow("unknown table")
        << QStringList{"dump", "x.xml", "--table", "grapes"} << 2 << "grapes";
    QTest::newRow("file not found") << QStringList{"info", "@DIR@/none.xml"} << 1 << "none.xml";
    QTest::newRow("malformed") << QStringList{"info", "@DIR@/bad.xml"} << 1 << "bad.xml";
    QTest::newRow("import: nothing to import")
        << QStringList{"import", "@DIR@/c.xml"} << 2 << "at least 2";
    // list.CSV exists, but its upper-case extension is rejected with exit 2, and c.xml is never
    // written, not even with good.csv imported.
    QTest::newRow("import: extension in upper case")
        << QStringList{"import", "@DIR@/c.xml", "@DIR@/good.csv", "@DIR@/list.CSV"} << 2
        << "list.CSV";
    QTest::newRow("import: no extension")
        << QStringList{"import", "@DIR@/c.xml", "@DIR@/list"} << 2 << "list";
    QTest::newRow("import: no such file")
        << QStringList{"import", "@DIR@/c.xml", "@DIR@/good.csv", "@DIR@/none.def"} << 1
        << "none.def";
    QTest::newRow("import: unknown date order")
        << QStringList{"import", "--date-order", "ymd", "@DIR@/c.xml", "@DIR@/good.csv"} << 2
        << "ymd";
    QTest::newRow("import: malformed cellar")
        << QStringList{"import", "@DIR@/bad.xml", "@DIR@/good.csv"} << 1 << "bad.xml";
    // The directory "gone" is never created, so the cellar cannot be written there.
    QTest::newRow("import: cellar cannot be written")
        << QStringList{"import", "@DIR@/gone/c.xml", "@DIR@/good.csv"} << 1 << "c.xml";
    QTest::newRow("export: no table")
        << QStringList{"export", "@DIR@/good.xml", "@DIR@/out.csv"} << 2 << "--table";
    QTest::newRow("export: extension in upper case")
        << QStringList{"export", "@DIR@/good.xml", "--table", "wines", "@DIR@/out.CSV"} << 2
        << "out.CSV";
    QTest::newRow("export: wines to DEF")
        << QStringList{"export", "@DIR@/good.xml", "--table", "wines", "@DIR@/out.def"} << 2
        << "out.def";
    QTest::newRow("export: no such document")
        << QStringList{"export", "@DIR@/none.xml", "--table", "wines", "@DIR@/out.csv"} << 1
        << "none.xml";
    QTest::newRow("export: cannot be written")
        << QStringList{"export", "@DIR@/good.xml", "--table", "wines", "@DIR@/gone/out.csv"} << 1
        << "out.csv";
    QTest::newRow("unknown list") << QStringList{"stats", "x.xml", "--list", "grapes"} << 2
                                  << "grapes";
    QTest::newRow("pdf: unknown table")
        << QStringList{"pdf", "@DIR@/good.xml", "--table", "grapes", "@DIR@/out.pdf"} << 2
        << "grapes";
    // --ready-to-drink is accepted only together with the wines table.
    QTest::newRow("pdf: ready producers")
        << QStringList{"pdf",       "@DIR@/good.xml",   "--table",
                       "producers", "--ready-to-drink", "@DIR@/out.pdf"}
        << 2 << "wines only";
    QTest::newRow("pdf: no such document")
        << QStringList{"pdf", "@DIR@/none.xml", "@DIR@/out.pdf"} << 1 << "none.xml";
    QTest::newRow("pdf: cannot be written")
        << QStringList{"pdf", "@DIR@/good.xml", "@DIR@/gone/out.pdf"} << 1 << "out.pdf";
}

void TestCli::errors() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // The Wine and Wines elements are never closed, which makes bad.xml malformed.
    WriteFile(m_dir.filePath("bad.xml"),
              "<Cuvarium>\n<Wines>\n<Wine Producer=\"x\">\n</Cuvarium>\n");
    WriteFile(m_dir.filePath("good.xml"), kDocument);
    WriteFile(m_dir.filePath("good.csv"), kImportCsv);
    WriteFile(m_dir.filePath("list.CSV"), kImportCsv);
    // Every @DIR@ becomes the temporary directory. Rows without it keep relative names that name
    // no existing file.
    arguments.replaceInStrings("@DIR@", m_dir.path());
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Errors go to stderr only.
    QVERIFY(run.out.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // A failed import writes no cellar, a failed report no file.
    QVERIFY(!QFile::exists(m_dir.filePath("c.xml")));
    QVERIFY(!QFile::exists(m_dir.filePath("out.pdf")));
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
