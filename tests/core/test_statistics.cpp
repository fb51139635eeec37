/*
 * A Qt Test suite that fills a Cellar with rows of text cells and checks what ComputeStatistics
 * reports: grouped lists per column, locale-formatted totals, top values and the purchase/opening
 * date range. The helpers in the anonymous namespace cut the setup down. WineCells gives default
 * cells, AddWine lays them out in column order, and Options pins the locale and the current time
 * so the expected strings stay fixed. Each data-driven test pairs a _data slot with the slot of
 * the same name through QFETCH. ReadTableDate and SortStatisticsRows are also called directly.
 */
#include "analysis/Statistics.h"
#include "cellar/Cellar.h"

#include <QTest>

namespace {

// Brace lists such as {"A", "6"} fill producer, then quantity, so member order matters. Designated
// initializers must also follow this order. Every other field has a default, so a test names only
// what it varies.
struct WineCells {
    QString producer = {};
    QString quantity = {};
    QString country = QStringLiteral("France");
    QString appellation = QStringLiteral("Margaux");
    QString vintage = QStringLiteral("2015");
    QString color = QStringLiteral("Red");
    QString purchased = {};
    QString opened = {};
    QString cuvee = {};
};

// The list is sized to WineColumn::Count so every column exists, and any column not set here stays
// empty. The region is the same for every wine, so each test gets exactly one region group.
void AddWine(Cellar &cellar, const WineCells &wine) {
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = wine.producer;
    cells[WineColumn::Cuvee] = wine.cuvee;
    cells[WineColumn::Appellation] = wine.appellation;
    cells[WineColumn::Region] = QStringLiteral("Bordeaux/Médoc");
    cells[WineColumn::Country] = wine.country;
    cells[WineColumn::Vintage] = wine.vintage;
    cells[WineColumn::Color] = wine.color;
    cells[WineColumn::Quantity] = wine.quantity;
    cells[WineColumn::DatePurchased] = wine.purchased;
    cells[WineColumn::DateOpened] = wine.opened;
    cellar.Wines().AppendRow(cells);
}

// The fixed time of noon on 2024-06-01 decides which dates count as "after now", so the date-range
// cases don't depend on the clock. The en_US locale gives the comma thousands separator the totals
// tests expect.
StatisticsOptions Options(const QDateTime &now = QDateTime(QDate(2024, 6, 1), QTime(12, 0))) {
    StatisticsOptions options;
    options.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    options.now = now;
    return options;
}

// Collects only the key cell of each row, for tests that care about order or names but not counts.
QStringList Keys(const QList<QStringList> &rows) {
    QStringList keys;
    for (const QStringList &row : rows)
        keys.append(row.at(StatisticsColumn::Key));
    return keys;
}

} // namespace

class TestStatistics : public QObject {
    Q_OBJECT
private slots:
    void threeWines();
    void groupsAreExactKeys();
    void bottlesText_data();
    void bottlesText();
    void sortsByBottlesAsNumbers();
    void orderAgreesWithTheViewSort();
    void totalsUseThousandsSeparator();
    void decimalSeparatorIsAParameter();
    void topValuesFromMostBottles();
    void dateRange_data();
    void dateRange();
    void unreadableDateStopsTheRange();
    void readTableDate_data();
    void readTableDate();
};

// Worked numbers: A has 2 of the 3 wines (66.67) and 6 of the 12 bottles (50.00). The "0" wine
// still counts as a wine.
void TestStatistics::threeWines() {
    Cellar cellar;
    AddWine(cellar, {"A", "6"});
    AddWine(cellar, {"A", "0"});
    AddWine(cellar, {"B", "6"});
    const StatisticsResult result = ComputeStatistics(cellar.Wines(), Options());
    QVERIFY(result.ok);
    QCOMPARE(
        result.List(StatisticsList::Producers),
        QList<QStringList>({{"A", "2", "66.67", "6", "50.00"}, {"B", "1", "33.33", "6", "50.00"}}));
    QCOMPARE(result.totalWines, QStringLiteral("3"));
    QCOMPARE(result.totalBottles, QStringLiteral("12"));
    QCOMPARE(result.List(StatisticsList::Countries),
             QList<QStringList>({{"France", "3", "100.00", "12", "100.00"}}));
    // The region is the whole cell, sub-region included.
    QCOMPARE(Keys(result.List(StatisticsList::Regions)), QStringList({"Bordeaux/Médoc"}));
}

// Wines C and D keep the default Margaux appellation, while A and B set it empty, giving two
// groups of two. Country keys are compared exactly, with no case folding or trimming.
void TestStatistics::groupsAreExactKeys() {
    Cellar cellar;
    AddWine(cellar, {.producer = "A", .quantity = "1", .country = "France", .appellation = ""});
    AddWine(cellar, {.producer = "B", .quantity = "1", .country = "france", .appellation = ""});
    AddWine(cellar, {.producer = "C", .quantity = "1", .country = "France"});
    AddWine(cellar, {.producer = "D", .quantity = "1", .country = "France "});
    const StatisticsResult result = ComputeStatistics(cellar.Wines(), Options());
    QCOMPARE(result.List(StatisticsList::Countries),
             QList<QStringList>({{"France", "2", "50.00", "2", "50.00"},
                                 {"france", "1", "25.00", "1", "25.00"},
                                 {"France ", "1", "25.00", "1", "25.00"}}));
    // An empty Appellation makes a group with an empty name.
    QCOMPARE(result.List(StatisticsList::Appellations),
             QList<QStringList>(
                 {{"", "2", "50.00", "2", "50.00"}, {"Margaux", "2", "50.00", "2", "50.00"}}));
}

void TestStatistics::bottlesText_data() {
    QTest::addColumn<QStringList>("quantities"); // of one producer's wines
    QTest::addColumn<QString>("bottles");
    QTest::addColumn<QString>("bottlesPercent");
    QTest::addColumn<QString>("totalBottles");
    // A single cell is shown as written, but it still counts as 6 toward the total.
    QTest::newRow("06 alone is kept") << QStringList{"06"} << "06"
                                      << "100.00"
                                      << "6";
    QTest::newRow("06 summed") << QStringList{"06", "1"} << "7"
                               << "100.00"
                               << "7";
    // The empty cell, the word and the decimal add nothing, so the sum is 4, while each still
    // counts as a wine.
    QTest::newRow("not whole numbers count 0") << QStringList{"4", "", "six", "1.5"} << "4"
                                               << "100.00"
                                               << "4";
    // With zero bottles in total, the percentage is expected to be 0.00 rather than a division
    // result.
    QTest::newRow("letters alone kept") << QStringList{"six"} << "six"
                                        << "0.00"
                                        << "0";
    QTest::newRow("no bottles at all") << QStringList{"0", "0"} << "0"
                                       << "0.00"
                                       << "0";
    // Adding 1 to the largest qint64 is expected to stay at that value rather than wrap negative,
    // and the total is still grouped with commas.
    QTest::newRow("huge sums stay numbers")
        << QStringList{"9223372036854775807", "1"} << "9223372036854775807"
        << "100.00"
        << "9,223,372,036,854,775,807";
}

void TestStatistics::bottlesText() {
    QFETCH(QStringList, quantities);
    QFETCH(QString, bottles);
    QFETCH(QString, bottlesPercent);
    QFETCH(QString, totalBottles);
    Cellar cellar;
    for (const QString &quantity : quantities)
        AddWine(cellar, {"A", quantity});
    const StatisticsResult result = ComputeStatistics(cellar.Wines(), Options());
    const QStringList row = result.List(StatisticsList::Producers).value(0);
    QCOMPARE(row.value(StatisticsColumn::Wines), QString::number(quantities.size()));
    QCOMPARE(row.value(StatisticsColumn::WinesPercent), QStringLiteral("100.00"));
    QCOMPARE(row.value(StatisticsColumn::Bottles), bottles);
    QCOMPARE(row.value(StatisticsColumn::BottlesPercent), bottlesPercent);
    QCOMPARE(result.totalBottles, totalBottles);
}

void TestStatistics::sortsByBottlesAsNumbers() {
    Cellar cellar;
    // Text order would put "9" after "10" and "100". The empty cell counts as zero and sorts last.
    AddWine(cellar, {"nine", "9"});
    AddWine(cellar, {"ten", "10"});
    AddWine(cellar, {"hundred", "100"});
    AddWine(cellar, {"none", ""});
    AddWine(cellar, {"also ten", "10"});
    const StatisticsResult result = ComputeStatistics(cellar.Wines(), Options());
    // By value, not as text; equal counts keep the order the wines came in; the empty cell last.
    QCOMPARE(Keys(result.List(StatisticsList::Producers)),
             QStringList({"hundred", "ten", "also ten", "nine", "none"}));
}

// Checks that the order ComputeStatistics returns is the order SortStatisticsRows would give the
// Bottles column.
void TestStatistics::orderAgreesWithTheViewSort() {
    // Bottles cells of every kind: sums, single cells kept as they were, texts, empty, dates.
    const QStringList quantities = {"06",         "6",  "NV", "",  "1.5", "-3",  "six", "Six",
                                    "2019-01-01", "12", "0",  "7", "abc", "1e3", " 5",  "10.0.0.1"};
    Cellar cellar;
    // Producer wine % 23 makes groups of two or three wines, so sums mix with single cells.
    // Because 7 and 16 share no factor, (wine * 7) % 16 reaches all sixteen quantities.
    for (int wine = 0; wine < 64; ++wine)
        AddWine(cellar, {.producer = QString::number(wine % 23),
                         .quantity = quantities.at((wine * 7) % quantities.size()),
                         .country = QString::number(wine % 5),
                         .appellation = QString::number(wine),
                         .vintage = QString::number(wine % 11)});
    const StatisticsResult result = ComputeStatistics(cellar.Wines(), Options());
    // Each list is sorted again with a case-insensitive collator and default cell settings. The
    // returned order must be the identity.
    for (const StatisticsList list : kStatisticsLists) {
        QList<QStringList> rows = result.List(list);
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        const QList<int> order = SortStatisticsRows(rows, StatisticsColumn::Bottles, false,
                                                    CellFormatSettings(), collator);
        // Already in the view's order: the stable sort moves nothing.
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(order.at(i), i);
    }
}

// An empty cellar gives "0" totals and no top country.
void TestStatistics::totalsUseThousandsSeparator() {
    Cellar cellar;
    StatisticsResult result = ComputeStatistics(cellar.Wines(), Options());
    QCOMPARE(result.totalWines, QStringLiteral("0"));
    QCOMPARE(result.totalBottles, QStringLiteral("0"));
    QVERIFY(!result.topCountry);
    // 1234 wines of 2 bottles each gives 2,468 bottles, and wine % 7 spreads them over 7
    // producers.
    for (int wine = 0; wine < 1234; ++wine)
        AddWine(cellar, {QString::number(wine % 7), "2"});
    result = ComputeStatistics(cellar.Wines(), Options());
    QCOMPARE(result.totalWines, QStringLiteral("1,234"));
    QCOMPARE(result.totalBottles, QStringLiteral("2,468"));
    QCOMPARE(result.List(StatisticsList::Producers).size(), 7);
}

// Only formatSettings changes here; the locale stays en_US. B comes first with 5 of 6 bottles
// (83,33) and 2 of 3 wines (66,67).
void TestStatistics::decimalSeparatorIsAParameter() {
    Cellar cellar;
    AddWine(cellar, {"A", "1"});
    AddWine(cellar, {"B", "2"});
    AddWine(cellar, {"B", "3"});
    StatisticsOptions options = Options();
    options.formatSettings.decimalSeparator = QLatin1Char(',');
    const StatisticsResult result = ComputeStatistics(cellar.Wines(), options);
    QCOMPARE(result.List(StatisticsList::Producers).first(),
             QStringList({"B", "2", "66,67", "5", "83,33"}));
}

// Italy has more wines (2) but only 2 bottles, while Spain's single wine has 12, so Spain wins.
void TestStatistics::topValuesFromMostBottles() {
    Cellar cellar;
    AddWine(cellar, {.producer = "A",
                     .quantity = "1",
                     .country = "Italy",
                     .vintage = "2010",
                     .color = "White"});
    AddWine(cellar, {.producer = "B",
                     .quantity = "1",
                     .country = "Italy",
                     .vintage = "2010",
                     .color = "White"});
    AddWine(cellar, {.producer = "C",
                     .quantity = "12",
                     .country = "Spain",
                     .vintage = "2018",
                     .color = "Rose"});
    const StatisticsResult result = ComputeStatistics(cellar.Wines(), Options());
    // Most bottles, not most wines.
    QCOMPARE(result.topCountry.value_or(QString()), QStringLiteral("Spain"));
    QCOMPARE(result.topVintage.value_or(QString()), QStringLiteral("2018"));
    QCOMPARE(result.topColor.value_or(QString()), QStringLiteral("Rose"));
}

void TestStatistics::dateRange_data() {
    // Fetched as a flat list of purchased and opened cells, two per wine.
    QTest::addColumn<QStringList>("dates"); // purchased and opened of each wine, in pairs
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::newRow("no dates") << QStringList{"", "", "", ""} << "n/a"
                              << "n/a";
    QTest::newRow("one wine") << QStringList{"2019-04-02", "2021-11-20"} << "2019-04-02"
                              << "2021-11-20";
    // Both columns feed the range. The earliest cell is a purchase and the latest an opening, and
    // the one-digit month and day still parse.
    QTest::newRow("over several wines")
        << QStringList{"2019-4-2", "", "", "2022-01-05", "2018-12-31", "2020-02-29"} << "2018-12-31"
        << "2022-01-05";
    // When no date falls on or before now, both ends show n/a.
    QTest::newRow("all after now") << QStringList{"2030-01-01", "2031-05-05"} << "n/a"
                                   << "n/a";
    // Once one date is on or before now, a later date can still end the range.
    QTest::newRow("one after now ends it")
        << QStringList{"2020-01-01", "2030-01-01"} << "2020-01-01"
        << "2030-01-01";
    // A date on the same day as now counts, even though now is noon.
    QTest::newRow("today counts") << QStringList{"2024-06-01", ""} << "2024-06-01"
                                  << "2024-06-01";
    // Dates before 1900 are not rejected.
    QTest::newRow("before 1900 counts") << QStringList{"1850-01-01", ""} << "1850-01-01"
                                        << "1850-01-01";
}

void TestStatistics::dateRange() {
    QFETCH(QStringList, dates);
    QFETCH(QString, start);
    QFETCH(QString, end);
    Cellar cellar;
    // Reads the list in pairs, so an odd trailing cell would be ignored.
    for (qsizetype i = 0; i + 1 < dates.size(); i += 2)
        AddWine(cellar,
                {.producer = "A", .quantity = "1", .purchased = dates[i], .opened = dates[i + 1]});
    const StatisticsResult result = ComputeStatistics(cellar.Wines(), Options());
    QVERIFY(result.ok);
    QCOMPARE(result.startText, start);
    QCOMPARE(result.endText, end);
    // startDate must be valid exactly when a real start was found.
    QCOMPARE(result.startDate.isValid(), start != QLatin1String("n/a"));
}

// The first wine's readable date doesn't save the run. The second wine's "02/03/2019" makes ok
// false, and the message names that wine's producer and cuvee, joined by \r.
void TestStatistics::unreadableDateStopsTheRange() {
    Cellar cellar;
    AddWine(cellar,
            {.producer = "A", .quantity = "1", .country = "Chile", .purchased = "2019-01-01"});
    AddWine(cellar, {.producer = "Clos B",
                     .quantity = "2",
                     .country = "Chile",
                     .opened = "02/03/2019",
                     .cuvee = "Réserve"});
    const StatisticsResult result = ComputeStatistics(cellar.Wines(), Options());
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("'02/03/2019' is not a valid date.\r"
                                            "Producer: Clos B\rCuvee: Réserve"));
    // The lists, totals and Top values are computed all the same; the dates are not.
    QCOMPARE(result.totalBottles, QStringLiteral("3"));
    QCOMPARE(result.topCountry.value_or(QString()), QStringLiteral("Chile"));
    // The range texts are left empty here, not set to n/a.
    QVERIFY(result.startText.isEmpty());
}

// Only a year, month and day in ASCII digits joined by hyphens are accepted, with one-digit parts
// and surrounding blanks allowed. Impossible days, other separators, a time suffix, other digits
// and signs are rejected.
void TestStatistics::readTableDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: not a date
    QTest::newRow("padded") << "2019-04-02" << QDate(2019, 4, 2);
    QTest::newRow("short parts") << "2019-4-2" << QDate(2019, 4, 2);
    QTest::newRow("blanks around") << " 2019-04-02 " << QDate(2019, 4, 2);
    QTest::newRow("no such day") << "2019-02-30" << QDate();
    QTest::newRow("day first") << "02-04-2019" << QDate();
    QTest::newRow("slashes") << "2019/04/02" << QDate();
    QTest::newRow("two-digit year") << "19-04-02" << QDate();
    QTest::newRow("with a time") << "2019-04-02 10:00" << QDate();
    QTest::newRow("other digits") << "٢٠١٩-04-02" << QDate();
    QTest::newRow("signs") << "2019-+4-02" << QDate();
}

// The return value must match whether a date is expected. The output date is compared only when
// one is.
void TestStatistics::readTableDate() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QDate read;
    QCOMPARE(ReadTableDate(text, read), date.isValid());
    if (date.isValid())
        QCOMPARE(read, date);
}

// Runs the tests with QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestStatistics)
#include "test_statistics.moc"
