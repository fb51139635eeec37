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

} // namespace

class TestCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void info();
    void dump_data();
    void dump();
    void convertKeepsBackup();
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
