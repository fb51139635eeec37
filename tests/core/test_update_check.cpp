/*
 * Tests the update check from end to end. Each case starts a local HTTP or HTTPS server, or writes
 * a file reached by a backslash network path. It points a TQelAppUpdate at that source through
 * Check, runs Execute, and compares what RecordingUi recorded with the expected prompts.
 * RecordingUi turns every prompt into one prefixed line in asked and keeps the offer passed to
 * ShowNotifyBox, so a test can check both the dialog transcript and the offer's fields.
 * initTestCase moves the temporary folder into m_temp, and cleanup then checks after every test
 * that no AU* file is left behind.
 */
#include "LocalHttpServer.h"
#include "update/AppUpdateUi.h"
#include "update/TQelAppUpdate.h"
#include "update/UpdateOffer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Update page set on every Check; the expected "open:" line uses it, and so does an offer's
// UpdatePageURL when the list names none.
const QString kPage = QStringLiteral("https://updates.example.org/korvane/");
// The exact question asked when no version is found, with its carriage return; several failure
// cases end their transcript with it.
const QString kNoAdvertised = QStringLiteral(
    "yesno: There are no advertised versions available.\rDo you want to open the update web page?");

// Answers like the scripted prompter and records every message and the dialog's data.
class RecordingUi : public AppUpdateUi {
public:
    // One entry per call, in call order, so joining with '\n' gives a transcript to compare as a
    // single string.
    QStringList asked;
    // Returned by every AskYesNo; it defaults to no, so the page is opened only in tests that set
    // it.
    bool answerYes = false;
    // Stays empty until ShowNotifyBox runs; tests that dereference it rely on Run having shown a
    // box.
    std::optional<UpdateOffer> shown;

    void ShowError(const QString &text) override { asked << QStringLiteral("error: ") + text; }
    void ShowInformation(const QString &text) override { asked << QStringLiteral("info: ") + text; }
    bool AskYesNo(const QString &text) override {
        asked << QStringLiteral("yesno: ") + text;
        return answerYes;
    }
    void OpenWebPage(const QString &url) override { asked << QStringLiteral("open: ") + url; }
    void ShowNotifyBox(const UpdateOffer &offer) override {
        asked << QStringLiteral("box: ") + offer.entry.Version;
        shown = offer;
    }
};

// An update list with a section for this program (in capitals: names match in any case).
QByteArray ListFor(const QString &version, const QString &more = QString()) {
    // The [Other] section comes first with a higher version, so a check that took the first
    // Version in the file would wrongly show a box.
    QString text = QStringLiteral("[Other]\r\nVersion=99.0\r\n[%1]\r\n")
                       .arg(TQelAppUpdate::ApplicationName().toUpper());
    // A null version writes no Version key at all, which is the "no version" row; an empty but
    // non-null string would still write "Version=".
    if (!version.isNull())
        text += QStringLiteral("Version=%1\r\n").arg(version);
    // more is appended after the program's section, so its keys belong to that section.
    return (text + more).toUtf8();
}

// Trusting TestAuthority lets the local HTTPS servers' certificates validate; the timeout is
// lowered only for the silent-server case.
UpdateNetworkSettings Trusting(int timeout = 30000) {
    UpdateNetworkSettings network;
    network.trustedAuthorities = {TestAuthority()};
    network.timeoutMilliseconds = timeout;
    return network;
}

// The installed version is fixed at 1.00.16, so every listed version is compared with that.
struct Check {
    TQelAppUpdate update;
    RecordingUi ui;

    explicit Check(const QString &listUrl, int timeout = 30000) {
        update.SetUpdateFileURL(listUrl);
        update.SetUpdatePageURL(kPage);
        update.SetVersion(QStringLiteral("1.00.16"));
        update.SetNetwork(Trusting(timeout));
    }
    // In versions, the result of Run is expected to match whether an offer box was shown.
    bool Run() { return update.Execute(false, ui); }
};

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void versions_data();
    void versions();
    void listWithoutDownloadSource();
    void notFound();
    void failuresAreReported_data();
    void failuresAreReported();
    void plainHttpListCannotDownload();
    void networkPathList();
    void invalidSource();
    void throughProxy();

private:
    QTemporaryDir m_temp;
};

void TestUpdateCheck::initTestCase() {
    // Without SSL support or the test authority, the HTTPS cases would fail for reasons other than
    // the ones they test.
    QVERIFY(QSslSocket::supportsSsl());
    QVERIFY(!TestAuthority().isNull());
    // The fetches' temporary files go here, so that each test can see that none is left.
    qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    // If tempPath did not follow TMPDIR, cleanup would look at a folder the fetches never used.
    QCOMPARE(QDir::tempPath(), m_temp.path());
}

void TestUpdateCheck::cleanup() {
    // Runs after every test function and every data row, so a fetch that leaves its temporary file
    // behind fails even when its own test passed.
    QCOMPARE(QDir(m_temp.path()).entryList({QStringLiteral("AU*")}, QDir::Files), QStringList());
}

void TestUpdateCheck::versions_data() {
    QTest::addColumn<QString>("listed");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("asked");
    QTest::newRow("newer") << "1.00.17" << true << "box: 1.00.17";
    // Compared part by part as numbers: 100 > 16, although "100" sorts before "16" as text.
    QTest::newRow("newer by number") << "1.00.100" << true << "box: 1.00.100";
    QTest::newRow("equal") << "1.00.16" << false << "info: There are no new versions available.";
    // 9 < 16 as numbers, although "1.00.9" sorts after "1.00.16" as text.
    QTest::newRow("older, though it sorts after as text")
        << "1.00.9" << false << "info: There are no new versions available.";
    // answerYes is set in versions, so the no-version question is answered yes and the page is
    // opened, giving two lines.
    QTest::newRow("no version") << QString() << false << kNoAdvertised + "\nopen: " + kPage;
}

// Over HTTPS, through a redirection, with the release notes and the 64-bit keys.
void TestUpdateCheck::versions() {
    QFETCH(QString, listed);
    QFETCH(bool, shown);
    QFETCH(QString, asked);
    LocalHttpServer server(LocalHttpServer::Certificate::Localhost);
    QVERIFY(server.Listening());
    // The list is reached only through this redirect, so following redirects over HTTPS is part of
    // every row.
    server.Route("/old/KorvaneUpdates.txt",
                 LocalResponse::Redirect(server.Url("/KorvaneUpdates.txt")));
    // Both the 32-bit and 64-bit keys are given; the test expects the 64-bit URL and hash.
    // ReadmeFileURL64 is empty, and the notes are still fetched from ReadmeFileURL.
    server.Route("/KorvaneUpdates.txt",
                 LocalResponse::Ok(
                     ListFor(listed, "DownloadFileURL=https://example.invalid/Setup32.exe\r\n"
                                     "DownloadFileURL64=https://example.invalid/Setup64.exe\r\n"
                                     "ReadmeFileURL64=\r\n"
                                     "ReadmeFileURL=" +
                                         server.Url("/readme.txt") +
                                         "\r\n"
                                         "SHA256Hash64=ABC\r\nSHA256Hash=def\r\n")));
    server.Route("/readme.txt", LocalResponse::Ok("Version 1.00.17\r\n\r\nFaster import.\r\n"));

    Check check(server.Url("/old/KorvaneUpdates.txt"));
    check.ui.answerYes = true;
    QCOMPARE(check.Run(), shown);
    QCOMPARE(check.ui.asked.join('\n'), asked);
    if (!shown)
        return;
    const UpdateOffer &offer = *check.ui.shown;
    QCOMPARE(offer.entry.DownloadFileURL, QStringLiteral("https://example.invalid/Setup64.exe"));
    QCOMPARE(offer.entry.SHA256Hash, QStringLiteral("ABC"));
    QCOMPARE(offer.entry.UpdatePageURL, kPage); // the list names none
    // The three "\r\n" line ends give three lines, including the empty one; the final line end
    // adds no empty entry.
    QCOMPARE(offer.readmeLines, QStringList({"Version 1.00.17", "", "Faster import."}));
    QVERIFY(offer.downloadEnabled);
    QVERIFY(server.requests.contains("GET /readme.txt"));
}

// With no DownloadFileURL the box is still shown, but with the download disabled. The list's
// UpdatePageURL replaces kPage, and with no readme URL the notes are one empty line.
void TestUpdateCheck::listWithoutDownloadSource() {
    LocalHttpServer server(LocalHttpServer::Certificate::Localhost);
    server.Route("/list", LocalResponse::Ok(
                              ListFor("2.00.00", "UpdatePageURL=https://example.invalid/new\r\n")));
    Check check(server.Url("/list"));
    QVERIFY(check.Run());
    QVERIFY(!check.ui.shown->downloadEnabled);
    QCOMPARE(check.ui.shown->entry.UpdatePageURL, QStringLiteral("https://example.invalid/new"));
    QCOMPARE(check.ui.shown->readmeLines, QStringList({QString()}));
}

void TestUpdateCheck::notFound() {
    LocalHttpServer server(LocalHttpServer::Certificate::Localhost);
    // No list: the question about the update page, which is the component's.
    Check missingList(server.Url("/missing"));
    missingList.ui.answerYes = true;
    QVERIFY(!missingList.Run());
    // A 404 for the list adds no error line, unlike the transport failures in failuresAreReported.
    QCOMPARE(missingList.ui.asked.join('\n'), kNoAdvertised + "\nopen: " + kPage);

    // Missing release notes: the memo says so, the check goes on.
    server.Route("/list", LocalResponse::Ok(ListFor(
                              "2.00.00", "ReadmeFileURL=" + server.Url("/gone.txt") + "\r\n")));
    Check missingNotes(server.Url("/list"));
    QVERIFY(missingNotes.Run());
    // A 404 for the notes becomes a single memo line, and the offer is still shown.
    QCOMPARE(missingNotes.ui.shown->readmeLines, QStringList("Failed: 404 Not Found"));
}

void TestUpdateCheck::failuresAreReported_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // reason is looked for as a substring of the error message, ignoring case.
    QTest::newRow("redirect loop") << "loop"
                                   << "redirected the request more than 5 times";
    QTest::newRow("https to http") << "downgrade"
                                   << "not secure";
    QTest::newRow("certificate for another host") << "other-host"
                                                  << "host name";
    QTest::newRow("untrusted authority") << "untrusted"
                                         << "issuer";
    QTest::newRow("time-out") << "silent"
                              << "did not answer in time";
    QTest::newRow("nobody listening") << "refused"
                                      << "refused";
}

// Failures that are not HTTP statuses are shown with the address and the reason before the
// question about the web page; nothing escapes.
void TestUpdateCheck::failuresAreReported() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // Both servers are declared before check, so they stay up for the whole Run; secure exists
    // only for the HTTPS kinds.
    LocalHttpServer plain;
    std::optional<LocalHttpServer> secure;
    QString url;
    int timeout = 30000;
    if (kind == "loop") {
        // /loop0 -> /loop1 -> ... -> /loop9 -> /loop0
        for (int i = 0; i < 10; ++i)
            plain.Route(
                QStringLiteral("/loop%1").arg(i),
                LocalResponse::Redirect(plain.Url(QStringLiteral("/loop%1").arg((i + 1) % 10))));
        url = plain.Url("/loop0");
    } else if (kind == "downgrade") {
        secure.emplace(LocalHttpServer::Certificate::Localhost);
        plain.Route("/list", LocalResponse::Ok(ListFor("9.00")));
        // The HTTPS list redirects to plain HTTP; the check must refuse to follow this, which is
        // why plain must receive no request.
        secure->Route("/list", LocalResponse::Redirect(plain.Url("/list")));
        url = secure->Url("/list");
    } else if (kind == "other-host" || kind == "untrusted") {
        secure.emplace(kind == "untrusted" ? LocalHttpServer::Certificate::Untrusted
                                           : LocalHttpServer::Certificate::OtherHost);
        secure->Route("/list", LocalResponse::Ok(ListFor("9.00")));
        url = secure->Url("/list");
    } else if (kind == "silent") {
        LocalResponse silent;
        silent.mode = LocalResponse::Mode::Silent;
        plain.Route("/list", silent);
        url = plain.Url("/list");
        // A 300 ms limit makes the silent server fail the fetch quickly instead of after 30 s.
        timeout = 300;
    } else {
        // A server is started only to obtain a local address and is then destroyed, so connecting
        // to that address is expected to be refused.
        std::optional<LocalHttpServer> closed(std::in_place);
        url = closed->Url("/list");
        closed.reset();
    }
    Check check(url, timeout);
    QVERIFY(!check.Run());
    // Exactly two prompts: the error, then the question; answerYes is false, so no page is opened.
    QCOMPARE(check.ui.asked.size(), 2);
    // The error quotes the address and ends that part with a carriage return before the reason.
    const QString prefix = "error: The update list could not be fetched from \"" + url + "\".\r";
    QVERIFY2(check.ui.asked[0].startsWith(prefix), qPrintable(check.ui.asked[0]));
    QVERIFY2(check.ui.asked[0].contains(reason, Qt::CaseInsensitive),
             qPrintable(check.ui.asked[0]));
    QCOMPARE(check.ui.asked[1], kNoAdvertised);
    if (kind == "downgrade")
        QCOMPARE(plain.requests, QStringList()); // the plain address was never asked
    if (kind == "loop") {
        // Five redirections followed, the sixth refused.
        QVERIFY(plain.requests.contains("GET /loop5"));
        // /loop0 is the first request and /loop1 to /loop5 are the five followed redirections, so
        // /loop6 must never be requested.
        QVERIFY(!plain.requests.contains("GET /loop6"));
    }
}

// The list comes over plain HTTP, so the download is disabled even though DownloadFileURL is
// HTTPS. A notice is put before the release notes.
void TestUpdateCheck::plainHttpListCannotDownload() {
    LocalHttpServer server;
    server.Route(
        "/list",
        LocalResponse::Ok(ListFor(
            "2.00.00", "DownloadFileURL=https://example.invalid/Setup.exe\r\nReadmeFileURL=" +
                           server.Url("/notes") + "\r\n")));
    server.Route("/notes", LocalResponse::Ok("New things."));
    Check check(server.Url("/list"));
    QVERIFY(check.Run());
    QVERIFY(!check.ui.shown->downloadEnabled);
    QCOMPARE(check.ui.shown->readmeLines,
             QStringList({"This update list did not come over a secure connection: the download "
                          "is disabled.",
                          "New things."}));
}

void TestUpdateCheck::networkPathList() {
    QTemporaryDir share;
    QFile list(share.filePath("KorvaneUpdates.txt"));
    QVERIFY(list.open(QIODevice::WriteOnly));
    // Larger than one block of the copy.
    list.write(ListFor("2.00.00", "DownloadFileURL=\\\\server\\share\\Setup.exe\r\n") + "; " +
               QByteArray(40000, 'x') + "\r\n");
    list.close();
    QString source = QDir::toNativeSeparators(list.fileName());
#ifndef Q_OS_WIN
    // On other platforms "/tmp/a/KorvaneUpdates.txt" becomes "\\tmp\a\KorvaneUpdates.txt", the
    // backslash form the component treats as a network path.
    source.replace('/', '\\').prepend('\\');
#endif
    Check check(source);
    QVERIFY(check.Run());
    // Unlike a plain HTTP list, a list from a network path leaves the download enabled.
    QVERIFY(check.ui.shown->downloadEnabled);

    // A share that cannot be read fails quietly, as a list with no version.
    Check missing(source + ".missing");
    QVERIFY(!missing.Run());
    // Only the question is asked, with no error line, unlike an HTTP transport failure.
    QCOMPARE(missing.ui.asked, QStringList(kNoAdvertised));
}

void TestUpdateCheck::invalidSource() {
    // A file: URL is rejected as an invalid source, and the same question about the page follows.
    Check check("file:///etc/hostname");
    QVERIFY(!check.Run());
    QCOMPARE(check.ui.asked,
             QStringList({"error: \"file:///etc/hostname\" is an invalid source.", kNoAdvertised}));
}

// The proxy is asked for the full address; the server's name is never looked up here.
void TestUpdateCheck::throughProxy() {
    LocalHttpServer proxy;
    proxy.Route("/korvane/KorvaneUpdates.txt", LocalResponse::Ok(ListFor("1.00.16")));
    Check check("http://updates.example.org/korvane/KorvaneUpdates.txt");
    check.update.SetProxyAddress("127.0.0.1");
    // The proxy port is passed as text, taken from the local server's port.
    check.update.SetProxyPort(QString::number(proxy.Port()));
    // The list gives 1.00.16, equal to the installed version, so no box is shown and Run returns
    // false.
    QVERIFY(!check.Run());
    QCOMPARE(check.ui.asked, QStringList("info: There are no new versions available."));
    // The request line holds the absolute address, which is the form a proxy receives.
    QCOMPARE(proxy.requests,
             QStringList("GET http://updates.example.org/korvane/KorvaneUpdates.txt"));
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
