/*
 * Tests CSV reading, import and export for the three cellar tables. The tests cover CsvReader and
 * the separator guess, ImportFromCSVFile fed from byte buffers, fixture files and paths, and
 * ExportToCSVFile writing to paths and buffers. Import tests seed producers and appellations
 * through Fill with reference counts, import, then compare Dump of each table and the counters in
 * CsvImportResult. WineRow and WineLine build wine lines whose 18 fields map onto the table's
 * first 18 of 19 columns. Export tests check the exact bytes, the backup file, failure messages,
 * and that exported text reads back through ReadTextFileText and CsvReader to the same cells.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "interchange/CsvFile.h"
#include "interchange/CsvReader.h"
#include "interchange/InterchangeFileKind.h"

namespace {

using Rows = QList<QStringList>;

// Bit flags for Options. Each one turns off one kind of auto-population, and they may be combined
// with |.
constexpr int kNoAutoProducers = 1;
constexpr int kNoAutoAppellations = 2;

// Formats given as shortDateFormat. The dates tests show that the order of day and month in the
// format decides the reading, and a parsed date is stored as yyyy-MM-dd.
const QString kDayFirst = QStringLiteral("dd/MM/yyyy");
const QString kMonthFirst = QStringLiteral("MM/dd/yyyy");

// The 19 cells of a wine row: producer, cuvee, appellation, region, country, then the two dates
// at their columns; everything else empty.
QStringList WineRow(const QString &producer, const QString &appellation, const QString &region = {},
                    const QString &country = {}, const QString &purchased = {},
                    const QString &opened = {}) {
    // Indices used: 0 producer, 1 cuvee, 2 appellation, 3 region, 4 country, 7 grape varieties
    // (set by callers), 11 purchase date, 13 opening date.
    QStringList cells(19);
    cells[0] = producer;
    cells[2] = appellation;
    cells[3] = region;
    cells[4] = country;
    cells[11] = purchased;
    cells[13] = opened;
    return cells;
}

// The same wine as an import line of 18 fields.
QByteArray WineLine(const QStringList &row, char separator = ';') {
    // Only the first 18 cells are written, and nothing is quoted. A value holding the separator
    // therefore splits into an extra field, which the blend rows rely on.
    return row.first(18).join(QLatin1Char(separator)).toUtf8();
}

// Cells, with the reference count as a last cell for producers and appellations.
Rows Dump(const CellarTable &table) {
    Rows rows;
    for (int row = 0; row < table.RowCount(); ++row) {
        QStringList cells = table.RowCells(row);
        if (table.HasReferenceCounts())
            cells.append(QString::number(table.ReferenceCount(row)));
        rows.append(cells);
    }
    return rows;
}

// Rows given like Dump's, the count last.
void Fill(CellarTable &table, const Rows &rows) {
    for (const QStringList &row : rows)
        table.AppendRow(row.first(row.size() - 1), row.last().toInt());
}

bool WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // True only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    // A marker instead of an empty array, so a missing file cannot compare equal to an expected
    // empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QString Fixture(const QString &name) {
    return QFINDTESTDATA(QStringLiteral("fixtures/csv/") + name);
}

CsvImportOptions Options(int flags = 0, const QString &dateFormat = kDayFirst) {
    CsvImportOptions options;
    options.autoPopulateProducers = !(flags & kNoAutoProducers);
    options.autoPopulateAppellations = !(flags & kNoAutoAppellations);
    // Sorting is off so rows stay in file order, which the Dump comparisons depend on.
    options.sortDataOnMultipleColumns = false;
    options.shortDateFormat = dateFormat;
    return options;
}

CsvImportResult ImportBytes(const QByteArray &bytes, Cellar &cellar,
                            const CsvImportOptions &options) {
    // QBuffer needs a non-const array, and the copy stays alive for the whole import.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    return ImportFromCSVFile(buffer, QStringLiteral("test.csv"), cellar, options);
}

// Every record of a text as CsvReader reads it.
Rows ReadRecords(const QString &text, QChar separator) {
    CsvReader reader(text, separator);
    Rows records;
    QList<QStringView> fields;
    while (reader.ReadRecord(fields)) {
        QStringList texts;
        // Each field view is turned into a QString so the returned rows do not depend on the
        // reader or the text.
        for (const QStringView field : fields)
            texts.append(field.toString());
        records.append(texts);
    }
    return records;
}

QList<int> Counts(const CsvImportResult &result) {
    // Same order as the counts column of importLines_data: wines, producers, appellations, errors.
    return {result.wineCount, result.producerCount, result.appellationCount, result.errorCount};
}

} // namespace

class TestCsvFile : public QObject {
    Q_OBJECT
private slots:
    void readRecords_data();
    void readRecords();
    void unclosedQuotesStayLinear();
    void separatorGuess_data();
    void separatorGuess();
    void importLines_data();
    void importLines();
    void fixtures_data();
    void fixtures();
    void dates_data();
    void dates();
    void encodingsAndLineEnds_data();
    void encodingsAndLineEnds();
    void secondImport();
    void sortsTablesThatReceivedLines();
    void stopKeepsTheWorkDone();
    void missingOrUnreadableFile();
    void exportBytes_data();
    void exportBytes();
    void exportReadsBackExactly_data();
    void exportReadsBackExactly();
    void appellationsRoundTrip();
    void exportFailureIsReported();
    void fileKind_data();
    void fileKind();
};

void TestCsvFile::readRecords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator"); // empty: none
    QTest::addColumn<Rows>("records");

    // A trailing separator yields a final empty field.
    QTest::newRow("empty fields kept, also the last") << "a;;b;"
                                                      << ";" << Rows{{"a", "", "b", ""}};
    QTest::newRow("nothing trimmed") << " a ; b"
                                     << ";" << Rows{{" a ", " b"}};
    // Only the outer pair is stripped: ''c'' becomes 'c' and "'d'" becomes 'd'. An empty pair
    // gives an empty field.
    QTest::newRow("one pair of quotes or apostrophes stripped")
        << "\"a\";'b';''c'';\"\";'';\"'d'\""
        << ";" << Rows{{"a", "b", "'c'", "", "", "'d'"}};
    // A quote that is not closed before the separator leaves the field read as unquoted text, so
    // the lone quote stays.
    QTest::newRow("unclosed quote: the lone quote stays")
        << "\"a;'b;c';x\"y"
        << ";" << Rows{{"\"a", "'b", "c'", "x\"y"}};
    // An apostrophe opening and a double quote closing are not a pair, so both fields keep their
    // marks.
    QTest::newRow("unmatched pair stays") << "'d\";e\""
                                          << ";" << Rows{{"'d\"", "e\""}};
    QTest::newRow("quoted separator belongs to the value") << "\"Syrah, Grenache\",\"b\""
                                                           << "," << Rows{{"Syrah, Grenache", "b"}};
    // Inside a quoted field, "" stands for one quote, so """" is a single quote.
    QTest::newRow("doubled quote is one quote") << "\"1.5\"\" Magnum\",\"\"\"\",\"\"\"x\"\"\""
                                                << "," << Rows{{"1.5\" Magnum", "\"", "\"x\""}};
    // A quote that is not followed by a separator or the end of the line does not close the field
    // and is kept as data.
    QTest::newRow("quote inside a value is kept (older files)")
        << "\"Magnum 1.5\" rare\",\"It's \"good\" wine\""
        << "," << Rows{{"Magnum 1.5\" rare", "It's \"good\" wine"}};
    // CR LF, LF and CR inside quotes are kept exactly. The CR LF after the third field ends the
    // record.
    QTest::newRow("line breaks inside quotes kept as written")
        << "\"a\r\nb\",\"c\nd\",\"e\rf\"\r\nnext"
        << "," << Rows{{"a\r\nb", "c\nd", "e\rf"}, {"next"}};
    QTest::newRow("quote not at the start is data") << "a\"b\",c"
                                                    << "," << Rows{{"a\"b\"", "c"}};
    // The quote search stops at the end of the line: the first field is cut at the comma, and 'd'
    // is stripped as an ordinary one-pair field.
    QTest::newRow("unclosed quote: cut and stripped as unquoted")
        << "\"abc,'d'\r\nx,y"
        << "," << Rows{{"\"abc", "d"}, {"x", "y"}};
    // CR LF, LF and CR each end one record, so the LF alone and the second CR each give an empty
    // record. The final LF adds no empty record.
    QTest::newRow("three line ends, empty lines") << "a\r\n\nb\r\rc\n"
                                                  << ";" << Rows{{"a"}, {""}, {"b"}, {""}, {"c"}};
    // A null QChar means no separator, so every line is one field, still with one quote pair
    // stripped.
    QTest::newRow("no separator: one field a line") << "\"a;b\"\n'c,d'"
                                                    << "" << Rows{{"a;b"}, {"c,d"}};
    QTest::newRow("tab separator") << "\"a\"\t\"b\tc\"\t"
                                   << "\t" << Rows{{"a", "b\tc", ""}};
    // Empty text yields no record at all, not one empty record.
    QTest::newRow("empty text") << ""
                                << ";" << Rows{};
}

void TestCsvFile::readRecords() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(Rows, records);
    QCOMPARE(ReadRecords(text, separator.isEmpty() ? QChar() : separator.at(0)), records);
}

void TestCsvFile::unclosedQuotesStayLinear() {
    // Every line opens a quote that never closes: searching to the end of the text for each one
    // would take hours; reading stays linear.
    QString text;
    const int lines = 200000;
    for (int line = 0; line < lines; ++line)
        text += QStringLiteral("\"x;\"\"y\r\n");
    const Rows records = ReadRecords(text, u';');
    QCOMPARE(records.size(), lines);
    QCOMPARE(records.first(), QStringList({"\"x", "\"\"y"}));
    QCOMPARE(records.last(), QStringList({"\"x", "\"\"y"}));
}

void TestCsvFile::separatorGuess_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    // Only the first line is examined. The semicolon wins over the comma, and the comma wins over
    // the tab.
    QTest::newRow("semicolon first") << "a,b;c\tx\nd"
                                     << ";";
    QTest::newRow("then comma") << "a,b\tc\nd;e"
                                << ",";
    QTest::newRow("then tab") << "a\tb\nc;d"
                              << "\t";
    QTest::newRow("none in the first line") << "abc\na;b"
                                            << "";
    // A single line, even one ending in CR LF, gets no guess. A second line, even an empty one,
    // allows it.
    QTest::newRow("one line") << "a;b;c\r\n"
                              << "";
    QTest::newRow("two lines, second empty") << "a;b\r\n\r\n"
                                             << ";";
    QTest::newRow("CR alone ends the first line") << "a,b\rc;d"
                                                  << ",";
    // Quotes are not honoured by the guess: the semicolon inside quotes still picks the semicolon.
    QTest::newRow("quoted separator of the first line counts") << "\"a;b\",c\nd"
                                                               << ";";
}

void TestCsvFile::separatorGuess() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    const QChar guessed = GuessCsvSeparator(text);
    QCOMPARE(guessed.isNull() ? QString() : QString(guessed), separator);
    // HasSeveralLines is false only for the one-line row, including when that line ends in CR LF.
    QCOMPARE(HasSeveralLines(text), QTest::currentDataTag() != QLatin1String("one line"));
}

void TestCsvFile::importLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("flags");
    QTest::addColumn<Rows>("producersBefore");
    QTest::addColumn<Rows>("appellationsBefore");
    QTest::addColumn<Rows>("wines");
    QTest::addColumn<Rows>("producers");
    QTest::addColumn<Rows>("appellations");
    QTest::addColumn<QList<int>>("counts"); // wines, producers, appellations, errors
    QTest::addColumn<bool>("changed");

    // The region has a sub-region, so an auto-populated producer gets only "Bourgogne".
    const QStringList wine = WineRow("Clos A", "Chablis", "Bourgogne/Chablisien", "France");
    QStringList blend = WineRow("P", "A");
    // The comma in this cell makes an unquoted comma line split into 19 fields.
    blend[7] = "Syrah, Grenache";
    // The header line is skipped and not counted. A three-field line is an appellation line, added
    // with a reference count of 0.
    QTest::newRow("appellation with header")
        << QByteArray("Appellation;Region;Country\r\nMargaux;Bordeaux;France\r\n") << 0 << Rows{}
        << Rows{} << Rows{} << Rows{} << Rows{{"Margaux", "Bordeaux", "France", "0"}}
        << QList<int>{0, 0, 1, 0} << true;
    QTest::newRow("quoted fields, comma file")
        << QByteArray("\"Margaux\",\"Bordeaux\",\"France\"\n\"Pauillac\",\"Bordeaux\",\"France\"")
        << 0 << Rows{} << Rows{} << Rows{} << Rows{}
        << Rows{{"Margaux", "Bordeaux", "France", "0"}, {"Pauillac", "Bordeaux", "France", "0"}}
        << QList<int>{0, 0, 2, 0} << true;
    QTest::newRow("comma inside a field of a semicolon file")
        << QByteArray("Margaux;Bordeaux, Medoc;France\nX;Y;Z\n") << 0 << Rows{} << Rows{} << Rows{}
        << Rows{} << Rows{{"Margaux", "Bordeaux, Medoc", "France", "0"}, {"X", "Y", "Z", "0"}}
        << QList<int>{0, 0, 2, 0} << true;
    // The field count picks the table: 4 fields for a producer, 3 for an appellation. Each line
    // updates the first row with its key, keeping its reference count and the Notes cell that the
    // line does not carry.
    QTest::newRow("updates by first match keep counts and notes")
        << QByteArray("Producer;Region;Country;Winemakers\nClos A;R;C;W\nMargaux;B;F\n") << 0
        << Rows{{"Clos A", "", "", "", "notes", "4"}, {"Clos A", "x", "", "", "", "1"}}
        << Rows{{"Margaux", "", "", "2"}, {"Margaux", "", "", "3"}} << Rows{}
        << Rows{{"Clos A", "R", "C", "W", "notes", "4"}, {"Clos A", "x", "", "", "", "1"}}
        << Rows{{"Margaux", "B", "F", "2"}, {"Margaux", "", "", "3"}} << QList<int>{0, 1, 1, 0}
        << true;
    // Lines equal to the existing rows are still counted, but changed stays false.
    QTest::newRow("same rows again change nothing")
        << QByteArray("Clos A;R;C;W\nMargaux;B;F\n") << 0
        << Rows{{"Clos A", "R", "C", "W", "n", "4"}} << Rows{{"Margaux", "B", "F", "2"}} << Rows{}
        << Rows{{"Clos A", "R", "C", "W", "n", "4"}} << Rows{{"Margaux", "B", "F", "2"}}
        << QList<int>{0, 1, 1, 0} << false;
    // "margaux" is a new key beside "Margaux". The two-field line fits no table and is an error.
    QTest::newRow("keys are case-sensitive")
        << QByteArray("margaux;B;F\nx;y\n") << 0 << Rows{} << Rows{{"Margaux", "", "", "1"}}
        << Rows{} << Rows{} << Rows{{"Margaux", "", "", "1"}, {"margaux", "B", "F", "0"}}
        << QList<int>{0, 0, 1, 1} << true;
    // The 18-field header starting with "Producer" is skipped. The wine creates a producer and an
    // appellation, each with a count of 1, and these auto-populated rows are not counted as
    // imported lines.
    QTest::newRow("wine with header, auto-populated")
        << "Producer" + QByteArray(";x").repeated(17) + "\n" + WineLine(wine) + "\n"
        << 0 << Rows{} << Rows{} << Rows{wine}
        << Rows{{"Clos A", "Bourgogne", "France", "", "", "1"}}
        << Rows{{"Chablis", "Bourgogne/Chablisien", "France", "1"}} << QList<int>{1, 0, 0, 0}
        << true;
    // Trace: the existing producer goes from 1 to 3, with its empty cells not filled. The first
    // wine creates Chablis at 1 and the second raises it to 2.
    QTest::newRow("auto-population counts existing rows")
        << WineLine(wine) + "\n" + WineLine(wine) << 0 << Rows{{"Clos A", "", "", "", "", "1"}}
        << Rows{} << Rows{wine, wine} << Rows{{"Clos A", "", "", "", "", "3"}}
        << Rows{{"Chablis", "Bourgogne/Chablisien", "France", "2"}} << QList<int>{2, 0, 0, 0}
        << true;
    // With both options off, Clos B gets no row and the existing rows' empty cells stay empty.
    // Only the counts rise: Clos A from 0 to 1 and Chablis from 5 to 7.
    QTest::newRow("auto-population off: only existing rows counted")
        << WineLine(wine) + "\n" + WineLine(WineRow("Clos B", "Chablis"))
        << (kNoAutoProducers | kNoAutoAppellations) << Rows{{"Clos A", "", "", "", "", "0"}}
        << Rows{{"Chablis", "", "", "5"}} << Rows{wine, WineRow("Clos B", "Chablis")}
        << Rows{{"Clos A", "", "", "", "", "1"}} << Rows{{"Chablis", "", "", "7"}}
        << QList<int>{2, 0, 0, 0} << true;
    QTest::newRow("producers off, appellations on")
        << WineLine(wine) + "\n\n"
        << kNoAutoProducers << Rows{} << Rows{} << Rows{wine} << Rows{}
        << Rows{{"Chablis", "Bourgogne/Chablisien", "France", "1"}} << QList<int>{1, 0, 0, 0}
        << true;
    QTest::newRow("empty appellation and producer add nothing")
        << WineLine(WineRow("", "")) + "\n\n"
        << 0 << Rows{} << Rows{} << Rows{WineRow("", "")} << Rows{} << Rows{}
        << QList<int>{1, 0, 0, 0} << true;
    // "a,b,c" makes comma the separator. The unquoted grape list then gives 19 fields, so the wine
    // line is an error and not imported.
    QTest::newRow("unquoted grape varieties in a comma file: 19 fields, faulty")
        << "a,b,c\n" + WineLine(blend, ',') + "\n"
        << 0 << Rows{} << Rows{} << Rows{} << Rows{} << Rows{{"a", "b", "c", "0"}}
        << QList<int>{0, 0, 1, 1} << true;
    // Trace: 7 commas after "P" put the quoted list at field 7, and 10 more close field 17, giving
    // 18 fields. The table's 19th column stays empty.
    QTest::newRow("quoted grape varieties in a comma file: a wine")
        << "a,b,c\n\"P\"" + QByteArray(",").repeated(7) + "\"Syrah, Grenache\"" +
               QByteArray(",").repeated(10) + "\n"
        << kNoAutoProducers << Rows{} << Rows{}
        << Rows{{"P", "", "", "", "", "", "", "Syrah, Grenache", "", "", "", "", "", "", "", "", "",
                 "", ""}}
        << Rows{} << Rows{{"a", "b", "c", "0"}} << QList<int>{1, 0, 1, 0} << true;
    // A five-field producer line and a nineteen-field wine line, as export writes them, are both
    // errors. The empty lines are not.
    QTest::newRow("exported producer and wine lines are faulty, empty lines are not")
        << QByteArray("a;b;c\n\n\"P\";\"R\";\"C\";\"W\";\"N\"\n") +
               QByteArray("\"x\";").repeated(18) + "\"x\"\n\n"
        << 0 << Rows{} << Rows{} << Rows{} << Rows{} << Rows{{"a", "b", "c", "0"}}
        << QList<int>{0, 0, 1, 2} << true;
    // The purchase date does not parse and is kept as written, counting one error. The opening
    // date 3/4/05, read day first, becomes 2005-04-03, and the wine is still imported.
    QTest::newRow("bad date: imported as written, faulty")
        << WineLine(WineRow("P", "", "", "", "1/2/ab", "3/4/05")) + "\r\n\r\n"
        << kNoAutoProducers << Rows{} << Rows{}
        << Rows{WineRow("P", "", "", "", "1/2/ab", "2005-04-03")} << Rows{} << Rows{}
        << QList<int>{1, 0, 0, 1} << true;
    // With a single line no separator is guessed, so nothing is imported and no error is reported.
    QTest::newRow("one line: no separator, nothing, no error")
        << QByteArray("Margaux;Bordeaux;France\r\n") << 0 << Rows{} << Rows{} << Rows{} << Rows{}
        << Rows{} << QList<int>{0, 0, 0, 0} << false;
    QTest::newRow("exported empty table")
        << QByteArray("\"Appellation\",\"Region\",\"Country\"\r\n") << 0 << Rows{} << Rows{}
        << Rows{} << Rows{} << Rows{} << QList<int>{0, 0, 0, 0} << false;
    QTest::newRow("empty file") << QByteArray() << 0 << Rows{} << Rows{} << Rows{} << Rows{}
                                << Rows{} << QList<int>{0, 0, 0, 0} << false;
    // Two lines but no separator in the first: each non-empty line counts as an error, and the
    // empty one does not.
    QTest::newRow("no separator in the first line: every line faulty")
        << QByteArray("Wines\nMargaux;Bordeaux;France\n\n") << 0 << Rows{} << Rows{} << Rows{}
        << Rows{} << Rows{} << QList<int>{0, 0, 0, 2} << false;
}

void TestCsvFile::importLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, flags);
    QFETCH(Rows, producersBefore);
    QFETCH(Rows, appellationsBefore);
    QFETCH(Rows, wines);
    QFETCH(Rows, producers);
    QFETCH(Rows, appellations);
    QFETCH(QList<int>, counts);
    QFETCH(bool, changed);

    Cellar cellar;
    Fill(cellar.Producers(), producersBefore);
    Fill(cellar.Appellations(), appellationsBefore);
    // Fill marked appellations as changed. Clearing the flag lets the check below see only what
    // the import did.
    cellar.SetAppellationsChanged(false);

    const CsvImportResult result = ImportBytes(bytes, cellar, Options(flags));
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(result.fileFound);
    QVERIFY(!result.stopped);
    QCOMPARE(Dump(cellar.Wines()), wines);
    QCOMPARE(Dump(cellar.Producers()), producers);
    QCOMPARE(Dump(cellar.Appellations()), appellations);
    QCOMPARE(Counts(result), counts);
    QCOMPARE(result.changed, changed);
    // Set when appellation lines were read, or an imported wine added an appellation.
    QCOMPARE(cellar.AppellationsChanged(),
             result.appellationCount > 0 || appellations.size() > appellationsBefore.size());
    // The wine table must not be left in its updating state after an import.
    QVERIFY(!cellar.Wines().IsUpdating());
}

void TestCsvFile::fixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<Rows>("wines");
    QTest::addColumn<Rows>("appellations");
    QTest::addColumn<QList<int>>("counts");

    QStringList spreadsheet =
        WineRow("Château \"Le Pin\"", "Pomerol", "Bordeaux", "France", "2021-03-12");
    spreadsheet[1] = "Cuvée \"Rare\", magnum";
    spreadsheet[7] = "Merlot, Cabernet Franc";
    spreadsheet[12] = "Shop\r\n12 Rue Haute";
    // A spreadsheet's comma file: a header, quotes only where needed, doubled inner quotes, a
    // line break inside a value.
    QTest::newRow("spreadsheet") << "spreadsheet.csv" << Rows{spreadsheet}
                                 << Rows{{"Pomerol", "Bordeaux", "France", "0"}}
                                 << QList<int>{1, 0, 1, 0};
    QStringList older = WineRow("Domaine \"X\" Y", "Chablis", "", "", "2020-01-02");
    older[7] = "Chardonnay";
    // Written by earlier versions: inner quotes raw, between the enclosing ones.
    QTest::newRow("older export") << "older-export.csv" << Rows{older}
                                  << Rows{{"Chablis", "Bourgogne", "France", "1"}}
                                  << QList<int>{1, 0, 1, 0};
}

void TestCsvFile::fixtures() {
    QFETCH(QString, file);
    QFETCH(Rows, wines);
    QFETCH(Rows, appellations);
    QFETCH(QList<int>, counts);
    Cellar cellar;
    const CsvImportResult result =
        ImportFromCSVFile(Fixture(file), cellar, Options(kNoAutoProducers | kNoAutoAppellations));
    QVERIFY2(result.ok && result.fileFound, qPrintable(result.message));
    QCOMPARE(Dump(cellar.Wines()), wines);
    QCOMPARE(Dump(cellar.Appellations()), appellations);
    QCOMPARE(Counts(result), counts);
}

void TestCsvFile::dates_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dayFirst");
    QTest::addColumn<QString>("monthFirst");
    QTest::newRow("d/m/yyyy") << "12/03/2021"
                              << "2021-03-12"
                              << "2021-12-03";
    QTest::newRow("two-digit year") << "5/1/07"
                                    << "2007-01-05"
                                    << "2007-05-01";
    QTest::newRow("fifty is 1950") << "14/05/50"
                                   << "1950-05-14"
                                   << "1950-14-05";
    QTest::newRow("hyphens") << "14-05-1999"
                             << "1999-05-14"
                             << "1999-14-05";
    QTest::newRow("year first unchanged") << "2021/05/14"
                                          << "2021/05/14"
                                          << "2021/05/14";
    QTest::newRow("not a date") << "spring 2020"
                                << "spring 2020"
                                << "spring 2020";
}

void TestCsvFile::dates() {
    QFETCH(QString, date);
    QFETCH(QString, dayFirst);
    QFETCH(QString, monthFirst);
    // The line is doubled because a single line gets no separator guess. Row 1 is checked with its
    // date in both date columns.
    const QByteArray line = WineLine(WineRow("P", "", "", "", date, date)) + "\r\n";
    // "M/d/yy" reads month first and "dd.MM.yy" reads day first, whatever the separator or digit
    // count in the format.
    const QList<std::pair<QString, QString>> formats = {{kDayFirst, dayFirst},
                                                        {QStringLiteral("M/d/yy"), monthFirst},
                                                        {kMonthFirst, monthFirst},
                                                        {QStringLiteral("dd.MM.yy"), dayFirst}};
    for (const auto &[format, expected] : formats) {
        Cellar cellar;
        // No row counts as an error here, including "spring 2020" and the year-first date, which
        // are kept as written.
        QCOMPARE(ImportBytes(line + line, cellar, Options(0, format)).errorCount, 0);
        QCOMPARE(cellar.Wines().Cell(1, 11), expected);
        QCOMPARE(cellar.Wines().Cell(1, 13), expected);
    }
}

void TestCsvFile::encodingsAndLineEnds_data() {
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("lineEnd");
    for (const char *encoding : {"cp1252", "utf-8 bom", "utf-16le bom", "utf-16be bom"}) {
        for (const auto &[name, end] :
             {std::pair{"CR LF", "\r\n"}, std::pair{"LF", "\n"}, std::pair{"CR", "\r"}})
            QTest::addRow("%s, %s", encoding, name) << QString(encoding) << QString(end);
    }
}

void TestCsvFile::encodingsAndLineEnds() {
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnd);
    const QString text = "Appellation;Region;Country" + lineEnd + "Côtes du Rhône;Vallée;France" +
                         lineEnd + "\"Crémant\r\nd'Alsace\";Alsace;France" + lineEnd;
    QByteArray bytes;
    if (encoding == "cp1252") {
        // é and ô have the same byte in Latin-1 and in cp1252.
        bytes = text.toLatin1(); // the same bytes for these letters
    } else if (encoding == "utf-8 bom") {
        // A byte order mark on each Unicode form. The CR LF inside the quoted value stays in the
        // cell whatever line end the file uses.
        bytes = "\xEF\xBB\xBF" + text.toUtf8();
    } else if (encoding == "utf-16le bom") {
        bytes = "\xFF\xFE" + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    } else {
        bytes = "\xFE\xFF" + QStringEncoder(QStringConverter::Utf16BE).encode(text);
    }
    Cellar cellar;
    const CsvImportResult result = ImportBytes(bytes, cellar, Options());
    QCOMPARE(Counts(result), QList<int>({0, 0, 2, 0}));
    QCOMPARE(Dump(cellar.Appellations()), Rows({{"Côtes du Rhône", "Vallée", "France", "0"},
                                                {"Crémant\r\nd'Alsace", "Alsace", "France", "0"}}));
}

void TestCsvFile::secondImport() {
    const QByteArray bytes = "Margaux;Bordeaux;France\n" +
                             WineLine(WineRow("Clos A", "Margaux", "Bordeaux", "France")) + "\n";
    Cellar cellar;
    QVERIFY(ImportBytes(bytes, cellar, Options()).changed);
    const CsvImportResult second = ImportBytes(bytes, cellar, Options());
    // The appellation line updates its row and counts again, and the wine is appended a second
    // time.
    QCOMPARE(Counts(second), QList<int>({1, 0, 1, 0}));
    QVERIFY(second.changed); // a wine was added again
    QCOMPARE(cellar.Wines().RowCount(), 2);
    // Both reference counts reach 2, one from each imported wine.
    QCOMPARE(Dump(cellar.Appellations()), Rows({{"Margaux", "Bordeaux", "France", "2"}}));
    QCOMPARE(Dump(cellar.Producers()), Rows({{"Clos A", "Bordeaux", "France", "", "", "2"}}));
}

void TestCsvFile::sortsTablesThatReceivedLines() {
    Cellar cellar;
    Fill(cellar.Producers(), {{"Zeta", "", "", "", "", "0"}, {"Alpha", "", "", "", "", "0"}});
    const QByteArray bytes = "Pauillac;Bordeaux;France\nChablis;Bourgogne;France\n" +
                             WineLine(WineRow("Mas B", "Cahors")) + "\n" +
                             WineLine(WineRow("Clos A", "Cahors")) + "\n";
    CellarSorter sorter;
    CsvImportOptions options = Options();
    options.sortDataOnMultipleColumns = true;
    options.sorter = &sorter;

    const CsvImportResult result = ImportBytes(bytes, cellar, options);
    QCOMPARE(Counts(result), QList<int>({2, 0, 2, 0}));
    // Tables that received lines are sorted when sortDataOnMultipleColumns is set: wines by
    // caption, and appellations by country, region and name, so Cahors with empty fields comes
    // first.
    QCOMPARE(cellar.Wines().GetListViewCaptions(), QStringList({"Clos A", "Mas B"}));
    QCOMPARE(cellar.Appellations().GetListViewCaptions(),
             QStringList({"Cahors", "Pauillac", "Chablis"})); // country, region, name
    // No producer line was read: the auto-populated rows stay where they were appended.
    QCOMPARE(cellar.Producers().GetListViewCaptions(),
             QStringList({"Zeta", "Alpha", "Mas B", "Clos A"}));
    // Here the result names the wine table, although appellation lines were read as well.
    QCOMPARE(ImportedTable(result), std::optional(CellarTableKind::Wines));

    options.sortDataOnMultipleColumns = false;
    // With sorting off, new appellations are appended after the rows already sorted.
    ImportBytes("Bandol;Provence;France\nAjaccio;Corse;France\n", cellar, options);
    QCOMPARE(cellar.Appellations().GetListViewCaptions(),
             QStringList({"Cahors", "Pauillac", "Chablis", "Bandol", "Ajaccio"}));
}

void TestCsvFile::stopKeepsTheWorkDone() {
    Cellar cellar;
    QList<qint64> calls;
    QList<qint64> totals;
    const auto stopAtThird = [&calls, &totals](qint64 done, qint64 total) {
        calls.append(done);
        totals.append(total);
        // Returning false on the third call stops the import.
        return calls.size() < 3;
    };
    CsvImportOptions options = Options();
    options.sortDataOnMultipleColumns = true;
    // 13 + 19 + 11 + 12 characters make 55. The quoted line break belongs to the second record, so
    // it starts at 13 and the third at 32.
    QByteArray copy("Pauillac;B;F\n\"Margaux\nclos\";B;F\nCahors;S;F\nChablis;B;F\n");
    QBuffer buffer(&copy);
    const CsvImportResult result =
        ImportFromCSVFile(buffer, "stop.csv", cellar, options, stopAtThird);
    QVERIFY(result.stopped);
    QCOMPARE(calls, QList<qint64>({0, 13, 32}));   // where each record begins
    QCOMPARE(totals, QList<qint64>({55, 55, 55})); // characters of the text
    // The callback runs before each record, so stopping at offset 32 keeps the first two lines and
    // skips Cahors.
    QCOMPARE(result.appellationCount, 2);
    QCOMPARE(cellar.Appellations().GetListViewCaptions(),
             QStringList({"Margaux\nclos", "Pauillac"})); // sorted as after any import
    QVERIFY(cellar.AppellationsChanged());

    QTemporaryDir dir;
    const QString exported = dir.filePath("out.csv");
    // Export reports progress once per row: done 0 returns true and done 1 returns false. Only the
    // header and the first sorted row are written, and the export still reports success.
    const auto stopAtOne = [](qint64 done, qint64 total) { return total == 2 && done < 1; };
    QVERIFY(ExportToCSVFile(exported, &cellar.Appellations(), stopAtOne).ok);
    QCOMPARE(
        ReadBytes(exported),
        QByteArray("\"Appellation\",\"Region\",\"Country\"\r\n\"Margaux\nclos\",\"B\",\"F\"\r\n"));
}

void TestCsvFile::missingOrUnreadableFile() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
    Cellar cellar;
    for (const char *name : {"missing.csv", "folder.csv"}) {
        // A missing path and a folder both count as a file not found. This is not a failure, and
        // nothing changes.
        const CsvImportResult result = ImportFromCSVFile(dir.filePath(name), cellar, Options());
        QVERIFY(!result.fileFound);
        QVERIFY(result.ok);
        QVERIFY(!result.changed);
    }
    QVERIFY(!cellar.AppellationsChanged());

    const QString path = dir.filePath("locked.csv");
    QVERIFY(WriteBytes(path, "a;b;c\nMargaux;Bordeaux;France\n"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    // The test is skipped when the user can still read the file, for example when the permission
    // bits are ignored.
    if (QFile probe(path); probe.open(QIODevice::ReadOnly))
        QSKIP("File permissions do not keep this user from reading");
    const CsvImportResult result = ImportFromCSVFile(path, cellar, Options());
    QVERIFY(result.fileFound);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains("locked.csv"), qPrintable(result.message));
    // A file that cannot be read fails the import and imports nothing.
    QCOMPARE(cellar.TotalRowCount(), 0);
}

void TestCsvFile::exportBytes_data() {
    QTest::addColumn<int>("table");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QByteArray>("bytes");
    // Every field is quoted, inner quotes are doubled, and lines end in CR LF. The text is in
    // single-byte code page form (\xf4 is ô), and the reference count is not written.
    QTest::newRow("appellations") << int(CellarTableKind::Appellations)
                                  << Rows{{"Côte \"Rôtie\"", "Rhône, Nord", "", "3"},
                                          {"B", "", "France", "0"}}
                                  << QByteArray(
                                         "\"Appellation\",\"Region\",\"Country\"\r\n"
                                         "\"C\xf4te \"\"R\xf4tie\"\"\",\"Rh\xf4ne, Nord\",\"\"\r\n"
                                         "\"B\",\"\",\"France\"\r\n");
    QTest::newRow("no rows: the header only")
        << int(CellarTableKind::Producers) << Rows{}
        << QByteArray("\"Producer\",\"Region\",\"Country\",\"Winemakers\",\"Notes\"\r\n");
    // One character outside the code page makes the whole file UTF-8 with a byte order mark.
    QTest::newRow("a character outside the code page: UTF-8 with byte order mark")
        << int(CellarTableKind::Appellations) << Rows{{"山梨", "", "Japan", "0"}}
        << QByteArray("\xEF\xBB\xBF") +
               QStringLiteral(
                   "\"Appellation\",\"Region\",\"Country\"\r\n\"山梨\",\"\",\"Japan\"\r\n")
                   .toUtf8();
}

void TestCsvFile::exportBytes() {
    QFETCH(int, table);
    QFETCH(Rows, rows);
    QFETCH(QByteArray, bytes);
    Cellar cellar;
    Fill(cellar.Table(CellarTableKind(table)), rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    QVERIFY(WriteBytes(path, "old"));
    const TextFileResult result = ExportToCSVFile(path, &cellar.Table(CellarTableKind(table)));
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(ReadBytes(path), bytes);
    // The file that was there before is kept under the .~csv name.
    QCOMPARE(ReadBytes(dir.filePath("out.~csv")), QByteArray("old"));

    QBuffer buffer;
    QVERIFY(ExportToCSVFile(buffer, "buffer.csv", &cellar.Table(CellarTableKind(table))).ok);
    QCOMPARE(buffer.data(), bytes);
    QBuffer none;
    // A null table writes nothing and still reports success.
    QVERIFY(ExportToCSVFile(none, "none.csv", nullptr).ok); // no table page active
    QCOMPARE(none.data(), QByteArray());
}

void TestCsvFile::exportReadsBackExactly_data() {
    QTest::addColumn<int>("table");
    QTest::newRow("wines") << int(CellarTableKind::Wines);
    QTest::newRow("producers") << int(CellarTableKind::Producers);
    QTest::newRow("appellations") << int(CellarTableKind::Appellations);
}

void TestCsvFile::exportReadsBackExactly() {
    QFETCH(int, table);
    const QStringList awkward = {"",       "\"",      "\"\"",      "a\"b",     "\"quoted\"",
                                 "a,b",    "a;b",     "tab\there", "l1\r\nl2", "l1\nl2",
                                 "l1\rl2", "'x'",     " pad ",     "x\",\"y",  "山梨",
                                 "end\"",  "\"start", ",",         "\r\n",     "é"};
    Cellar cellar;
    CellarTable &target = cellar.Table(CellarTableKind(table));
    Rows rows;
    // Each row starts one further along the list, so every awkward value lands in every column
    // over the 20 rows.
    for (qsizetype first = 0; first < awkward.size(); ++first) {
        QStringList cells;
        for (int column = 0; column < target.ColumnCount(); ++column)
            cells.append(awkward.at((first + column) % awkward.size()));
        target.AppendRow(cells);
        rows.append(cells);
    }
    QBuffer out;
    QVERIFY(ExportToCSVFile(out, "all.csv", &target).ok);
    QByteArray bytes = out.data();
    QBuffer buffer(&bytes);
    const QStringList captions = [&target] {
        QStringList list;
        for (const CellarColumn &column : target.Columns())
            list.append(column.caption);
        return list;
    }();
    const TextFileText text = ReadTextFileText(buffer, "all.csv");
    QVERIFY(text.ok);
    // Decoding, guessing the separator and reading must give back the captions header and every
    // cell exactly.
    QCOMPARE(ReadRecords(text.text, GuessCsvSeparator(text.text)), Rows{captions} + rows);
}

void TestCsvFile::appellationsRoundTrip() {
    Cellar source;
    const Rows rows = {{"Pauillac", "Bordeaux", "France", "3"},
                       {"Côte \"Rôtie\"", "Rhône, Nord", "", "1"},
                       {"Chablis", "", "", "0"}};
    Fill(source.Appellations(), rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("appellations.csv");
    QVERIFY(ExportToCSVFile(path, &source.Appellations()).ok);

    Cellar target;
    const CsvImportResult result = ImportFromCSVFile(path, target, Options());
    // The header line is skipped, and all three rows count as appellation lines.
    QCOMPARE(Counts(result), QList<int>({0, 0, 3, 0}));
    // Reference counts are not exported, so every row comes back with a count of 0.
    QCOMPARE(Dump(target.Appellations()), Rows({{"Pauillac", "Bordeaux", "France", "0"},
                                                {"Côte \"Rôtie\"", "Rhône, Nord", "", "0"},
                                                {"Chablis", "", "", "0"}}));
    QCOMPARE(ImportedTable(result), std::optional(CellarTableKind::Appellations));
}

void TestCsvFile::exportFailureIsReported() {
    QTemporaryDir dir;
    Cellar cellar;
    Fill(cellar.Appellations(), {{"Margaux", "Bordeaux", "France", "0"}});
    const QString missing = dir.filePath("gone/out.csv");
    const TextFileResult result = ExportToCSVFile(missing, &cellar.Appellations());
    // A path in a missing folder fails, and the message names it in native form.
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains(QDir::toNativeSeparators(missing)),
             qPrintable(result.message));

    // A folder where nothing may be created: the existing file stays whole.
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    const QString existing = dir.filePath("locked/out.csv");
    QVERIFY(WriteBytes(existing, "old\r\n"));
    // Only read and execute for the owner, so no file can be created inside.
    QVERIFY(QFile::setPermissions(dir.filePath("locked"),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (QFile probe(dir.filePath("locked/probe")); probe.open(QIODevice::WriteOnly))
        QSKIP("Folder permissions do not keep this user from writing");
    const TextFileResult locked = ExportToCSVFile(existing, &cellar.Appellations());
    QVERIFY(!locked.ok);
    QVERIFY2(locked.message.contains("out.csv"), qPrintable(locked.message));
    QCOMPARE(ReadBytes(existing), QByteArray("old\r\n"));
    // Write permission is restored so that QTemporaryDir can remove the folder.
    QFile::setPermissions(dir.filePath("locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestCsvFile::fileKind_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    // Only the final suffix of the file name counts, and it is matched case-sensitively, so .CSV
    // and a folder named a.csv give None.
    QTest::newRow(".csv") << "/a/list.csv" << int(InterchangeFileKind::Csv);
    QTest::newRow(".def") << "list.def" << int(InterchangeFileKind::Def);
    QTest::newRow(".CSV") << "list.CSV" << int(InterchangeFileKind::None);
    QTest::newRow("none") << "list" << int(InterchangeFileKind::None);
    QTest::newRow("folder named .csv") << "a.csv/list" << int(InterchangeFileKind::None);
}

void TestCsvFile::fileKind() {
    QFETCH(QString, path);
    QFETCH(int, kind);
    QCOMPARE(int(InterchangeFileKindOf(path)), kind);
}

QTEST_GUILESS_MAIN(TestCsvFile)
#include "test_csv_file.moc"
