/*
 * Table-driven tests for two free functions. FindLinkInText pulls one link out of free text.
 * IsWebAddress judges a link, and the rows expect true only for an http or https scheme, in any
 * case, with something after the separator. Each _data slot fills named columns that its test slot
 * fetches one row at a time.
 */
#include "text/LinkText.h"

#include <QTest>

class TestLinkText : public QObject {
    Q_OBJECT
private slots:
    void FindLinkInText_data();
    void FindLinkInText();
    void IsWebAddress_data();
    void IsWebAddress();
};

void TestLinkText::FindLinkInText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("link");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("no scheme separator") << "bought at www.example.com"
                                         << "";
    // The expected link is the whole blank-separated word that holds "://", query included, and
    // the double blank before it does not matter.
    QTest::newRow("one word of several") << "see  https://example.com/a?b=1 for notes"
                                         << "https://example.com/a?b=1";
    // When two words hold a separator, only the first is returned.
    QTest::newRow("first of two") << "ftp://one http://two"
                                  << "ftp://one";
    // A tab does not split words, so the whole text is one word and comes back unchanged.
    QTest::newRow("only blanks split") << "note\thttp://x.org"
                                       << "note\thttp://x.org";
    // A word that is only the separator still counts as a link.
    QTest::newRow("separator alone") << "a :// b"
                                     << "://";
}

void TestLinkText::FindLinkInText() {
    QFETCH(QString, text);
    QFETCH(QString, link);
    QCOMPARE(::FindLinkInText(text), link);
}

void TestLinkText::IsWebAddress_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("web");

    QTest::newRow("http") << "http://example.com/x" << true;
    QTest::newRow("https, upper-case scheme") << "HTTPS://example.com" << true;
    // A scheme with nothing after the separator is refused.
    QTest::newRow("no host") << "http://" << false;
    // Schemes other than http and https are refused even when a host or path follows.
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript://example.com/%0Aalert(1)" << false;
    QTest::newRow("other scheme") << "ftp://example.com" << false;
    QTest::newRow("program path") << "C://Windows/System32/calc.exe" << false;
    QTest::newRow("not an address") << "://" << false;
}

void TestLinkText::IsWebAddress() {
    QFETCH(QString, link);
    QFETCH(bool, web);
    QCOMPARE(::IsWebAddress(link), web);
}

QTEST_GUILESS_MAIN(TestLinkText)
#include "test_link_text.moc"
