/*
 * Checks TQelBreakApart, which splits its base string at a separator into a string list and joins
 * a string list back into the base string. BreakApart reads BaseString, BreakString and the flags
 * and fills StringList. ReverseBreakApart reads StringList with the same settings and overwrites
 * BaseString. The flags control whether empty fields are kept, whether letter separators match
 * case, and whether double quotes protect separators.
 */
#include <QTest>

#include "text/TQelBreakApart.h"

namespace {

// The defaults equal the component's own, as the Defaults slot checks.
struct SplitOptions {
    bool allowEmpty = false;
    bool caseSensitive = false;
    bool doubleQuoteMode = false;
};

// A fresh splitter per call keeps each row independent of earlier settings and results.
QStringList Split(const QString &text, const QString &separator, SplitOptions options) {
    TQelBreakApart splitter;
    splitter.SetBaseString(text);
    splitter.SetBreakString(separator);
    splitter.SetAllowEmptyString(options.allowEmpty);
    splitter.SetCaseSensitive(options.caseSensitive);
    splitter.SetDoubleQuoteMode(options.doubleQuoteMode);
    splitter.BreakApart();
    return splitter.StringList();
}

} // namespace

class TestBreakApart : public QObject {
    Q_OBJECT

private slots:
    void Defaults() {
        const TQelBreakApart splitter;
        QVERIFY(splitter.BaseString().isEmpty());
        QVERIFY(splitter.BreakString().isEmpty());
        QVERIFY(!splitter.AllowEmptyString());
        QVERIFY(!splitter.CaseSensitive());
        QVERIFY(!splitter.DoubleQuoteMode());
        QVERIFY(splitter.StringList().isEmpty());
    }

    // Empty text gives no fields, or one empty field when empties are kept. An empty separator
    // leaves the text whole. A separator made only of letters matches either case unless
    // caseSensitive is set.
    void BreakApart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("empty field dropped") << "a,,b"
                                             << "," << false << false << QStringList{"a", "b"};
        QTest::newRow("empty field kept") << "a,,b"
                                          << "," << true << false << QStringList{"a", "", "b"};
        QTest::newRow("trailing dropped") << "a,b,"
                                          << "," << false << false << QStringList{"a", "b"};
        QTest::newRow("trailing kept") << "a,b,"
                                       << "," << true << false << QStringList{"a", "b", ""};
        QTest::newRow("leading kept") << ",a"
                                      << "," << true << false << QStringList{"", "a"};
        QTest::newRow("empty text") << ""
                                    << "," << false << false << QStringList{};
        QTest::newRow("empty text kept") << ""
                                         << "," << true << false << QStringList{""};
        QTest::newRow("no separator in text") << "abc"
                                              << ";" << true << false << QStringList{"abc"};
        QTest::newRow("empty separator") << "a,b"
                                         << "" << false << false << QStringList{"a,b"};
        QTest::newRow("letters lower") << "1xAx2"
                                       << "x" << false << false << QStringList{"1", "A", "2"};
        QTest::newRow("letters upper") << "1xAx2"
                                       << "X" << false << false << QStringList{"1", "A", "2"};
        QTest::newRow("letters case-sensitive") << "1xAx2"
                                                << "X" << false << true << QStringList{"1xAx2"};
        // "and" matches "AND" too, so the text splits into three words.
        QTest::newRow("word separator")
            << "redANDwhiteandrose"
            << "and" << false << false << QStringList{"red", "white", "rose"};
        // A separator with any non-letter is matched exactly, whatever CaseSensitive says.
        QTest::newRow("mixed separator exact")
            << "1X-2x-3"
            << "x-" << false << false << QStringList{"1X-2", "3"};
        QTest::newRow("dash") << "a-b--c"
                              << "-" << false << false << QStringList{"a", "b", "c"};
        QTest::newRow("long separator") << "a::b::::c"
                                        << "::" << true << false << QStringList{"a", "b", "", "c"};
        // Matches are taken left to right without overlap: "aa" consumes the first two characters
        // of "aaa", leaving an empty field and then "a".
        QTest::newRow("overlapping") << "aaa"
                                     << "aa" << true << false << QStringList{"", "a"};
        QTest::newRow("tab") << "a\tb"
                             << "\t" << false << false << QStringList{"a", "b"};
    }

    void BreakApart() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(bool, allowEmpty);
        QFETCH(bool, caseSensitive);
        QFETCH(QStringList, fields);
        QCOMPARE(Split(text, separator, {allowEmpty, caseSensitive, false}), fields);
    }

    // A second BreakApart replaces the earlier fields instead of appending to them.
    void BreakApartReplacesPreviousFields() {
        TQelBreakApart splitter;
        splitter.SetBreakString(",");
        splitter.SetBaseString("a,b,c");
        splitter.BreakApart();
        splitter.SetBaseString("d");
        splitter.BreakApart();
        QCOMPARE(splitter.StringList(), QStringList{"d"});
    }

    // Quote mode strips a field's surrounding quotes and treats separators between them as text.
    // Doubled quotes inside are kept as two characters, not turned into one.
    void DoubleQuoteMode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<QStringList>("fields");

        QTest::newRow("quoted separator") << "a,\"b,c\",d" << false << QStringList{"a", "b,c", "d"};
        QTest::newRow("all quoted") << "\"a\",\"b\"" << false << QStringList{"a", "b"};
        QTest::newRow("two separators inside") << "\"a,b,c\"" << false << QStringList{"a,b,c"};
        QTest::newRow("empty quoted dropped") << "a,\"\",b" << false << QStringList{"a", "b"};
        QTest::newRow("empty quoted kept") << "a,\"\",b" << true << QStringList{"a", "", "b"};
        QTest::newRow("empty unquoted kept") << "a,,b" << true << QStringList{"a", "", "b"};
        QTest::newRow("doubled quotes stay")
            << "\"say \"\"hi\"\", ok\",x" << false << QStringList{"say \"\"hi\"\", ok", "x"};
        // A quote with no closing partner is kept, and the rest of the text from there forms one
        // field.
        QTest::newRow("never closed") << "a,\"b,c" << false << QStringList{"a", "\"b,c"};
        QTest::newRow("opening quote on last") << "a,\"b" << false << QStringList{"a", "\"b"};
        QTest::newRow("lone quote") << "a,\",b" << false << QStringList{"a", "\",b"};
        // Inside quotes separators are text: empty pieces there are not fields to drop.
        QTest::newRow("empty piece inside quotes")
            << "\"x,,y\",z" << false << QStringList{"x,,y", "z"};
        QTest::newRow("quote pair inside quotes")
            << "\"x,\"\",y\",z" << false << QStringList{"x,\"\",y", "z"};
    }

    void DoubleQuoteMode() {
        QFETCH(QString, text);
        QFETCH(bool, allowEmpty);
        QFETCH(QStringList, fields);
        QCOMPARE(Split(text, ",", {allowEmpty, false, true}), fields);
    }

    // Empty fields are dropped unless allowed. In quote mode every written field, including a kept
    // empty one, is wrapped in quotes; a list with only dropped empties joins to "".
    void ReverseBreakApart_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<bool>("doubleQuoteMode");
        QTest::addColumn<QString>("text");

        QTest::newRow("empty dropped")
            << QStringList{"a", "", "b"} << "," << false << false << "a,b";
        QTest::newRow("empty kept") << QStringList{"a", "", "b"} << "," << true << false << "a,,b";
        QTest::newRow("trailing empty kept")
            << QStringList{"a", ""} << "," << true << false << "a,";
        QTest::newRow("no fields") << QStringList{} << "," << true << false << "";
        QTest::newRow("only empty fields") << QStringList{"", ""} << "," << false << false << "";
        QTest::newRow("long separator")
            << QStringList{"a", "b"} << " - " << false << false << "a - b";
        QTest::newRow("quoted empty dropped")
            << QStringList{"a", "", "b"} << "," << false << true << "\"a\",\"b\"";
        QTest::newRow("quoted empty kept")
            << QStringList{"a", "", "b"} << "," << true << true << "\"a\",\"\",\"b\"";
        QTest::newRow("quoted separator")
            << QStringList{"b,c"} << "," << false << true << "\"b,c\"";
    }

    void ReverseBreakApart() {
        QFETCH(QStringList, fields);
        QFETCH(QString, separator);
        QFETCH(bool, allowEmpty);
        QFETCH(bool, doubleQuoteMode);
        QFETCH(QString, text);

        // The base string starts non-empty to show that ReverseBreakApart overwrites it, even with
        // "" when there are no fields.
        TQelBreakApart joiner;
        joiner.SetBaseString("previous");
        joiner.SetStringList(fields);
        joiner.SetBreakString(separator);
        joiner.SetAllowEmptyString(allowEmpty);
        joiner.SetDoubleQuoteMode(doubleQuoteMode);
        joiner.ReverseBreakApart();
        QCOMPARE(joiner.BaseString(), text);
    }

    // Joining in quote mode and splitting again must give back fields that hold the separator,
    // empty fields and repeated separators unchanged.
    void QuotedRoundTrip() {
        const QStringList fields{"Smith, John", "", "a,,b", "plain"};
        TQelBreakApart component;
        component.SetBreakString(",");
        component.SetAllowEmptyString(true);
        component.SetDoubleQuoteMode(true);
        component.SetStringList(fields);
        component.ReverseBreakApart();
        component.BreakApart();
        QCOMPARE(component.StringList(), fields);
    }
};

// The tests need no widgets, so a GUI-less main runs them; the moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestBreakApart)
#include "test_break_apart.moc"
