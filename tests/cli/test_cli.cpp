#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

CliRun RunCli(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral(CUVARIUM_CLI_PATH), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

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

const QByteArray kStatsDocument =
    "<Cuvarium><Wines>"
    "<Wine Producer=\"Clos A\" Country=\"France\" Vintage=\"2015\" Quantity=\"6\" "
    "DatePurchased=\"2019-04-02\"/>"
    "<Wine Producer=\"Clos A\" Country=\"France\" Vintage=\"2016\" Quantity=\"NV\" "
    "DateOpened=\"2021-11-20\"/>"
    "<Wine Producer=\"Tab&#9;Name\" Country=\"France\" Vintage=\"2015\" Quantity=\"12\"/>"
    "</Wines></Cuvarium>";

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

QByteArray ReadFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void info();
    void dump_data();
    void dump();
    void convertKeepsBackup();
    void stats_data();
    void stats();
    void statsUnreadableDate();
    void check();
    void errors_data();
    void errors();

private:
    QTemporaryDir m_dir;
};

void TestCli::info() {
    const QString doc = m_dir.filePath("info.xml");
    WriteFile(doc, kDocument);
    const CliRun run = RunCli({"info", doc});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("wines\t3\nproducers\t1\nappellations\t1\nbottles\t18\n"));
    QVERIFY(run.err.isEmpty());
}

void TestCli::dump_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("wines") << "wines"
                           << QByteArray("Clos A\t\tChablis\t\t\t\t\t\t6\t\t\t\t\t\t\t\t\t\t"
                                         "tab\\tline\\nback\\\\slash\n"
                                         "Clos A\tRéserve\t\t\t\t\t\t\tNV\t\t\t\t\t\t\t\t\t\t\n"
                                         "\t\t\t\t\t\t\t\t12\t\t\t\t\t\t\t\t\t\t\n");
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

void TestCli::stats_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("totals") << QStringList{}
                            << QByteArray("wines\t3\nbottles\t18\nstart\t2019-04-02\n"
                                          "end\t2021-11-20\n");
    QTest::newRow("producers") << QStringList{"--list", "producers"}
                               << QByteArray("Tab\\tName\t1\t33.33\t12\t66.67\n"
                                             "Clos A\t2\t66.67\t6\t33.33\n");
    QTest::newRow("countries") << QStringList{"--list", "countries"}
                               << QByteArray("France\t3\t100.00\t18\t100.00\n");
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

    const CliRun run = RunCli({"check", doc, "--output", out});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
    QCOMPARE(ReadFile(doc), kCheckDocument);
    QCOMPARE(ReadFile(m_dir.filePath("repaired.~xml")), QByteArray("old"));
    QCOMPARE(RunCli({"dump", out, "--table", "producers"}).out,
             QByteArray("Clos A\tBurgundy\tFrance\t\t\t2\n"));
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

void TestCli::errors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // a part of stderr
    QTest::newRow("no command") << QStringList{} << 2 << "Usage";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "frobnicate";
    QTest::newRow("missing file") << QStringList{"info"} << 2 << "--help";
    QTest::newRow("unknown table") << QStringList{"dump", "x.xml", "--table", "grapes"} << 2
                                   << "grapes";
    QTest::newRow("file not found") << QStringList{"info", "@DIR@/none.xml"} << 1 << "none.xml";
    QTest::newRow("malformed") << QStringList{"info", "@DIR@/bad.xml"} << 1 << "bad.xml";
    QTest::newRow("unknown list") << QStringList{"stats", "x.xml", "--list", "grapes"} << 2
                                  << "grapes";
}

void TestCli::errors() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    WriteFile(m_dir.filePath("bad.xml"), "<Cuvarium>\n<Wines>\n<Wine Producer=\"x\">\n</Cuvarium>\n");
    arguments.replaceInStrings("@DIR@", m_dir.path());
    const CliRun run = RunCli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
