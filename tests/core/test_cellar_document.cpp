/*
 * Checks reading and writing the cellar's XML document: text round trips, exact output bytes, and
 * a loose input layout. It also checks that malformed, hostile and oversized input is refused with
 * the position and file name reported while the cellar stays unchanged. Further tests cover
 * declared and detected encodings, bounded progress callbacks, saving with a backup copy, and
 * keeping the previous file when a save fails. ReadBytes and WriteBytes run the reader and writer
 * on in-memory buffers, while OpenXMLFile and SaveXMLFile use fixtures and temporary folders. Dump
 * flattens all three tables so a whole cellar can be compared before and after.
 */
#include "cellar/Cellar.h"
#include "document/BackupCopy.h"
#include "document/CellarDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// QFINDTESTDATA finds the fixture next to the test sources or the build, so the test does not
// depend on the working directory.
QString FixturePath(const QString &name) {
    return QFINDTESTDATA(QStringLiteral("fixtures/document/") + name);
}

// The list is sized to every wine column, so cells not given stay empty.
QStringList WineCells(const QString &producer, const QString &appellation,
                      const QString &notes = {}) {
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = producer;
    cells[WineColumn::Appellation] = appellation;
    cells[WineColumn::Notes] = notes;
    return cells;
}

// Every row of the three tables with its reference count, for whole-cellar comparisons.
QList<QStringList> Dump(const Cellar &cellar) {
    // Each table starts with a header row holding its row count, so missing or extra rows show up
    // even when the cells agree.
    QList<QStringList> rows;
    for (const CellarTable *table :
         {&cellar.Wines(), &cellar.Producers(), &cellar.Appellations()}) {
        rows.append({QStringLiteral("table"), QString::number(table->RowCount())});
        for (int row = 0; row < table->RowCount(); ++row) {
            QStringList cells = table->RowCells(row);
            // Only tables that report reference counts get the extra cell. In the expected dumps
            // that means producer and appellation rows, not wine rows.
            if (table->HasReferenceCounts())
                cells.append(QString::number(table->ReferenceCount(row)));
            rows.append(cells);
        }
    }
    return rows;
}

// The bytes are copied because QBuffer needs a modifiable array. "test.xml" is the name that error
// messages must quote.
DocumentResult ReadBytes(const QByteArray &bytes, Cellar &cellar,
                         const DocumentProgress &progress = {}) {
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return ReadCellarDocument(buffer, cellar, QStringLiteral("test.xml"), progress);
}

// A failed write is only logged; the caller gets whatever bytes were produced and compares them.
QByteArray WriteBytes(const Cellar &cellar, const DocumentProgress &progress = {}) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const DocumentResult result = WriteCellarDocument(buffer, cellar, progress);
    if (!result.ok)
        qWarning() << result.message;
    return data;
}

// A cellar with one row in each table, to show that a failed read leaves it alone.
void FillSample(Cellar &cellar) {
    cellar.Wines().AppendRow(WineCells(QStringLiteral("Kept"), QStringLiteral("Somewhere")));
    cellar.Producers().AppendRow({QStringLiteral("Kept")});
    cellar.Appellations().AppendRow({QStringLiteral("Somewhere")});
    // Counts are rebuilt and the appellation flag is cleared, so a failed read can be shown to
    // leave both untouched.
    cellar.RebuildReferenceCounts();
    cellar.SetAppellationsChanged(false);
}

// A device that claims to hold far more than any cellar document.
class HugeDevice : public QIODevice {
public:
    HugeDevice() { open(QIODevice::ReadOnly); }
    // Two to the fortieth power bytes, one tebibyte.
    qint64 size() const override { return qint64(1) << 40; }

protected:
    // Reading would supply blanks without end; the test expects the size check to refuse the
    // device before any read, so pos stays 0.
    qint64 readData(char *data, qint64 maxSize) override {
        std::fill_n(data, maxSize, ' ');
        return maxSize;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

QByteArray Document(const QByteArray &body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cuvarium>\n" + body + "\n</Cuvarium>\n";
}

} // namespace

class TestCellarDocument : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void writtenBytes();
    void readsRowsWhereverTheyStand();
    void malformedLeavesTablesAlone_data();
    void malformedLeavesTablesAlone();
    void encodings_data();
    void encodings();
    void illFormedFixturesAreRefused_data();
    void illFormedFixturesAreRefused();
    void declaredEncodingsFixtures_data();
    void declaredEncodingsFixtures();
    void hostileInputEnds();
    void progressIsBounded();
    void saveMakesBackupAndReadsBack();
    void failedSaveKeepsPreviousFile();
    void openMissingFileChangesNothing();
};

// Text XML can carry must come back unchanged. NUL, controls below 0x20 other than tab, LF and CR,
// lone surrogates, and U+FFFE and U+FFFF must come back as U+FFFD instead. DEL and C1 characters
// are allowed and stay.
void TestCellarDocument::roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    auto same = [](const char *name, const QString &text) { QTest::newRow(name) << text << text; };
    same("plain", QStringLiteral("Clos des Mouches"));
    same("markup characters", QStringLiteral("A & B <i>\"best\"</i> 'x' >"));
    same("entity lookalike", QStringLiteral("&amp; &#9; &lt;"));
    same("blanks kept", QStringLiteral("  two  blanks around  "));
    same("tab LF CR", QStringLiteral("a\tb\nc\rd\r\ne"));
    same("non-ASCII", QStringLiteral("Château Müller, Ürzig – Ñ € ÿ 日本"));
    same("outside the BMP", QString::fromUtf8("Cuvée \xF0\x9F\x8D\xB7 \xF0\x9D\x84\x9E"));
    same("C1 and DEL", QStringLiteral("\u007F\u0085\u009F"));
    const QString replacement(QChar(0xFFFD));
    // The QString is built with an explicit length of 7, so the embedded NUL is part of the text
    // instead of ending it.
    const char16_t controls[] = u"a\u0001b\u001Fc\u0000d";
    QTest::newRow("controls") << QString(reinterpret_cast<const QChar *>(controls), 7)
                              << "a" + replacement + "b" + replacement + "c" + replacement + "d";
    QTest::newRow("lone surrogates")
        << QString::fromUtf16(u"x") + QChar(0xD800) + "y" + QChar(0xDC00)
        << "x" + replacement + "y" + replacement;
    QTest::newRow("non-characters")
        << QString(QChar(0xFFFE)) + QChar(0xFFFF) << replacement + replacement;
}

void TestCellarDocument::roundTrip() {
    QFETCH(QString, text);
    QFETCH(QString, expected);

    Cellar cellar;
    QStringList wine(WineColumn::Count);
    for (int column = 0; column < WineColumn::Count; ++column)
        wine[column] = column % 3 == 1 ? QString() : text + QString::number(column);
    cellar.Wines().AppendRow(wine);
    cellar.Wines().AppendRow(WineCells(QString(), text)); // empty key, text elsewhere
    cellar.Producers().AppendRow({text, QString(), text, text, text});
    cellar.Appellations().AppendRow({QString(), text, QString()});

    Cellar reread;
    const DocumentResult result = ReadBytes(WriteBytes(cellar), reread);
    QVERIFY2(result.ok, qPrintable(result.message));

    // Both rows must survive, including the one whose key column is empty.
    QCOMPARE(reread.Wines().RowCount(), 2);
    for (int column = 0; column < WineColumn::Count; ++column) {
        const QString cell = column % 3 == 1 ? QString() : expected + QString::number(column);
        QCOMPARE(reread.Wines().Cell(0, column), cell);
    }
    QCOMPARE(reread.Wines().RowCells(1), WineCells(QString(), expected));
    QCOMPARE(reread.Producers().RowCells(0),
             QStringList({expected, QString(), expected, expected, expected}));
    QCOMPARE(reread.Appellations().RowCells(0), QStringList({QString(), expected, QString()}));
}

// The writer uses CR LF line ends and four-space indents. It omits empty attributes but always
// writes Producer, even when empty. It escapes & and " in values, and writes an empty table as a
// self-closing element.
void TestCellarDocument::writtenBytes() {
    Cellar cellar;
    QStringList first = WineCells(QStringLiteral("Domaine Alpha"), QStringLiteral("Chablis"));
    first[WineColumn::Vintage] = QStringLiteral("2019");
    first[WineColumn::Quantity] = QStringLiteral("6");
    first[WineColumn::AlcoholContent] = QStringLiteral("12.5");
    cellar.Wines().AppendRow(first); // no Cuvee, no Notes: not written
    cellar.Wines().AppendRow(WineCells(QString(), QString(), QStringLiteral("R&D \"x\"")));
    cellar.Producers().AppendRow(
        {QStringLiteral("Domaine Alpha"), QStringLiteral("Burgundy"), QStringLiteral("France")});

    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<Cuvarium>\r\n"
        "    <Wines>\r\n"
        "        <Wine Producer=\"Domaine Alpha\" Appellation=\"Chablis\" Vintage=\"2019\" "
        "Quantity=\"6\" AlcoholContent=\"12.5\"/>\r\n"
        "        <Wine Producer=\"\" Notes=\"R&amp;D &quot;x&quot;\"/>\r\n"
        "    </Wines>\r\n"
        "    <Producers>\r\n"
        "        <Producer Producer=\"Domaine Alpha\" Region=\"Burgundy\" Country=\"France\"/>\r\n"
        "    </Producers>\r\n"
        "    <Appellations/>\r\n"
        "</Cuvarium>\r\n";
    QCOMPARE(WriteBytes(cellar), expected);

    // Even an empty cellar gets all three table elements.
    Cellar empty;
    QCOMPARE(WriteBytes(empty), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                           "<Cuvarium>\r\n"
                                           "    <Wines/>\r\n"
                                           "    <Producers/>\r\n"
                                           "    <Appellations/>\r\n"
                                           "</Cuvarium>\r\n"));
}

// The sample rows are replaced, and reference counts are recomputed from the read rows. Two wines
// name Domaine Alpha and Chablis, so the first producer and appellation rows count 2. A second
// producer row with the same key counts 0. A successful read sets the appellation flag.
void TestCellarDocument::readsRowsWhereverTheyStand() {
    Cellar cellar;
    FillSample(cellar);
    const DocumentResult result =
        OpenXMLFile(FixturePath(QStringLiteral("loose-layout.xml")), cellar);
    QVERIFY2(result.ok, qPrintable(result.message));

    QStringList first = WineCells(QStringLiteral("Domaine Alpha"), QStringLiteral("Chablis"));
    first[WineColumn::Vintage] = QStringLiteral("2019"); // "Colour" matches no column
    QStringList second = WineCells(QStringLiteral("Domaine Alpha"), QStringLiteral("Chablis"));
    second[WineColumn::Quantity] = QStringLiteral("6");
    QStringList third = WineCells(QStringLiteral("Bodega Beta"), QStringLiteral("Rioja"));
    third[WineColumn::Quantity] = QStringLiteral("2");
    const QString none;
    const QList<QStringList> expected = {
        {"table", "3"},
        first,
        second,
        third,
        {"table", "2"},
        {"Domaine Alpha", "Burgundy", "France", none, none, "2"},
        {"Domaine Alpha", none, "France", none, "second row, same key", "0"},
        {"table", "2"},
        {"Chablis", "Burgundy", "France", "2"},
        {none, "Rioja", "Spain", "0"},
    };
    QCOMPARE(Dump(cellar), expected);
    QVERIFY(cellar.AppellationsChanged());
}

void TestCellarDocument::malformedLeavesTablesAlone_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // a part of the message
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    QTest::newRow("mismatched end tag")
        << Document("    <Wines>\n        <Wine Producer=\"A\"/>\n    </Wine>") << "does not match"
        << 5 << 7;
    QTest::newRow("unclosed") << QByteArray("<Cuvarium>\r\n<Wines>\r\n") << "not closed" << 3 << 1;
    QTest::newRow("attribute without quotes")
        << QByteArray("<Cuvarium>\r<Wines>\r<Wine Producer=A/>") << "attribute" << 3 << 16;
    QTest::newRow("second root") << QByteArray("<Cuvarium/>\n  <Cuvarium/>\n") << "second root" << 2
                                 << 3;
    QTest::newRow("empty file") << QByteArray() << "no root element" << 1 << 1;
    QTest::newRow("invalid UTF-8 in a value")
        << QByteArray("<Cuvarium>\n<Wine Producer=\"M\xFCller\"/>\n</Cuvarium>")
        << "not valid UTF-8" << 2 << 18;
    // What a lenient parser would let through: each alters or invents data.
    QTest::newRow("raw NUL") << QByteArray("<Cuvarium><Wine Producer=\"a\0b\"/></Cuvarium>", 38)
                             << "does not allow" << 1 << 28;
    QTest::newRow("raw control") << QByteArray("<Cuvarium><Wine Notes=\"\x01\"/></Cuvarium>")
                                 << "does not allow" << 1 << 24;
    QTest::newRow("reference to U+FFFE")
        << QByteArray("<Cuvarium><Wine Notes=\"&#xFFFE;\"/></Cuvarium>") << "does not allow" << 1
        << 24;
    QTest::newRow("huge reference")
        << QByteArray("<Cuvarium><Wine Notes=\"&#99999999999999999999;\"/></Cuvarium>")
        << "does not allow" << 1 << 24;
    QTest::newRow("bare ampersand") << QByteArray("<Cuvarium><Wine Notes=\"A & B\"/></Cuvarium>")
                                    << "does not start" << 1 << 26;
    QTest::newRow("attribute given twice")
        << QByteArray("<Cuvarium><Wine Notes=\"a\" Notes=\"b\"/></Cuvarium>") << "given twice" << 1
        << 27;
    QTest::newRow("unknown attribute given twice")
        << QByteArray("<Cuvarium><Other x=\"a\" x=\"b\"/></Cuvarium>") << "given twice" << 1 << 24;
    QTest::newRow("no blank between attributes")
        << QByteArray("<Cuvarium><Wine Notes=\"a\"Cuvee=\"b\"/></Cuvarium>") << "blank" << 1 << 26;
    QTest::newRow("name starting with a digit")
        << QByteArray("<Cuvarium><1Wine/></Cuvarium>") << "name" << 1 << 12;
    QTest::newRow("double dash in a comment")
        << QByteArray("<Cuvarium><!-- a -- b --></Cuvarium>") << "--" << 1 << 18;
    QTest::newRow("]]> in text") << QByteArray("<Cuvarium>a]]>b</Cuvarium>") << "]]>" << 1 << 12;
    QTest::newRow("text after the root")
        << QByteArray("<Cuvarium/>\nrest") << "outside the root" << 2 << 1;
    QTest::newRow("late XML declaration")
        << QByteArray("\n<?xml version=\"1.0\"?><Cuvarium/>") << "start of the file" << 2 << 1;
    QTest::newRow("XML declaration without version")
        << QByteArray("<?xml encoding=\"UTF-8\"?><Cuvarium/>") << "declaration" << 1 << 1;
    QTest::newRow("unclosed comment")
        << QByteArray("<Cuvarium><!-- a </Cuvarium>") << "comment" << 1 << 11;
    QTest::newRow("US-ASCII with a high byte")
        << QByteArray("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<a b=\"\xE9\"/>")
        << "encoding does not allow" << 2 << 7;
    // An encoding that cannot be decoded and a UTF-16 label on 8-bit bytes are both rejected as a
    // whole, with no position.
    QTest::newRow("unsupported encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-no-such-code\"?>\n<Cuvarium/>")
        << "\"x-no-such-code\", which cannot be read" << 0 << 0;
    QTest::newRow("8-bit file claiming UTF-16")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Cuvarium/>") << "UTF-16" << 0
        << 0;
    // The nested entities would expand each reference many times over; the expected message shows
    // that any DOCTYPE is refused instead.
    QTest::newRow("document type")
        << QByteArray("<?xml version=\"1.0\"?>\n"
                      "<!DOCTYPE Cuvarium [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;\">]>\n"
                      "<Cuvarium><Wines><Wine Producer=\"&c;\"/></Wines></Cuvarium>")
        << "DOCTYPE" << 0 << 0;
}

// A refused read must name the file and its reason, and must leave every row, count and the
// appellation flag as they were.
void TestCellarDocument::malformedLeavesTablesAlone() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(int, line);
    QFETCH(int, column);

    Cellar cellar;
    FillSample(cellar);
    const QList<QStringList> before = Dump(cellar);
    const DocumentResult result = ReadBytes(bytes, cellar);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QStringLiteral("\"test.xml\"")), qPrintable(result.message));
    QVERIFY2(result.message.contains(reason), qPrintable(result.message));
    QCOMPARE(result.line, line);
    QCOMPARE(result.column, column);
    // The message carries "line L, column C" only when a position exists.
    if (line > 0)
        QVERIFY2(
            result.message.contains(QStringLiteral("line %1, column %2").arg(line).arg(column)),
            qPrintable(result.message));
    QCOMPARE(Dump(cellar), before);
    QVERIFY(!cellar.AppellationsChanged());
}

// Each row decodes to the same Producer. UTF-8 is assumed without a declaration, and a line break
// inside an attribute value becomes a space ("a\rb" gives "a b"). A &#13; reference keeps its CR.
// ISO-8859-1 maps byte 0x80 to U+0080, while windows-1252 maps it to the euro sign.
void TestCellarDocument::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("producer");
    QTest::addColumn<QString>("notes");

    const QString muller = QStringLiteral("Müller");
    QTest::newRow("UTF-8 without declaration")
        << QByteArray("<Cuvarium><Wine Producer=\"M\xC3\xBCller\" Notes=\"x\"/></Cuvarium>")
        << muller << "x";
    QTest::newRow("UTF-8 with BOM and CR LF")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Cuvarium>\r\n"
                      "<Wine Producer=\"M\xC3\xBCller\" Notes=\"x\"/>\r\n</Cuvarium>\r\n")
        << muller << "x";
    QTest::newRow("CR only")
        << QByteArray("<?xml version='1.0'?>\r<Cuvarium>\r<Wine\rProducer='M\xC3\xBCller'\r"
                      "Notes='a\rb'/>\r</Cuvarium>")
        << muller << "a b";
    QTest::newRow("ISO-8859-1") << QByteArray(
                                       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Cuvarium>"
                                       "<Wine Producer=\"M\xFCller\" Notes=\"\x80\"/></Cuvarium>")
                                << muller << QString(QChar(0x80));
    QTest::newRow("windows-1252")
        << QByteArray("<?xml version=\"1.0\" encoding='windows-1252' standalone=\"yes\"?>\n"
                      "<Cuvarium><Wine Producer=\"M\xFCller\" Notes=\"\x80\"/></Cuvarium>")
        << muller << QStringLiteral("€");
    QTest::newRow("US-ASCII")
        << QByteArray("<?xml version=\"1.0\" encoding=\"us-ascii\"?>\n"
                      "<Cuvarium><Wine Producer=\"M&#252;ller\" Notes=\"&#x20AC;\"/></Cuvarium>")
        << muller << QStringLiteral("€");
    QTest::newRow("character references")
        << QByteArray("<Cuvarium><Wine Producer=\"&#77;&#xFC;ller\" "
                      "Notes=\"a&#9;b&#xA;c&#13;d&amp;&lt;&gt;&quot;&apos;\"/></Cuvarium>")
        << muller << "a\tb\nc\rd&<>\"'";
    const QString utf16Text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                             "<Cuvarium><Wine Producer=\"Müller\" "
                                             "Notes=\"\U0001F377\"/></Cuvarium>");
    QByteArray littleEndian("\xFF\xFE");
    QByteArray bigEndian("\xFE\xFF");
    // The loop walks UTF-16 code units, so the emoji outside the BMP is written as its two
    // surrogates in each byte order.
    for (const QChar unit : utf16Text) {
        const char16_t value = unit.unicode();
        littleEndian += char(value & 0xFF);
        littleEndian += char(value >> 8);
        bigEndian += char(value >> 8);
        bigEndian += char(value & 0xFF);
    }
    QTest::newRow("UTF-16LE with BOM") << littleEndian << muller << QStringLiteral("\U0001F377");
    QTest::newRow("UTF-16BE with BOM") << bigEndian << muller << QStringLiteral("\U0001F377");
    // Dropping the first two bytes removes the byte order mark, so the encoding must be detected
    // from the text itself.
    QTest::newRow("UTF-16LE without BOM")
        << littleEndian.mid(2) << muller << QStringLiteral("\U0001F377");
}

void TestCellarDocument::encodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, producer);
    QFETCH(QString, notes);

    Cellar cellar;
    const DocumentResult result = ReadBytes(bytes, cellar);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(cellar.Wines().RowCount(), 1);
    QCOMPARE(cellar.Wines().Cell(0, WineColumn::Producer), producer);
    QCOMPARE(cellar.Wines().Cell(0, WineColumn::Notes), notes);
}

void TestCellarDocument::illFormedFixturesAreRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("column");
    // Each would otherwise load altered: an empty producer, a control character, "&amp;foo;"
    // saved back, a "<" inside a value.
    const QString notAllowed = QStringLiteral("a reference to a character that XML does not allow");
    QTest::newRow("&#0;x") << "nul-reference.xml" << notAllowed << 29;
    QTest::newRow("&#1;") << "control-reference.xml" << notAllowed << 30;
    QTest::newRow("&foo;") << "undefined-entity.xml"
                           << "an undefined entity \"&foo;\"" << 31;
    QTest::newRow("a<b") << "less-than-in-value.xml"
                         << "a \"<\" in an attribute value" << 30;
}

void TestCellarDocument::illFormedFixturesAreRefused() {
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QFETCH(int, column);
    Cellar cellar;
    FillSample(cellar);
    const QList<QStringList> before = Dump(cellar);
    const QString path = FixturePath(file);
    const DocumentResult result = OpenXMLFile(path, cellar);
    QVERIFY(!result.ok);
    const QString expected =
        QStringLiteral("The file \"%1\" is not a valid XML document: %2 at line 4, column %3.")
            .arg(QDir::toNativeSeparators(path), reason)
            .arg(column);
    QCOMPARE(result.message, expected);
    QCOMPARE(Dump(cellar), before);
}

// The fixtures declare 8-bit code pages whose letters differ from Latin-1, so a wrong decoder
// would change the expected names.
void TestCellarDocument::declaredEncodingsFixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("producer");
    QTest::addColumn<QString>("country");
    QTest::newRow("windows-1250") << "windows-1250.xml" << QStringLiteral("Šteri část")
                                  << QStringLiteral("Česko");
    QTest::newRow("ISO-8859-15") << "iso-8859-15.xml" << QStringLiteral("€ œŸ") << "France";
}

void TestCellarDocument::declaredEncodingsFixtures() {
    QFETCH(QString, file);
    QFETCH(QString, producer);
    QFETCH(QString, country);
    Cellar cellar;
    const DocumentResult result = OpenXMLFile(FixturePath(file), cellar);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(cellar.Producers().RowCount(), 1);
    QCOMPARE(cellar.Producers().Cell(0, ProducerColumn::Producer), producer);
    QCOMPARE(cellar.Producers().Cell(0, ProducerColumn::Country), country);
}

// The cellar is reused across reads, so each refusal is checked against the single row left by the
// last successful read.
void TestCellarDocument::hostileInputEnds() {
    // No time limit is asserted: each case must simply come back, with rows or a clear error.
    constexpr int kDepth = 1000000;
    QByteArray deep;
    // Seven bytes per level covers "<a>" plus "</a>" once the copy is closed, with room for the
    // fixed tags.
    deep.reserve(kDepth * 7 + 64);
    deep += "<Cuvarium>";
    for (int i = 0; i < kDepth; ++i)
        deep += "<a>";
    deep += "<Wine Producer=\"deep\"/>";
    QByteArray closed = deep;
    for (int i = 0; i < kDepth; ++i)
        closed += "</a>";
    closed += "</Cuvarium>";

    Cellar cellar;
    DocumentResult result = ReadBytes(closed, cellar);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(cellar.Wines().RowCount(), 1);
    QCOMPARE(cellar.Wines().Cell(0, WineColumn::Producer), QStringLiteral("deep"));

    result = ReadBytes(deep, cellar);
    QVERIFY(!result.ok);
    QCOMPARE(result.line, 1);
    QCOMPARE(cellar.Wines().RowCount(), 1);

    // Two hundred thousand attributes with unknown names are ignored, and the two known ones after
    // them are still read.
    constexpr int kAttributes = 200000;
    QByteArray stuffed = "<Cuvarium><Wine";
    for (int i = 0; i < kAttributes; ++i)
        stuffed += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
    stuffed += " Notes=\"0\" Producer=\"many\"/></Cuvarium>";
    result = ReadBytes(stuffed, cellar);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(cellar.Wines().RowCount(), 1);
    QCOMPARE(cellar.Wines().Cell(0, WineColumn::Notes), QStringLiteral("0"));
    QCOMPARE(cellar.Wines().Cell(0, WineColumn::Producer), QStringLiteral("many"));
    // The same name many times over is found among many attributes too.
    stuffed.insert(stuffed.indexOf(" Notes="), " a7=\"again\"");
    result = ReadBytes(stuffed, cellar);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QStringLiteral("given twice")), qPrintable(result.message));

    // Millions of empty rows would take far more memory than the file's size: refused, with
    // the file named, before the memory runs out.
    QByteArray empties = "<Cuvarium>";
    // Each "<Wine/>" is 7 bytes, so 8 per row leaves room for the root tags.
    empties.reserve(8 * 3000000);
    for (int i = 0; i < 3000000; ++i)
        empties += "<Wine/>";
    empties += "</Cuvarium>";
    result = ReadBytes(empties, cellar);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QStringLiteral("\"test.xml\" holds more rows")),
             qPrintable(result.message));
    QCOMPARE(cellar.Wines().RowCount(), 1);

    // Refused before anything is read.
    HugeDevice huge;
    result = ReadCellarDocument(huge, cellar, QStringLiteral("huge.xml"));
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QStringLiteral("too large")), qPrintable(result.message));
    // A position of 0 shows the size check ran before anything was read.
    QCOMPARE(huge.pos(), 0);
    QCOMPARE(cellar.Wines().RowCount(), 1);
}

// Write progress counts rows: 20000 wines plus one producer and no appellations gives a final
// 20001 of 20001. The limits allow about one call per 4096 rows: at most 6 for writing and 7 for
// reading. Read progress counts bytes, never goes backward and ends at the full size.
void TestCellarDocument::progressIsBounded() {
    constexpr int kWines = 20000;
    Cellar cellar;
    for (int i = 0; i < kWines; ++i)
        cellar.Wines().AppendRow(WineCells(QString::number(i % 50), QStringLiteral("A")));
    cellar.Producers().AppendRow({QStringLiteral("7")});

    QList<QPair<qint64, qint64>> writeCalls;
    const QByteArray bytes = WriteBytes(cellar, [&](qint64 done, qint64 total) {
        writeCalls.append({done, total});
    });
    QVERIFY(!writeCalls.isEmpty());
    QVERIFY(writeCalls.size() <= kWines / 4096 + 2);
    QCOMPARE(writeCalls.last(), qMakePair(qint64(kWines + 1), qint64(kWines + 1)));

    QList<QPair<qint64, qint64>> readCalls;
    Cellar reread;
    const DocumentResult result = ReadBytes(bytes, reread, [&](qint64 done, qint64 total) {
        readCalls.append({done, total});
    });
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(readCalls.size() >= 2);
    QVERIFY(readCalls.size() <= kWines / 4096 + 3);
    for (qsizetype i = 1; i < readCalls.size(); ++i)
        QVERIFY(readCalls[i].first >= readCalls[i - 1].first);
    QCOMPARE(readCalls.last(), qMakePair(qint64(bytes.size()), qint64(bytes.size())));
    // Wines cycle through producer names "0" to "49", so producer "7" is named by 20000 / 50 = 400
    // wines.
    QCOMPARE(reread.Producers().ReferenceCount(0), kWines / 50);
}

// The first save has no older file to back up. Each later save copies the previous file to the
// backup path, replacing the older backup. The backup path puts "~" before the last extension
// only, so dots in folder names and earlier extensions stay.
void TestCellarDocument::saveMakesBackupAndReadsBack() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cellar.xml"));
    const QString backup = dir.filePath(QStringLiteral("cellar.~xml"));

    Cellar cellar;
    cellar.Wines().AppendRow(WineCells(QStringLiteral("One"), QString()));
    QVERIFY(SaveXMLFile(path, cellar).ok);
    QVERIFY(!QFile::exists(backup));
    auto contents = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray firstVersion = contents(path);

    cellar.Wines().AppendRow(WineCells(QStringLiteral("Two"), QString()));
    QVERIFY(SaveXMLFile(path, cellar).ok);
    QCOMPARE(contents(backup), firstVersion);
    const QByteArray secondVersion = contents(path);

    cellar.Wines().AppendRow(WineCells(QStringLiteral("Three"), QString()));
    QVERIFY(SaveXMLFile(path, cellar).ok);
    QCOMPARE(contents(backup), secondVersion); // the older backup is replaced

    Cellar reread;
    const DocumentResult result = OpenXMLFile(path, reread);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(Dump(reread), Dump(cellar));

    const QString bare = dir.filePath(QStringLiteral("cellar"));
    QVERIFY(SaveXMLFile(bare, cellar).ok);
    QVERIFY(SaveXMLFile(bare, cellar).ok);
    // A path with no extension gets the bare suffix ".~".
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("cellar.~"))));
    QCOMPARE(BackupPathFor(QStringLiteral("/a.b/cellar.tar.xml")),
             QStringLiteral("/a.b/cellar.tar.~xml"));
}

// A regular file used as a folder makes creating the target impossible; the message must name the
// path with native separators.
void TestCellarDocument::failedSaveKeepsPreviousFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Cellar cellar;
    for (int i = 0; i < 5000; ++i)
        cellar.Wines().AppendRow(WineCells(QStringLiteral("Producer %1").arg(i), QString()));

    // The folder is a file: nothing can be created there.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString impossible = blocker + QStringLiteral("/cellar.xml");
    DocumentResult result = SaveXMLFile(impossible, cellar);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(impossible)),
             qPrintable(result.message));

#ifdef Q_OS_LINUX
    // A write that fails halfway (the file size limit stands in for a full disk) must leave the
    // previous document whole; the test runs as root, so folder rights cannot make it fail.
    const QString path = dir.filePath(QStringLiteral("cellar.xml"));
    const QByteArray previous = "<Cuvarium><Wine Producer=\"old\"/></Cuvarium>";
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(previous);
    old.close();

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, passing the size limit makes the write fail with an error instead of
    // ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 5000 wines write well past 64 KiB, so the save fails partway through.
    small.rlim_cur = 64 * 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    result = SaveXMLFile(path, cellar);
    // The limit and the handler are restored right after the save, before any check can leave the
    // slot early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(path)), qPrintable(result.message));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), previous);
    // Exactly three files remain, so the failed save left no other file behind in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3); // blocker, cellar.xml, backup
#endif
}

// A missing file counts as success and leaves the cellar as it was.
void TestCellarDocument::openMissingFileChangesNothing() {
    Cellar cellar;
    FillSample(cellar);
    const QList<QStringList> before = Dump(cellar);
    QTemporaryDir dir;
    const DocumentResult result = OpenXMLFile(dir.filePath(QStringLiteral("none.xml")), cellar);
    QVERIFY(result.ok);
    QCOMPARE(Dump(cellar), before);
}

QTEST_GUILESS_MAIN(TestCellarDocument)
#include "test_cellar_document.moc"
