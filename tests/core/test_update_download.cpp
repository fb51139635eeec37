/*
 * Tests UpdateDownload directly, against a local HTTP or HTTPS server and against files reached by
 * a backslash network path. Each test builds a download from a source and network settings and
 * picks a folder with ChooseTarget. It then calls Transfer with a progress callback and a second
 * callback, and inspects the Outcome flags and texts. All targets go into m_folder, which is
 * shared by every test.
 */
#include "LocalHttpServer.h"
#include "update/BlockCopy.h"
#include "update/UpdateDownload.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// i*7 alone repeats every 256 bytes; adding i/251 shifts the pattern every 251 bytes, so a
// repeated or dropped block changes the compared content.
QByteArray Installer(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// Returns an empty array when the file cannot be opened, so the comparison fails instead of
// erroring.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

UpdateNetworkSettings Trusting() {
    UpdateNetworkSettings network;
    network.trustedAuthorities = {TestAuthority()};
    return network;
}

// A network path for a local file: "\\tmp\...\Setup.exe" reads "//tmp/.../Setup.exe".
QString ShareFor(const QString &path) {
    QString share = QDir::toNativeSeparators(path);
#ifndef Q_OS_WIN
    share.replace('/', '\\').prepend('\\');
#endif
    return share;
}

} // namespace

class TestUpdateDownload : public QObject {
    Q_OBJECT
private slots:
    void contentLength_data();
    void contentLength();
    void truncated();
    void httpErrors();
    void cancelDuringTransfer();
    void networkPathInBlocks();
    void cancelledCopyDeletesTarget();
    void missingShare();

private:
    QTemporaryDir m_folder;
};

void TestUpdateDownload::contentLength_data() {
    QTest::addColumn<bool>("announced");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("with a content length") << true << qint64(100000);
    QTest::newRow("without") << false << UpdateDownload::kUnknownSize;
}

void TestUpdateDownload::contentLength() {
    QFETCH(bool, announced);
    QFETCH(qint64, expected);
    LocalHttpServer server(LocalHttpServer::Certificate::Localhost);
    LocalResponse response = LocalResponse::Ok(Installer(100000));
    // Decides whether the server announces the body length, which decides what QueryFileSize
    // returns.
    response.contentLength = announced;
    server.Route("/korvane/Setup.exe", response);

    UpdateDownload download(server.Url("/korvane/Setup.exe"), Trusting());
    QCOMPARE(download.FileName(), QStringLiteral("Setup.exe"));
    // The missing folder is listed first; the expected target shows it is skipped in favour of the
    // next folder.
    QVERIFY(download.ChooseTarget({m_folder.filePath("missing"), m_folder.path()}));
    QCOMPARE(download.TargetFile(), m_folder.filePath("Setup.exe"));
    QVERIFY(download.OpenTarget(nullptr));
    // This size query is the HEAD request expected before the GET.
    QCOMPARE(download.QueryFileSize(), expected);
    qint64 last = 0;
    const UpdateDownload::Outcome outcome =
        download.Transfer([&](qint64 received) { last = received; }, {});
    QVERIFY2(outcome.good, qPrintable(outcome.failure));
    QCOMPARE(last, qint64(100000));
    QCOMPARE(ReadAll(download.TargetFile()), Installer(100000));
    QCOMPARE(server.requests, QStringList({"HEAD /korvane/Setup.exe", "GET /korvane/Setup.exe"}));
}

// A body cut short of its announced length is a failure, never a good installer.
void TestUpdateDownload::truncated() {
    LocalHttpServer server;
    LocalResponse response = LocalResponse::Ok(Installer(100000));
    response.mode = LocalResponse::Mode::Truncate;
    // Truncate mode with sendBytes 30000 cuts the body short of its 100000 bytes.
    response.sendBytes = 30000;
    server.Route("/Setup.exe", response);
    UpdateDownload download(server.Url("/Setup.exe"), {});
    QVERIFY(download.ChooseTarget({m_folder.path()}));
    const UpdateDownload::Outcome outcome = download.Transfer({}, {});
    QVERIFY(!outcome.good);
    QVERIFY(!outcome.cancelled);
    QVERIFY(!outcome.failure.isEmpty());
    // The target is removed by the test here, not by the failed Transfer.
    download.RemoveTarget();
    QVERIFY(!QFile::exists(download.TargetFile()));
}

void TestUpdateDownload::httpErrors() {
    LocalHttpServer server;
    // The route answers only HEAD, so the size query gets 10 while the GET gets 404.
    server.Route("HEAD /Setup.exe", LocalResponse::Ok(Installer(10)));
    UpdateDownload download(server.Url("/Setup.exe"), {});
    QVERIFY(download.ChooseTarget({m_folder.path()}));
    QCOMPARE(download.QueryFileSize(), qint64(10));
    const UpdateDownload::Outcome outcome = download.Transfer({}, {});
    QVERIFY(!outcome.good);
    // An HTTP status goes into httpError with failure left empty, which keeps statuses apart from
    // transport failures.
    QCOMPARE(outcome.httpError, QStringLiteral("404 Not Found"));
    QVERIFY(outcome.failure.isEmpty());

    UpdateDownload missing(server.Url("/Other.exe"), {});
    // A HEAD answered with 404 gives size 0, not kUnknownSize.
    QCOMPARE(missing.QueryFileSize(), qint64(0));
}

void TestUpdateDownload::cancelDuringTransfer() {
    LocalHttpServer server;
    LocalResponse response = LocalResponse::Ok(Installer(100000));
    response.mode = LocalResponse::Mode::Stall;
    response.sendBytes = 20000;
    server.Route("/Setup.exe", response);
    UpdateDownload download(server.Url("/Setup.exe"), {});
    QVERIFY(download.ChooseTarget({m_folder.path()}));
    const UpdateDownload::Outcome outcome = download.Transfer(
        [&](qint64 received) {
            // Cancel is called from inside the progress callback once some data has arrived; the
            // stalled response would not finish on its own as good.
            if (received > 0)
                download.Cancel();
        },
        {});
    QVERIFY(outcome.cancelled);
    QVERIFY(!outcome.good);
    // A cancel sets neither failure nor httpError.
    QVERIFY(outcome.failure.isEmpty() && outcome.httpError.isEmpty());
}

void TestUpdateDownload::networkPathInBlocks() {
    QTemporaryDir share;
    const QString source = share.filePath("Setup.exe");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Installer(40000));
    file.close();

    UpdateDownload download(ShareFor(source), {});
    QCOMPARE(download.Kind(), UpdateSourceKind::NetworkPath);
    QCOMPARE(download.NetworkFileSize(), qint64(40000));
    QVERIFY(download.ChooseTarget({m_folder.path()}));
    QList<qint64> steps;
    int turns = 0;
    const UpdateDownload::Outcome outcome =
        download.Transfer([&](qint64 copied) { steps << copied; }, [&] { ++turns; });
    QVERIFY(outcome.good);
    // The 40000 bytes are copied in kCopyBlockSize blocks with progress after each, so this
    // expects 2*kCopyBlockSize < 40000 <= 3*kCopyBlockSize.
    QCOMPARE(steps, QList<qint64>({kCopyBlockSize, 2 * kCopyBlockSize, 40000}));
    // The second callback runs once per block, three times in all.
    QCOMPARE(turns, 3);
    QCOMPARE(ReadAll(download.TargetFile()), Installer(40000));
}

void TestUpdateDownload::cancelledCopyDeletesTarget() {
    QTemporaryDir share;
    const QString source = share.filePath("Setup.exe");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Installer(100000));
    file.close();

    UpdateDownload download(ShareFor(source), {});
    QVERIFY(download.ChooseTarget({m_folder.path()}));
    // Cancelling from the per-block callback must make Transfer itself delete the partial target,
    // since RemoveTarget is never called.
    const UpdateDownload::Outcome outcome = download.Transfer({}, [&] { download.Cancel(); });
    QVERIFY(outcome.cancelled);
    QVERIFY(!outcome.good);
    QVERIFY(!QFile::exists(download.TargetFile()));
}

void TestUpdateDownload::missingShare() {
    UpdateDownload download(ShareFor(m_folder.filePath("absent/Setup.exe")), {});
    // An unreadable share gives size 0.
    QCOMPARE(download.NetworkFileSize(), qint64(0));
    QVERIFY(download.ChooseTarget({m_folder.path()}));
    const UpdateDownload::Outcome outcome = download.Transfer({}, {});
    QVERIFY(!outcome.good);
    // A missing source fails without failure text, just as an unreadable list fails quietly in the
    // check.
    QVERIFY(outcome.failure.isEmpty());
}

QTEST_GUILESS_MAIN(TestUpdateDownload)
#include "test_update_download.moc"
