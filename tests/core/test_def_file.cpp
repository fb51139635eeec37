/*
 * Tests the DEF interchange functions. ImportFromDEFFile reads tab-separated appellation lines
 * into a Cellar's appellations table. ExportToDEFFile writes a table back out and keeps the
 * previous file as a backup. ReadNameList returns a file's lines. Each test writes raw bytes into
 * a temporary directory, makes one call, and compares either the resulting table (through Dump) or
 * the written bytes (through ReadBytes) with literal expected values. Fill and Dump share one row
 * layout, so expected tables can be written as string lists. Most imports pass NoSort so that rows
 * keep table order.
 */
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "interchange/DefFile.h"

namespace {

// Caption, Region, Country and the reference count as text.
using Rows = QList<QStringList>;

// Appends the reference count as a fourth cell after each row's cells, so a table filled by Fill
// dumps back to the same Rows literal; an empty table gives an empty list.
Rows Dump(const CellarTable &table) {
    Rows rows;
    for (int row = 0; row < table.RowCount(); ++row)
        rows.append(table.RowCells(row) << QString::number(table.ReferenceCount(row)));
    return rows;
}

// Passes the first three cells as the row and the fourth, converted by toInt, as the count. Each
// row therefore needs at least four entries, and a count that is not a number becomes 0.
void Fill(CellarTable &table, const Rows &rows) {
    for (const QStringList &row : rows)
        table.AppendRow(row.first(3), row.at(3).toInt());
}

// Fails when the file cannot be opened or when fewer bytes were written than given, so a test can
// QVERIFY its setup before importing.
bool WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns "<missing>" rather than empty bytes when the file cannot be opened, so a missing file
// never compares equal to an expected empty file.
QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Turns off the multi-column sort so existing rows come first and new ones follow in file order,
// which the row-for-row comparisons rely on.
DefImportOptions NoSort() {
    DefImportOptions options;
    options.sortDataOnMultipleColumns = false;
    return options;
}

} // namespace

class TestDefFile : public QObject {
    Q_OBJECT
private slots:
    void importLines_data();
    void importLines();
    void sortsOnlyWhenSomethingWasImported();
    void missingFileChangesNothing_data();
    void missingFileChangesNothing();
    void unreadableFileNamesTheFile();
    void stopKeepsTheWorkDone();
    void exportThenImportReproducesTheTable();
    void exportWritesOnlyWhatReadsBack();
    void exportWithoutTableWritesAnEmptyFile();
    void exportFailureIsReported();
    void nameListKeepsEveryLine();
    void nameListErrorNamesTheFile();
};

// Each row gives the file bytes, the table before and after the import, and the expected imported
// and error counts.
void TestDefFile::importLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("before");
    QTest::addColumn<Rows>("after");
    QTest::addColumn<int>("imported");
    QTest::addColumn<int>("errors");

    QTest::newRow("comment, line, empty line")
        << QByteArray("# Bordeaux\r\nMargaux\tBordeaux|France\r\n\r\n") << Rows{}
        << Rows{{"Margaux", "Bordeaux", "France", "0"}} << 1 << 0;
    QTest::newRow("no bar: all region") << QByteArray("Chablis\tBourgogne\n") << Rows{}
                                        << Rows{{"Chablis", "Bourgogne", "", "0"}} << 1 << 0;
    QTest::newRow("tabs in a row act as one")
        << QByteArray("\tBarolo\t\tPiemonte|Italia\t\n") << Rows{}
        << Rows{{"Barolo", "Piemonte", "Italia", "0"}} << 1 << 0;
    // Only the first bar splits region from country: "La Rioja|Spain|EU" gives "La Rioja" and
    // "Spain|EU", and an empty side of the bar gives an empty cell.
    QTest::newRow("second bar stays in the country")
        << QByteArray("Rioja\tLa Rioja|Spain|EU\nX\t|France\nY\tAlsace|\n") << Rows{}
        << Rows{{"Rioja", "La Rioja", "Spain|EU", "0"},
                {"X", "", "France", "0"},
                {"Y", "Alsace", "", "0"}}
        << 3 << 0;
    QTest::newRow("nothing trimmed or unquoted, further fields ignored")
        << QByteArray("\"Tokaj\" \t Tokaj-Hegyalja |Hungary\tsweet\n") << Rows{}
        << Rows{{"\"Tokaj\" ", " Tokaj-Hegyalja ", "Hungary", "0"}} << 1 << 0;
    QTest::newRow("hash after blanks or inside is data")
        << QByteArray(" #1\tR|C\nA#B\tR|C\n") << Rows{}
        << Rows{{" #1", "R", "C", "0"}, {"A#B", "R", "C", "0"}} << 2 << 0;
    // The matching caption gets the file's region and country but keeps its count of 7, and the
    // line counts as imported even though no row is added.
    QTest::newRow("existing row keeps its count")
        << QByteArray("Margaux\tBordeaux|France\n")
        << Rows{{"Margaux", "Medoc", "", "7"}, {"Pauillac", "Bordeaux", "France", "2"}}
        << Rows{{"Margaux", "Bordeaux", "France", "7"}, {"Pauillac", "Bordeaux", "France", "2"}}
        << 1 << 0;
    // Only the first row with a matching caption is updated; the second "Margaux" row is left as
    // it was.
    QTest::newRow("duplicate keys: first row updated")
        << QByteArray("Margaux\tBordeaux|France\n")
        << Rows{{"Margaux", "A", "B", "1"}, {"Margaux", "C", "D", "2"}}
        << Rows{{"Margaux", "Bordeaux", "France", "1"}, {"Margaux", "C", "D", "2"}} << 1 << 0;
    // Both lines count as imported (2) but only one row results, because the second line
    // overwrites the row the first one made.
    QTest::newRow("key repeated in the file: one row, last line wins")
        << QByteArray("Cahors\tSud-Ouest|France\nCahors\tLot|France\n") << Rows{}
        << Rows{{"Cahors", "Lot", "France", "0"}} << 2 << 0;
    QTest::newRow("keys are case-sensitive")
        << QByteArray("Margaux\tBordeaux|France\n") << Rows{{"margaux", "", "", "3"}}
        << Rows{{"margaux", "", "", "3"}, {"Margaux", "Bordeaux", "France", "0"}} << 1 << 0;
    QTest::newRow("comments only") << QByteArray("#a\n# b\r\n#") << Rows{{"Cahors", "", "", "1"}}
                                   << Rows{{"Cahors", "", "", "1"}} << 0 << 0;
    // "Alone", "Name\t\t" and "\t\t" give the 3 errors; the valid lines between them are still
    // imported, in order.
    QTest::newRow("lines without region are errors, the import goes on")
        << QByteArray("Alone\nMargaux\tBordeaux|France\nName\t\t\n\t\t\nCahors\tLot|France\n")
        << Rows{} << Rows{{"Margaux", "Bordeaux", "France", "0"}, {"Cahors", "Lot", "France", "0"}}
        << 2 << 3;
    // Without a byte order mark, bytes that are not UTF-8 are read in a single-byte code page, so
    // 0xF4 comes out as ô and 0xE9 as é.
    QTest::newRow("code page") << QByteArray("C\xf4tes du Rh\xf4ne\tVall\xe9"
                                             "e du Rh\xf4ne|France\r\n")
                               << Rows{}
                               << Rows{{"Côtes du Rhône", "Vallée du Rhône", "France", "0"}} << 1
                               << 0;
    // The byte order mark picks the encoding and does not end up in the first caption; the next
    // row does the same for UTF-16 little-endian.
    QTest::newRow("UTF-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF") + QStringLiteral("Côtes du Rhône\tRhône|France\n").toUtf8()
        << Rows{} << Rows{{"Côtes du Rhône", "Rhône", "France", "0"}} << 1 << 0;
    QTest::newRow("UTF-16 with byte order mark")
        << QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE)
                                        .encode(QStringLiteral("Tokaji\tTokaj|Magyarország\r\n"))
        << Rows{} << Rows{{"Tokaji", "Tokaj", "Magyarország", "0"}} << 1 << 0;
}

void TestDefFile::importLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, before);
    QFETCH(Rows, after);
    QFETCH(int, imported);
    QFETCH(int, errors);

    QTemporaryDir dir;
    const QString path = dir.filePath("list.def");
    QVERIFY(WriteBytes(path, bytes));
    Cellar cellar;
    Fill(cellar.Appellations(), before);
    // Clearing the flag after Fill shows that the import itself sets it.
    cellar.SetAppellationsChanged(false);

    const DefImportResult result = ImportFromDEFFile(path, cellar, NoSort());
    QVERIFY(result.fileFound);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(result.importedCount, imported);
    QCOMPARE(result.errorCount, errors);
    QVERIFY(!result.stopped);
    QCOMPARE(Dump(cellar.Appellations()), after);
    QCOMPARE(result.changed, after != before); // what the modified mark follows
    QVERIFY(cellar.AppellationsChanged());     // also when nothing was imported
    // Only the appellations table is touched by an import.
    QCOMPARE(cellar.Wines().RowCount() + cellar.Producers().RowCount(), 0);
    QVERIFY(!cellar.Appellations().IsUpdating());
}

// With a sorter set, a file of only comments leaves the existing order alone, while importing one
// line sorts the whole table, the existing rows included.
void TestDefFile::sortsOnlyWhenSomethingWasImported() {
    QTemporaryDir dir;
    const QString comments = dir.filePath("comments.def");
    const QString one = dir.filePath("one.def");
    QVERIFY(WriteBytes(comments, "# nothing\n"));
    QVERIFY(WriteBytes(one, "Cahors\tSud-Ouest|France\n"));
    Cellar cellar;
    Fill(cellar.Appellations(),
         {{"Pauillac", "Bordeaux", "France", "0"}, {"Margaux", "Bordeaux", "France", "0"}});
    CellarSorter sorter;
    DefImportOptions options;
    options.sorter = &sorter;

    ImportFromDEFFile(comments, cellar, options);
    QCOMPARE(cellar.Appellations().GetListViewCaptions(), QStringList({"Pauillac", "Margaux"}));
    ImportFromDEFFile(one, cellar, options);
    QCOMPARE(cellar.Appellations().GetListViewCaptions(),
             QStringList({"Margaux", "Pauillac", "Cahors"})); // by country, region, name
}

void TestDefFile::missingFileChangesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("no such file") << "missing.def";
    QTest::newRow("a folder") << "folder.def";
}

// Neither a path that does not exist nor a folder counts as found. Both leave ok true, the table
// with its count of 4, and the changed flag untouched.
void TestDefFile::missingFileChangesNothing() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder.def"));
    Cellar cellar;
    Fill(cellar.Appellations(), {{"Margaux", "Bordeaux", "France", "4"}});
    cellar.SetAppellationsChanged(false);

    const DefImportResult result = ImportFromDEFFile(dir.filePath(name), cellar, {});
    QVERIFY(!result.fileFound);
    QVERIFY(result.ok);
    QCOMPARE(result.importedCount, 0);
    QCOMPARE(Dump(cellar.Appellations()), Rows({{"Margaux", "Bordeaux", "France", "4"}}));
    QVERIFY(!cellar.AppellationsChanged());
}

void TestDefFile::unreadableFileNamesTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.def");
    QVERIFY(WriteBytes(path, "Margaux\tBordeaux|France\n"));
    // Removing every permission makes the file unreadable for most users; the probe skips the test
    // where this user can still read it.
    QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    if (QFile probe(path); probe.open(QIODevice::ReadOnly))
        QSKIP("File permissions do not keep this user from reading");
    Cellar cellar;

    // A file that exists but cannot be read fails with a message naming it, and the cellar stays
    // empty and unchanged.
    const DefImportResult result = ImportFromDEFFile(path, cellar, {});
    QVERIFY(result.fileFound);
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains("locked.def"), qPrintable(result.message));
    QVERIFY(cellar.Appellations().IsEmpty());
    QVERIFY(!cellar.AppellationsChanged());
}

void TestDefFile::stopKeepsTheWorkDone() {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.def");
    QVERIFY(WriteBytes(path, "# four\nPauillac\tB|F\nMargaux\tB|F\nCahors\tS|F\nChablis\tB|F\n"));
    Cellar cellar;
    QList<qint64> calls;
    // The callback gets lines done and total lines (5, the comment included) and keeps going while
    // it returns true. It is called at 0, 1, 2 and 3, so the comment, Pauillac and Margaux are
    // read before it stops, giving 2 imported.
    const auto stopAtThree = [&calls](qint64 done, qint64 total) {
        calls.append(done);
        return total == 5 && done < 3;
    };

    const DefImportResult result = ImportFromDEFFile(path, cellar, {}, stopAtThree);
    QVERIFY(result.stopped);
    QCOMPARE(result.importedCount, 2);
    QCOMPARE(calls, QList<qint64>({0, 1, 2, 3}));
    // The rows so far are kept, sorted as after any import.
    QCOMPARE(cellar.Appellations().GetListViewCaptions(), QStringList({"Margaux", "Pauillac"}));
    QVERIFY(cellar.AppellationsChanged());

    const QString exported = dir.filePath("out.def");
    // For export the total is the row count, 2; returning false at 1 stops after the first sorted
    // row, and the export still succeeds with that one line.
    const auto stopAtOne = [](qint64 done, qint64 total) { return total == 2 && done < 1; };
    QVERIFY(ExportToDEFFile(exported, &cellar.Appellations(), stopAtOne).ok);
    QCOMPARE(ReadBytes(exported), QByteArray("Margaux\tB|F\r\n"));
}

void TestDefFile::exportThenImportReproducesTheTable() {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.def");
    Cellar source;
    const Rows rows = {{"Pauillac", "Bordeaux", "France", "3"},
                       {"Côtes du Rhône", "Vallée du Rhône", "France", "1"},
                       {"Chablis", "Bourgogne", "", "0"},
                       {"Rioja", "La Rioja", "Spain|EU", "2"}};
    Fill(source.Appellations(), rows);

    // Each row is written as caption, tab, region, bar, country with a CRLF ending and code-page
    // bytes for accented letters. The count is not written, so a reimport gives 0 counts.
    QVERIFY(ExportToDEFFile(path, &source.Appellations()).ok);
    const QByteArray written = "Pauillac\tBordeaux|France\r\n"
                               "C\xf4tes du Rh\xf4ne\tVall\xe9"
                               "e du Rh\xf4ne|France\r\n"
                               "Chablis\tBourgogne|\r\n"
                               "Rioja\tLa Rioja|Spain|EU\r\n";
    QCOMPARE(ReadBytes(path), written);

    Cellar target;
    const DefImportResult result = ImportFromDEFFile(path, target, NoSort());
    QCOMPARE(result.importedCount, int(rows.size()));
    Rows expected = rows;
    for (QStringList &row : expected)
        row[3] = "0";
    QCOMPARE(Dump(target.Appellations()), expected);

    // A second export keeps the first file as its backup.
    source.Appellations().RemoveRow(0);
    // With the first row removed, exporting again renames the previous file to the ".~def" name,
    // and the new file lacks the first line.
    QVERIFY(ExportToDEFFile(path, &source.Appellations()).ok);
    QCOMPARE(ReadBytes(dir.filePath("list.~def")), written);
    QCOMPARE(ReadBytes(path), written.mid(written.indexOf('\n') + 1));
}

void TestDefFile::exportWritesOnlyWhatReadsBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.def");
    Cellar source;
    // "ÿþ" in the code page would read back as a UTF-16 byte order mark; "#Rosé" as a comment.
    Fill(source.Appellations(), {{QStringLiteral("ÿþ Cru"), "Alsace", "France", "0"},
                                 {"#Ros\u00e9", "Provence", "France", "0"},
                                 {"Tab\tbed", "A", "B", "0"},
                                 {"Barred", "Re|gion", "C", "0"},
                                 {"", "Nowhere", "", "0"},
                                 {"Plain", "R", "C|D", "0"}});
    const TextFileResult result = ExportToDEFFile(path, &source.Appellations());
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY2(result.warning.startsWith(QStringLiteral("4 appellation(s) could not be written")),
             qPrintable(result.warning));
    // The warning gives each skipped caption in quotes, with carriage returns between entries.
    QVERIFY2(result.warning.contains(QStringLiteral("\r\"#Ros\u00e9\"\r")),
             qPrintable(result.warning));
    // The UTF-8 byte order mark lets "ÿþ Cru" read back intact instead of being taken for a UTF-16
    // mark.
    QVERIFY(ReadBytes(path).startsWith("\xEF\xBB\xBF"));

    Cellar target;
    ImportFromDEFFile(path, target, NoSort());
    QCOMPARE(Dump(target.Appellations()), Rows({{QStringLiteral("ÿþ Cru"), "Alsace", "France", "0"},
                                                {"Plain", "R", "C|D", "0"}}));
}

void TestDefFile::exportWithoutTableWritesAnEmptyFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.def");
    QVERIFY(WriteBytes(path, "old\r\n"));

    // A null table still backs up the previous file and then writes an empty one.
    QVERIFY(ExportToDEFFile(path, nullptr).ok);
    QCOMPARE(ReadBytes(path), QByteArray());
    QCOMPARE(ReadBytes(dir.filePath("list.~def")), QByteArray("old\r\n"));
}

void TestDefFile::exportFailureIsReported() {
    QTemporaryDir dir;
    Cellar cellar;
    Fill(cellar.Appellations(), {{"Margaux", "Bordeaux", "France", "0"}});

    // A path in a folder that does not exist fails, with a message naming the file.
    const TextFileResult result =
        ExportToDEFFile(dir.filePath("no folder/list.def"), &cellar.Appellations());
    QVERIFY(!result.ok);
    QVERIFY2(result.message.contains("list.def"), qPrintable(result.message));
}

void TestDefFile::nameListKeepsEveryLine() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Countries.def");
    QVERIFY(
        WriteBytes(path, "France\r\n  Italy \r\n\r\n# Spain\n\tPortugal\nC\xf4te d'Ivoire\r\n"));
    QString error = "stale";

    // Every line comes back as it was, with no trimming, no comment skipping and no dropped empty
    // lines, and a successful read clears the error it is given.
    const QStringList names = ReadNameList(path, &error);
    QCOMPARE(names, QStringList({"France", "  Italy ", "", "# Spain", "\tPortugal",
                                 QStringLiteral("Côte d'Ivoire")}));
    QVERIFY(error.isEmpty());
}

void TestDefFile::nameListErrorNamesTheFile() {
    QTemporaryDir dir;
    QString error;

    // A missing file gives an empty list and an error naming it.
    QVERIFY(ReadNameList(dir.filePath("GrapeVarieties.def"), &error).isEmpty());
    QVERIFY2(error.contains("GrapeVarieties.def"), qPrintable(error));
}

// Runs the test slots without creating a GUI application object.
QTEST_GUILESS_MAIN(TestDefFile)
#include "test_def_file.moc"
