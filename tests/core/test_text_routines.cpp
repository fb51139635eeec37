/*
 * Table-driven checks of text helpers: building a version text from VersionInfoOptions, grouping
 * counts by locale, and reordering dates to year-month-day. They also cover replacing every
 * occurrence with or without case, adding number texts within qint64, and appending to
 * comma-separated lists. Each _data slot lists inputs with the expected text, and its partner slot
 * fetches the columns by name and compares the result of one call. Edge rows pin down empty input,
 * the qint64 limits, two-digit years, duplicates, and texts that are not dates or numbers.
 */
#include <QTest>

#include <limits>

#include "text/TextRoutines.h"
#include "text/VersionText.h"

class TestTextRoutines : public QObject {
    Q_OBJECT

private slots:
    void ExtractVersion_data() {
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<bool>("enable");
        QTest::addColumn<bool>("format");
        QTest::addColumn<bool>("showBuild");
        QTest::addColumn<bool>("includeBuild");
        QTest::addColumn<QString>("version");

        QTest::newRow("with build") << "1.0.16.0" << true << true << true << true << "1.00.16b0";
        QTest::newRow("without build") << "1.0.16.0" << true << true << true << false << "1.00.16";
        QTest::newRow("build not shown")
            << "1.0.16.0" << true << true << false << true << "1.00.16";
        // Unformatted, the file version comes back unchanged, build 7 included.
        QTest::newRow("unformatted") << "1.0.16.7" << true << false << true << true << "1.0.16.7";
        // A missing fourth part counts as build 0, so "2.1.3" gives "2.01.03b0".
        QTest::newRow("three parts") << "2.1.3" << true << true << true << true << "2.01.03b0";
        // An empty file version and disabled version info both give "x.xx.xx".
        QTest::newRow("no resource") << "" << true << true << true << true << "x.xx.xx";
        QTest::newRow("version info off")
            << "1.0.16.0" << false << true << true << true << "x.xx.xx";
    }

    void ExtractVersion() {
        QFETCH(QString, fileVersion);
        QFETCH(bool, enable);
        QFETCH(bool, format);
        QFETCH(bool, showBuild);
        QFETCH(bool, includeBuild);
        QFETCH(QString, version);

        VersionInfoOptions options;
        options.fileVersion = fileVersion;
        options.enableVersionInfo = enable;
        options.formatVersionInfo = format;
        options.showBuildNumber = showBuild;
        // The global function is called with :: because the slot has the same name.
        QCOMPARE(::ExtractVersion(includeBuild, options), version);
    }

    void ExtractVersionPlaceholderNotVersion() {
        VersionInfoOptions options;
        // With the file version empty, a versionProperty of "Release 2" or "Version" gives an
        // empty string, not the "x.xx.xx" of the "no resource" row.
        options.fileVersion.clear();
        options.versionProperty = "Release 2";
        QCOMPARE(::ExtractVersion(true, options), QString());
        options.versionProperty = "Version";
        QCOMPARE(::ExtractVersion(true, options), QString());
    }

    void ExtractVersionReadsProgramVersion() {
        // Default options take their file version from CUVARIUM_VERSION_TEXT.
        QCOMPARE(VersionInfoOptions().fileVersion, QStringLiteral(CUVARIUM_VERSION_TEXT));
    }

    void FormatCount_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");

        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale french(QLocale::French, QLocale::France);
        // The French separator is read from the locale rather than written out, so the row follows
        // whatever that locale reports.
        const QString frenchGroup = french.groupSeparator();

        QTest::newRow("zero") << qint64(0) << us << "0";
        QTest::newRow("small") << qint64(7) << us << "7";
        QTest::newRow("three digits") << qint64(999) << us << "999";
        // Digits are grouped in threes from the right, split by the locale's group separator;
        // values under 1000 get no separator.
        QTest::newRow("four digits") << qint64(1000) << us << "1,000";
        QTest::newRow("millions") << qint64(1234567) << us << "1,234,567";
        QTest::newRow("negative") << qint64(-1234567) << us << "-1,234,567";
        QTest::newRow("negative small") << qint64(-12) << us << "-12";
        // The most negative qint64 has no positive counterpart, so this row checks that it is
        // still written out in full.
        QTest::newRow("minimum") << std::numeric_limits<qint64>::min() << us
                                 << "-9,223,372,036,854,775,808";
        QTest::newRow("german") << qint64(1234567) << german << "1.234.567";
        QTest::newRow("german zero") << qint64(0) << german << "0";
        QTest::newRow("french") << qint64(1234567) << french
                                << "1" + frenchGroup + "234" + frenchGroup + "567";
    }

    void FormatCount() {
        QFETCH(qint64, value);
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(::FormatCount(value, locale), text);
    }

    void NormalizeDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("ok");

        // In "5/1/07" the first number is the day when the format starts with the day or the year.
        // It is the month when the format starts with M or m, lower case included. The result is
        // year-month-day with hyphens.
        const QString dayFirst = "dd/MM/yyyy";
        QTest::newRow("day first") << "5/1/07" << dayFirst << "2007-01-05" << true;
        QTest::newRow("day first dots") << "5/1/07"
                                        << "dd.MM.yy"
                                        << "2007-01-05" << true;
        QTest::newRow("day first, month name") << "5/1/07"
                                               << "d MMM yyyy"
                                               << "2007-01-05" << true;
        QTest::newRow("year first format") << "5/1/07"
                                           << "yyyy-MM-dd"
                                           << "2007-01-05" << true;
        QTest::newRow("US Qt") << "5/1/07"
                               << "M/d/yy"
                               << "2007-05-01" << true;
        QTest::newRow("US Windows") << "5/1/07"
                                    << "M/d/yyyy"
                                    << "2007-05-01" << true;
        QTest::newRow("US padded") << "5/1/07"
                                   << "MM/dd/yyyy"
                                   << "2007-05-01" << true;
        QTest::newRow("US lower case") << "5/1/07"
                                       << "mm/dd/yyyy"
                                       << "2007-05-01" << true;
        QTest::newRow("US four-digit year") << "12/03/2021"
                                            << "M/d/yyyy"
                                            << "2021-12-03" << true;
        QTest::newRow("day first four-digit year")
            << "12/03/2021" << dayFirst << "2021-03-12" << true;
        QTest::newRow("two-digit year 21") << "14/05/21" << dayFirst << "2021-05-14" << true;
        // Two-digit years are placed in a window: 50 gives 1950, while 49 gives 2049 and 00 gives
        // 2000.
        QTest::newRow("two-digit year 50") << "14/05/50" << dayFirst << "1950-05-14" << true;
        QTest::newRow("two-digit year 49") << "14/05/49" << dayFirst << "2049-05-14" << true;
        QTest::newRow("two-digit year 00") << "1-2-00" << dayFirst << "2000-02-01" << true;
        QTest::newRow("hyphens") << "14-05-1999" << dayFirst << "1999-05-14" << true;
        // A run of separators, even mixed ones, counts as one.
        QTest::newRow("repeated separators") << "5//1/-07" << dayFirst << "2007-01-05" << true;
        // A text that already starts with a four-digit year comes back unchanged, separators
        // included, whatever the format.
        QTest::newRow("year first slashes") << "2021/05/14" << dayFirst << "2021/05/14" << true;
        QTest::newRow("year first hyphens") << "2021-05-14"
                                            << "M/d/yy"
                                            << "2021-05-14" << true;
        // A text without three parts is left as it is, as is an empty text, and both still report
        // success.
        QTest::newRow("no separators") << "20210514" << dayFirst << "20210514" << true;
        QTest::newRow("two parts") << "5/2021" << dayFirst << "5/2021" << true;
        QTest::newRow("empty") << "" << dayFirst << "" << true;
        // A year holding a non-digit or a blank comes back unchanged and reports failure.
        QTest::newRow("bad two-digit year") << "14/05/2x" << dayFirst << "14/05/2x" << false;
        QTest::newRow("blank in two-digit year") << "14/05/ 5" << dayFirst << "14/05/ 5" << false;
    }

    void NormalizeDate() {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, date);
        QFETCH(bool, ok);

        // The flag starts opposite to the expected value, so the comparison proves that the
        // function set it.
        bool converted = !ok;
        QCOMPARE(::NormalizeDate(text, format, &converted), date);
        QCOMPARE(converted, ok);
    }

    void NormalizeDateUsesSystemFormat() {
        const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
        // The one-argument form must behave as if it were given the system's short date format.
        QCOMPARE(::NormalizeDate("5/1/07"), ::NormalizeDate("5/1/07", format));
    }

    void ReplaceAll_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QString>("result");

        QTest::newRow("case-insensitive") << "Red red RED"
                                          << "red"
                                          << "white" << false << "white white white";
        QTest::newRow("case-sensitive") << "Red red RED"
                                        << "red"
                                        << "white" << true << "Red white RED";
        // Case folding covers accented capitals, so "ÉTÉ" matches "été".
        QTest::newRow("accented letters") << "ÉTÉ été"
                                          << "été"
                                          << "x" << false << "x x";
        // Inserted text is not searched again, so a replacement holding the search text still
        // finishes: "a-a" gives "aa-aa".
        QTest::newRow("replacement holds search") << "a-a"
                                                  << "a"
                                                  << "aa" << true << "aa-aa";
        QTest::newRow("removal") << "a, b, c"
                                 << ", "
                                 << "" << true << "abc";
        // An empty search changes nothing.
        QTest::newRow("empty search") << "abc"
                                      << ""
                                      << "x" << false << "abc";
        QTest::newRow("not found") << "abc"
                                   << "z"
                                   << "x" << false << "abc";
    }

    void ReplaceAll() {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(bool, caseSensitive);
        QFETCH(QString, result);
        QCOMPARE(::ReplaceAll(text, search, replacement, caseSensitive), result);
    }

    void SumNumberTexts_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("sum");

        QTest::newRow("plain") << "2"
                               << "3"
                               << "5";
        QTest::newRow("negative") << "-5"
                                  << "2"
                                  << "-3";
        // Any text that is not a whole number within qint64 counts as 0. That covers letters,
        // empty text, decimals and 9223372036854775808, one past the largest qint64.
        QTest::newRow("text counts 0") << "abc"
                                       << "3"
                                       << "3";
        QTest::newRow("empty counts 0") << ""
                                        << ""
                                        << "0";
        QTest::newRow("decimal counts 0") << "1.5"
                                          << "1"
                                          << "1";
        QTest::newRow("beyond 64 bits counts 0") << "9223372036854775808"
                                                 << "1"
                                                 << "1";
        // Sums beyond 32 bits are exact: 4000000000 + 5000000000 gives 9000000000.
        QTest::newRow("large") << "4000000000"
                               << "5000000000"
                               << "9000000000";
        // Sums clamp at the qint64 bounds instead of wrapping, yet the largest and smallest values
        // still add exactly to -1.
        QTest::newRow("overflow clamps") << "9223372036854775807"
                                         << "1"
                                         << "9223372036854775807";
        QTest::newRow("underflow clamps") << "-9223372036854775808"
                                          << "-1"
                                          << "-9223372036854775808";
        QTest::newRow("limits cancel") << "9223372036854775807"
                                       << "-9223372036854775808"
                                       << "-1";
    }

    void SumNumberTexts() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, sum);
        QCOMPARE(::SumNumberTexts(a, b), sum);
    }

    void AppendListItem_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("allowDuplicates");
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<QString>("result");

        QTest::newRow("first item") << ""
                                    << "\"a\"" << true << false << "\"a\"";
        // The separator goes only between items, never before the first.
        QTest::newRow("appended") << "\"a\""
                                  << "\"b\"" << true << false << "\"a\",\"b\"";
        QTest::newRow("duplicate allowed") << "a,b"
                                           << "a" << true << false << "a,b,a";
        // Refused duplicates are found by comparing whole fields, case included. "b" is not added
        // to "a,b", but "merlot" is added next to "Merlot".
        QTest::newRow("duplicate refused") << "a,b"
                                           << "b" << false << false << "a,b";
        QTest::newRow("new item") << "a,b"
                                  << "c" << false << false << "a,b,c";
        QTest::newRow("into empty list") << ""
                                         << "a" << false << false << "a";
        // An item with several fields is split, and each missing field is appended, so "b,c,d"
        // adds only c and d to "a,b". A field repeated in the item goes in once, and empty fields
        // are dropped.
        QTest::newRow("item with fields") << "a,b"
                                          << "b,c,d" << false << false << "a,b,c,d";
        QTest::newRow("item repeats a field") << "a"
                                              << "c,c" << false << false << "a,c";
        QTest::newRow("item with empty field") << "a"
                                               << "b,,c" << false << false << "a,b,c";
        // With empty items allowed, an empty item is appended only when the list has no empty
        // field yet: "a,b" becomes "a,b," while "a,,b" stays.
        QTest::newRow("empty item present") << "a,,b"
                                            << "" << false << true << "a,,b";
        QTest::newRow("empty item absent") << "a,b"
                                           << "" << false << true << "a,b,";
        QTest::newRow("case matters") << "Merlot"
                                      << "merlot" << false << false << "Merlot,merlot";
    }

    void AppendListItem() {
        QFETCH(QString, list);
        QFETCH(QString, item);
        QFETCH(bool, allowDuplicates);
        QFETCH(bool, allowEmpty);
        QFETCH(QString, result);
        // Items are split and compared on ",".
        QCOMPARE(::AppendListItem(list, item, ",", allowDuplicates, allowEmpty), result);
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestTextRoutines)
#include "test_text_routines.moc"
