/*
 * Qt Test cases for the update notify dialog, the download dialog and the Check for Updates
 * command, run against a local HTTP(S) server and an in-memory registry. CommandFixture points the
 * update list address at that server, downloads into a temporary folder and records desktop
 * actions through DesktopLog. It also sets the prompter's modalRunner, which reads the notify
 * box's memo and Download state and clicks Download while a timer watches the download dialog.
 * Each test then compares what ScriptedPrompter.TakeAsked reports, the logged desktop events and
 * the files left in the download folder.
 */
#include "../core/LocalHttpServer.h"
#include "ScriptedPrompter.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/Preferences.h"
#include "settings/TQelRegistryEnhanced.h"
#include "update/TQelAppUpdateDownloadBox.h"
#include "update/TQelAppUpdateNotifyBox.h"
#include "update/UpdateCommands.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Builds 100000 deterministic bytes, where byte i is (i*13)&0xff, so i=20 gives 260&0xff=4. The
// test can hash the same bytes that the server sends. 100000 bytes show as 97 KB
// (100000/1024=97.6, cut to 97).
QByteArray Installer() {
    QByteArray bytes(100000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 13) & 0xff);
    return bytes;
}

// toHex yields lowercase hex, so the "checksum in capitals" row must uppercase it to test a
// case-insensitive comparison.
QString Sha256(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A missing label returns a "<no name>" placeholder instead of crashing, so QCOMPARE fails with a
// readable value.
QString Text(QWidget &parent, const char *name) {
    auto *label = parent.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Returns nullptr when no button has that object name; callers dereference it directly.
QPushButton *Button(QWidget &parent, const char *name) {
    return parent.findChild<QPushButton *>(QLatin1String(name));
}

// The desktop as the dialogs see it: what was opened, whether the window closed, the quit.
struct DesktopLog {
    // Entries appear in call order, e.g. "close", "quit", "open: <path>".
    QStringList events;
    // Value returned by closeMainWindow; false simulates a main window that refuses to close.
    bool windowCloses = true;

    // The callbacks capture this, so the log must outlive every desktop built here; openFile
    // reports success on each call.
    AppUpdateDesktop Desktop() {
        AppUpdateDesktop desktop;
        desktop.openFile = [this](const QString &file) {
            events << QStringLiteral("open: ") + file;
            return true;
        };
        desktop.closeMainWindow = [this] {
            events << QStringLiteral("close");
            return windowCloses;
        };
        desktop.quitApplication = [this] { events << QStringLiteral("quit"); };
        return desktop;
    }
};

// Help > Check for Updates against a local HTTPS server that the test trusts.
struct CommandFixture {
    ScriptedPrompter prompter;
    DesktopLog log;
    // The in-memory backend keeps settings isolated per fixture.
    TQelRegistryEnhanced settings{std::make_shared<MemoryRegistryBackend>()};
    LocalHttpServer server{LocalHttpServer::Certificate::Localhost};
    QTemporaryDir downloads;
    // Members are built in declaration order, so settings, prompter and log exist before commands
    // receives them. Its close callback builds a fresh desktop each call, so "close" lands in the
    // same log.
    UpdateCommands commands{settings, prompter, [this] { return log.Desktop().closeMainWindow(); }};
    // What the user saw in "New Version Available" before clicking.
    QString memo;
    // Records the Download button state seen when the notify box was shown; stays false if the box
    // never ran.
    bool downloadEnabled = false;
    // What to do while the download dialog shows a transfer, once its bar has reached
    // progressShown bytes.
    std::function<void(TQelAppUpdateDownloadBox &)> whileDownloading;
    // With the default of 1, whileDownloading runs as soon as the bar shows any progress.
    int progressShown = 1;

    CommandFixture() {
        settings.SetKey(QStringLiteral("Software\\Korvane\\Cuvarium"));
        // Routes the check to the local server instead of the built-in address; Ready() confirms
        // this took hold.
        settings.SetValue(QStringLiteral("UpdateFileURL"),
                          server.Url("/korvane/KorvaneUpdates.txt"));
        // Network settings are copied, changed and written back, adding the test authority so
        // HTTPS to the local server can be verified.
        UpdateNetworkSettings network = commands.QelAppUpdate1().Network();
        network.trustedAuthorities = {TestAuthority()};
        commands.QelAppUpdate1().SetNetwork(network);
        // Keeps downloads inside the temporary folder, so Target() and the empty-folder checks
        // look in one place.
        commands.QelAppUpdate1().SetDownloadFolders({downloads.path()});
        // Swaps in the logging callbacks so opens and quits are recorded rather than performed.
        commands.Desktop() = log.Desktop();
        prompter.modalRunner = [this](QDialog &dialog) {
            // The cast assumes every dialog handed to modalRunner is a notify box.
            auto &box = static_cast<TQelAppUpdateNotifyBox &>(dialog);
            box.show();
            // The memo is read after show() so it reflects the readme text as displayed.
            memo = box.findChild<QPlainTextEdit *>("ReadmeMemo")->toPlainText();
            QPushButton *download = Button(box, "DownloadButton");
            downloadEnabled = download->isEnabled();
            // When Download is off, the box's result is returned without any click.
            if (downloadEnabled)
                ClickWhileDownloading(download);
            return box.result();
        };
    }

    // Serves the list as a section named after the application, then Version, then the extra
    // lines. For example, List("1.00.17", "DownloadFileURL=u\r\n") serves
    // "[name]\r\nVersion=1.00.17\r\nDownloadFileURL=u\r\n".
    void List(const QString &version, const QString &more) {
        server.Route("/korvane/KorvaneUpdates.txt",
                     LocalResponse::Ok(QStringLiteral("[%1]\r\nVersion=%2\r\n%3")
                                           .arg(TQelAppUpdate::ApplicationName(), version, more)
                                           .toUtf8()));
    }

    // The timer is started before the click, so it can only fire while events are processed during
    // the click's handling, i.e. while the download runs.
    void ClickWhileDownloading(QPushButton *download) {
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<TQelAppUpdateDownloadBox *>(widget);
                auto *bar = box ? box->findChild<QProgressBar *>("ProgressBar1") : nullptr;
                // Stopping the timer before the callback makes whileDownloading run once per
                // click. Without a callback the timer keeps polling until watch goes out of scope.
                if (box && box->isVisible() && bar->value() >= progressShown && whileDownloading) {
                    watch.stop();
                    whileDownloading(*box);
                }
            }
        });
        watch.start();
        QTest::mouseClick(download, Qt::LeftButton);
    }

    // Where a completed download is expected: the list's file name inside the temporary folder.
    QString Target() const { return downloads.filePath("Setup.exe"); }

    // Every check goes to the local server, never to the built-in address.
    bool Ready() {
        // Compared with server.Url, so a check that would reach the built-in address fails this
        // precondition first.
        return settings.GetValue(QStringLiteral("UpdateFileURL")).toString() ==
               server.Url("/korvane/KorvaneUpdates.txt");
    }
};

} // namespace

class TestUpdateDialogs : public QObject {
    Q_OBJECT
private slots:
    // Test mode sends QStandardPaths locations to test directories, so runs do not touch the
    // user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void downloadBoxLabels();
    void notifyBox();
    void versionFromTheBuild();
    void downloadAndInstall_data();
    void downloadAndInstall();
    void cancelWithItsQuestion();
    void throughProxyAndHttpError();
    void nothingToDownload();
    void proxyFromPreferences();
};

void TestUpdateDialogs::downloadBoxLabels() {
    ScriptedPrompter prompter;
    TQelAppUpdateDownloadBox box(prompter, TQelAppUpdateFileSizeUnit::KiloBytes);
    QCOMPARE(box.windowTitle(), QStringLiteral("Download New Version"));
    // Each row holds a caption label's name, its text, the value label it is buddy to, and that
    // value's initial text.
    const QList<std::array<const char *, 4>> rows = {
        {"Label1", "File :", "FileLabel", "-"},
        {"Label2", "Speed :", "SpeedLabel", "0 KB/sec"},
        {"Label4", "Status :", "StatusLabel", "Downloading file"},
        {"Label5", "Elapsed Time :", "ElapsedTimeLabel", "00:00:00"},
        {"Label6", "Remaining Time :", "RemainingTimeLabel", "00:00:00"},
        {"Label9", "Transfer :", "TransferLabel", "0 KB of 0 KB"},
    };
    for (const auto &row : rows) {
        QCOMPARE(Text(box, row[0]), QString::fromLatin1(row[1]));
        QCOMPARE(Text(box, row[2]), QString::fromLatin1(row[3]));
        QCOMPARE(box.findChild<QLabel *>(row[0])->buddy(), box.findChild<QLabel *>(row[2]));
    }
    QPushButton *cancel = Button(box, "CancelButton");
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(cancel->isDefault());
    QCOMPARE(box.findChild<QProgressBar *>("ProgressBar1")->value(), 0);
    // 1536 bytes is 1.5 KB, shown as "1 KB", so sizes are truncated rather than rounded.
    QCOMPARE(box.FormatFileSize(1536), QStringLiteral("1 KB"));
    // Nothing runs: Cancel asks nothing.
    QTest::mouseClick(cancel, Qt::LeftButton);
    // An empty string means the prompter was asked nothing.
    QCOMPARE(prompter.TakeAsked(), QString());
}

void TestUpdateDialogs::notifyBox() {
    ScriptedPrompter prompter;
    DesktopLog log;
    UpdateOffer offer;
    offer.entry.Version = "1.00.17";
    offer.entry.DownloadFileURL = "https://example.invalid/Setup.exe";
    offer.entry.UpdatePageURL = "https://example.invalid/korvane/";
    offer.readmeLines = {"Version 1.00.17", "Faster."};
    offer.downloadEnabled = true;
    {
        TQelAppUpdateNotifyBox box(offer, prompter, log.Desktop());
        box.show();
        QCOMPARE(box.windowTitle(), QStringLiteral("New Version Available"));
        auto *memo = box.findChild<QPlainTextEdit *>("ReadmeMemo");
        QCOMPARE(memo->toPlainText(), QStringLiteral("Version 1.00.17\nFaster."));
        QVERIFY(memo->isReadOnly());
        QCOMPARE(Button(box, "DownloadButton")->text(), QStringLiteral("Download"));
        QVERIFY(Button(box, "DownloadButton")->isEnabled());
        QCOMPARE(Button(box, "OpenWebPageButton")->text(), QStringLiteral("Open Web Page"));
        QVERIFY(Button(box, "OKButton")->isDefault());
        QTest::mouseClick(Button(box, "OpenWebPageButton"), Qt::LeftButton);
        // Open Web Page hands UpdatePageURL to openFile unchanged.
        QCOMPARE(log.events, QStringList("open: https://example.invalid/korvane/"));
        QVERIFY(box.isVisible()); // stays open
        QTest::mouseClick(Button(box, "OKButton"), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
    // Without a download source, or from a list that is not trusted, Download is off; a page that
    // is not a web address is not opened.
    offer.downloadEnabled = false;
    // A local program path instead of a web address; the box must refuse it with an error rather
    // than open it.
    offer.entry.UpdatePageURL = "/usr/bin/xterm";
    log.events.clear();
    TQelAppUpdateNotifyBox box(offer, prompter, log.Desktop());
    box.show();
    QVERIFY(!Button(box, "DownloadButton")->isEnabled());
    QTest::mouseClick(Button(box, "OpenWebPageButton"), Qt::LeftButton);
    QCOMPARE(log.events, QStringList());
    QCOMPARE(prompter.TakeAsked(),
             QStringLiteral("error: \"/usr/bin/xterm\" is an invalid source."));
    // Escape is the OK button.
    QTest::keyClick(&box, Qt::Key_Escape);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

// The running version is the build's, 1.00.16: the same or an older listed version is no update.
void TestUpdateDialogs::versionFromTheBuild() {
    CommandFixture fixture;
    QVERIFY(fixture.Ready());
    // Listing exactly the build's version must not count as newer.
    fixture.List("1.00.16", {});
    fixture.commands.CheckforUpdates1Click();
    QCOMPARE(fixture.commands.QelAppUpdate1().Version(), QStringLiteral("1.00.16"));
    QCOMPARE(fixture.prompter.TakeAsked(),
             QStringLiteral("information: There are no new versions available."));
    // "1.00.9" is greater than "1.00.16" as text but older when parts are compared as numbers (9 <
    // 16), so this case needs numeric comparison.
    fixture.List("1.00.9", {});
    fixture.commands.CheckforUpdates1Click();
    QCOMPARE(fixture.prompter.TakeAsked(),
             QStringLiteral("information: There are no new versions available."));
    // modalRunner never ran, so memo keeps its empty default.
    QCOMPARE(fixture.memo, QString()); // the dialog never showed
}

void TestUpdateDialogs::downloadAndInstall_data() {
    QTest::addColumn<QString>("checksum");
    QTest::addColumn<bool>("windowCloses");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("opened");
    const QString close = "information: The application will close to start the update.";
    const QString corrupted = "error: The downloaded file is corrupted.";
    // Columns are: listed checksum, whether the main window closes, the expected prompts, and
    // whether the installer is opened.
    QTest::newRow("checksum in capitals") << Sha256(Installer()).toUpper() << true << close << true;
    // The checksum matches, so the close message still shows, but the refusing window stops quit
    // and open.
    QTest::newRow("window stays open") << Sha256(Installer()) << false << close << false;
    QTest::newRow("checksum differs") << Sha256("other") << true << corrupted << false;
    // A missing checksum is rejected like a wrong one instead of skipping verification.
    QTest::newRow("no checksum") << QString() << true << corrupted << false;
}

void TestUpdateDialogs::downloadAndInstall() {
    QFETCH(QString, checksum);
    QFETCH(bool, windowCloses);
    QFETCH(QString, asked);
    QFETCH(bool, opened);
    CommandFixture fixture;
    QVERIFY(fixture.Ready());
    fixture.log.windowCloses = windowCloses;
    // The list gives the installer, its hash and a readme, all on the same local server.
    fixture.List("1.00.17", "DownloadFileURL=" + fixture.server.Url("/korvane/Setup.exe") +
                                "\r\nSHA256Hash=" + checksum + "\r\nReadmeFileURL=" +
                                fixture.server.Url("/korvane/readme.txt") + "\r\n");
    fixture.server.Route("/korvane/Setup.exe", LocalResponse::Ok(Installer()));
    fixture.server.Route("/korvane/readme.txt", LocalResponse::Ok("What is new."));
    fixture.commands.CheckforUpdates1Click();

    QVERIFY(fixture.downloadEnabled);
    // The memo shows the fetched readme text, not the list's contents.
    QCOMPARE(fixture.memo, QStringLiteral("What is new."));
    QCOMPARE(fixture.prompter.TakeAsked(), asked);
    if (opened) {
        // Order matters: the window closes and the app quits before the installer opens.
        QCOMPARE(fixture.log.events, QStringList({"close", "quit", "open: " + fixture.Target()}));
        QFile target(fixture.Target());
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), Installer());
    } else {
        // On a checksum failure nothing reaches the desktop; a window that will not close logs
        // only "close".
        QCOMPARE(fixture.log.events, windowCloses ? QStringList() : QStringList("close"));
        // In every failing row no installer is left in the download folder.
        QVERIFY(!QFile::exists(fixture.Target()));
    }
}

void TestUpdateDialogs::cancelWithItsQuestion() {
    CommandFixture fixture;
    QVERIFY(fixture.Ready());
    LocalResponse stalled = LocalResponse::Ok(Installer());
    // In stall mode with sendBytes 20000, the server sends a fifth of the installer, so the
    // download cannot finish on its own.
    stalled.mode = LocalResponse::Mode::Stall;
    stalled.sendBytes = 20000;
    fixture.server.Route("/korvane/Setup.exe", stalled);
    fixture.List("1.00.17", "DownloadFileURL=" + fixture.server.Url("/korvane/Setup.exe") +
                                "\r\nSHA256Hash=" + Sha256(Installer()) + "\r\n");
    QString transfer;
    // The watcher waits until the bar shows all 20000 sent bytes, making the transfer label
    // predictable.
    fixture.progressShown = 20000; // all that the server sends
    fixture.whileDownloading = [&](TQelAppUpdateDownloadBox &box) {
        transfer = Text(box, "TransferLabel");
        // The yes answer is queued before the click so the cancel question finds it.
        fixture.prompter.yesNoAnswers.enqueue(true);
        QTest::mouseClick(Button(box, "CancelButton"), Qt::LeftButton);
        // Once cancelling is confirmed, Cancel is disabled so it cannot be asked twice.
        QVERIFY(!Button(box, "CancelButton")->isEnabled());
    };
    fixture.commands.CheckforUpdates1Click();
    // 20000/1024=19.5, shown as 19 KB; 100000/1024 gives 97 KB; 20000/100000 is 20%.
    QCOMPARE(transfer, QStringLiteral("19 KB of 97 KB (20%)"));
    // TakeAsked joins both prompts with a newline in the order they were asked.
    QCOMPARE(fixture.prompter.TakeAsked(),
             QStringLiteral("yesno: Do you want to cancel the download?\n"
                            "error: The update was not completed."));
    QCOMPARE(fixture.log.events, QStringList());
    QVERIFY(!QFile::exists(fixture.Target()));
}

// The download dialog's status names the proxy; an HTTP error ends in its status and removes the
// file.
void TestUpdateDialogs::throughProxyAndHttpError() {
    // This server receives requests for the updates.example.org address through the proxy settings
    // below.
    LocalHttpServer proxy;
    proxy.Route("/korvane/Setup.exe", LocalResponse::Ok(Installer()));
    // HEAD succeeds while GET returns 404, so the size query passes and the transfer itself fails.
    proxy.Route("GET /korvane/Gone.exe", LocalResponse::Status(404, "Not Found"));
    proxy.Route("HEAD /korvane/Gone.exe", LocalResponse::Ok(Installer()));
    QTemporaryDir downloads;
    ScriptedPrompter prompter;
    DesktopLog log;
    UpdateOffer offer;
    offer.FileSizeUnit = TQelAppUpdateFileSizeUnit::KiloBytes;
    offer.network.proxyAddress = "127.0.0.1";
    // The port is set as a string, matching how the status text shows it.
    offer.network.proxyPort = QString::number(proxy.Port());
    offer.downloadFolders = {downloads.path()};
    offer.downloadEnabled = true;

    QStringList seen;
    auto run = [&](const QString &file) {
        offer.entry.DownloadFileURL = "http://updates.example.org/korvane/" + file;
        TQelAppUpdateNotifyBox box(offer, prompter, log.Desktop());
        // The observer copies the download box's labels; seen keeps the last values it reported.
        box.SetDownloadObserver([&](TQelAppUpdateDownloadBox &download) {
            seen = QStringList{Text(download, "FileLabel"), Text(download, "StatusLabel"),
                               Text(download, "TransferLabel")};
        });
        box.show();
        QTest::mouseClick(Button(box, "DownloadButton"), Qt::LeftButton);
    };
    run("Setup.exe");
    QCOMPARE(seen, QStringList({"Setup.exe",
                                "Downloading file using proxy server (127.0.0.1:" +
                                    offer.network.proxyPort + ")",
                                "97 KB of 97 KB (100%)"}));
    QCOMPARE(prompter.TakeAsked(),
             QStringLiteral("information: The application will close to start the update."));
    QCOMPARE(log.events.last(), "open: " + downloads.filePath("Setup.exe"));

    log.events.clear();
    run("Gone.exe");
    // The HTTP failure appears only in the status label: no prompt, no desktop action, and the
    // partial file is removed.
    QCOMPARE(seen.value(1), QStringLiteral("Failed: 404 Not Found"));
    QCOMPARE(prompter.TakeAsked(), QString());
    QCOMPARE(log.events, QStringList());
    QVERIFY(!QFile::exists(downloads.filePath("Gone.exe")));
}

void TestUpdateDialogs::nothingToDownload() {
    CommandFixture fixture;
    QVERIFY(fixture.Ready());
    // The address ends in "/", so it names no file; the check reports an error and creates
    // nothing.
    fixture.List("1.00.17", "DownloadFileURL=" + fixture.server.Url("/korvane/") + "\r\n");
    fixture.commands.CheckforUpdates1Click();
    QCOMPARE(fixture.prompter.TakeAsked(), "error: \"" + fixture.server.Url("/korvane/") +
                                               "\" does not name a file that can be downloaded.");
    QCOMPARE(QDir(fixture.downloads.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());

    // A size query that fails starts nothing, says nothing, and leaves no empty file behind.
    fixture.List("1.00.17",
                 "DownloadFileURL=" + fixture.server.Url("/korvane/Missing.exe") + "\r\n");
    // Missing.exe has no route on the local server, so its size query fails.
    fixture.commands.CheckforUpdates1Click();
    QCOMPARE(fixture.prompter.TakeAsked(), QString());
    QCOMPARE(fixture.log.events, QStringList());
    QCOMPARE(QDir(fixture.downloads.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
}

void TestUpdateDialogs::proxyFromPreferences() {
    ScriptedPrompter prompter;
    TQelRegistryEnhanced settings(std::make_shared<MemoryRegistryBackend>());
    // No fixture here: the settings are empty, so the defaults below come from UpdateCommands
    // itself.
    UpdateCommands commands(settings, prompter, [] { return true; });
    TQelAppUpdate &update = commands.QelAppUpdate1();
    QCOMPARE(update.FileSizeUnit(), TQelAppUpdateFileSizeUnit::KiloBytes);
    QCOMPARE(update.HashType(), THashType::htSHA256);
    QCOMPARE(update.UpdateFileURL(),
             QStringLiteral("https://updates.example.org/korvane/KorvaneUpdates.txt"));
    QCOMPARE(update.UpdatePageURL(), QStringLiteral("https://updates.example.org/korvane/"));
    Preferences preferences;
    preferences.UseProxyServer = true;
    preferences.ProxyAddress = "proxy.example.org";
    preferences.ProxyPort = "3128";
    // With UseProxyServer on, ActivateOptions copies the proxy address and port into the update
    // component.
    commands.ActivateOptions(preferences);
    QCOMPARE(update.ProxyAddress(), QStringLiteral("proxy.example.org"));
    QCOMPARE(update.ProxyPort(), QStringLiteral("3128"));
    preferences.UseProxyServer = false;
    // Turning the proxy off clears the address and resets the port to "80", not to an empty
    // string.
    commands.ActivateOptions(preferences);
    QCOMPARE(update.ProxyAddress(), QString());
    QCOMPARE(update.ProxyPort(), QStringLiteral("80"));
}

// QTEST_MAIN creates the application object that the widget tests need before running the slots.
QTEST_MAIN(TestUpdateDialogs)
#include "test_update_dialogs.moc"
