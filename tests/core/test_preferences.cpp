/*
 * Tests the Preferences object: its built-in defaults, how LoadOptionsFromRegistry fills it on a
 * first run from reference-list files and a system proxy, and how SaveOptionsToRegistry and a
 * later load round-trip it through an in-memory store. They also check what a load reports when a
 * list file is missing. The proxy rows test GetIEProxy, which picks one protocol's address and
 * port out of a proxy server string. Each test builds its own Store, so no state passes between
 * tests.
 */
#include "platform/SystemProxy.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/Preferences.h"
#include "settings/TQelRegistryEnhanced.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A fresh in-memory store, rooted at the program's key. backend is declared before registry so
// that it already exists when registry is built from it.
struct Store {
    std::shared_ptr<MemoryRegistryBackend> backend = std::make_shared<MemoryRegistryBackend>();
    TQelRegistryEnhanced registry{backend};
    Store() { registry.SetKey("Software\\Korvane\\Cuvarium"); }
};

// QVERIFY here returns only from this helper, so a failed open records a failure but the calling
// test keeps running. The file closes as it goes out of scope, before the load reads it.
void WriteLines(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void builtInItems();
    void firstRunDefaults();
    void roundTrip();
    void missingReferenceListKeepsTheRest();
    void proxyText_data();
    void proxyText();
};

void TestPreferences::builtInItems() {
    // A default-built Preferences already holds the built-in lists: 235 countries, sorted, with
    // none checked.
    const Preferences preferences;
    QCOMPARE(preferences.Countries.items.size(), 235);
    QVERIFY(preferences.CheckedCountries().isEmpty());
    QVERIFY(preferences.GrapeVarieties.items.size() > 300);
    QVERIFY(preferences.Countries.sorted);
    QCOMPARE(preferences.Countries.items.first().text, QStringLiteral("Afghanistan"));
    QCOMPARE(preferences.RecentlyUsedFileList, 5);
    QCOMPARE(preferences.ProxyPort, QStringLiteral("80"));
}

void TestPreferences::firstRunDefaults() {
    QTemporaryDir dir;
    // The list files end their lines with CRLF. The lone byte in the third line must read as
    // U+00C5, so the list file is not decoded as UTF-8.
    WriteLines(dir.filePath("Countries.def"), "France\r\nItaly\r\n\xc5land\r\n");
    WriteLines(dir.filePath("GrapeVarieties.def"), "Syrah\r\nGamay\r\n");
    Store store;
    Preferences preferences;
    // Set to false so that the check below shows the first-run load putting it back to its
    // default.
    preferences.AutoPopulateProducers = false;
    // With an empty store, the proxy settings are taken from this system proxy.
    const SystemProxy proxy{true, "proxy.local", 3128};
    const PreferencesLoadResult result = LoadOptionsFromRegistry(
        preferences, store.registry,
        {dir.filePath("Countries.def"), dir.filePath("GrapeVarieties.def")}, proxy);
    QVERIFY(result.ok);
    QVERIFY(preferences.AutoPopulateProducers);
    QCOMPARE(preferences.RecentlyUsedFileList, 5);
    QCOMPARE(preferences.CheckedCountries(), QStringList({"France", "Italy", "\u00C5land"}));
    // Checked items come out sorted, so Gamay comes before Syrah although the file lists Syrah
    // first.
    QCOMPARE(preferences.CheckedGrapeVarieties(), QStringList({"Gamay", "Syrah"}));
    QVERIFY(preferences.UseProxyServer);
    QCOMPARE(preferences.ProxyAddress, QStringLiteral("proxy.local"));
    QCOMPARE(preferences.ProxyPort, QStringLiteral("3128"));
}

void TestPreferences::roundTrip() {
    Store store;
    Preferences saved;
    saved.PromptBeforeOverwritingFiles = false;
    saved.RecentlyUsedFileList = 2;
    saved.Countries.items[3].checked = true;
    saved.UseProxyServer = true;
    saved.ProxyAddress = "gateway";
    saved.ProxyPort = "8080";
    // Booleans are saved as ints and the port as text, as the next two checks show.
    SaveOptionsToRegistry(saved, store.registry);
    QCOMPARE(store.registry.GetValue("Options\\PromptBeforeOverwritingFiles").toInt(), 0);
    QCOMPARE(store.registry.GetValue("Options\\ProxyPort").toString(), QStringLiteral("8080"));
    Preferences loaded;
    // These .def paths do not exist, yet the load succeeds after the save above. With an empty
    // store the same missing paths fail, as the next test shows.
    QVERIFY(LoadOptionsFromRegistry(loaded, store.registry, {"/none/Countries.def", "/none/G.def"},
                                    SystemProxy())
                .ok);
    QVERIFY(!loaded.PromptBeforeOverwritingFiles);
    QCOMPARE(loaded.RecentlyUsedFileList, 2);
    QCOMPARE(loaded.CheckedCountries(), QStringList({saved.Countries.items[3].text}));
    // Loading the saved list keeps every item, whether checked or not.
    QCOMPARE(loaded.Countries.items.size(), saved.Countries.items.size());
    QVERIFY(loaded.UseProxyServer);
    QCOMPARE(loaded.ProxyAddress, QStringLiteral("gateway"));
}

void TestPreferences::missingReferenceListKeepsTheRest() {
    Store store;
    store.registry.SetValue("Options\\RecentlyUsedFileList", 9);
    store.registry.SetValue("Options\\ProxyAddress", QStringLiteral("kept"));
    Preferences preferences;
    // The store holds nothing for the lists, so the missing Countries.def is an error that is
    // named in the message.
    const PreferencesLoadResult result =
        LoadOptionsFromRegistry(preferences, store.registry,
                                {"/none/Countries.def", "/none/GrapeVarieties.def"}, SystemProxy());
    QVERIFY(!result.ok);
    QVERIFY(result.message.contains("Countries.def"));
    QCOMPARE(preferences.Countries.items.size(), 235); // the built-in items stay
    // Values unrelated to the lists are still loaded despite the error.
    QCOMPARE(preferences.RecentlyUsedFileList, 9);
    QCOMPARE(preferences.ProxyAddress, QStringLiteral("kept"));
}

void TestPreferences::proxyText_data() {
    // Each row gives a proxy server string and the address and port expected for one protocol.
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("per protocol") << "https"
                                  << "http=web:80;https=secure:8443"
                                  << "secure" << 8443;
    QTest::newRow("blank separated") << "http"
                                     << "http=web:81 https=secure:8443"
                                     << "web" << 81;
    QTest::newRow("one for all") << "ftp"
                                 << "proxy:3128"
                                 << "proxy" << 3128;
    // A protocol with no entry of its own takes the http entry.
    QTest::newRow("unknown protocol is http") << "gopher"
                                              << "http=web:82;ftp=f:21"
                                              << "web" << 82;
    QTest::newRow("no port") << "http"
                             << "proxy"
                             << "" << 80;
    // A port that is not a number gives 0, not the default 80.
    QTest::newRow("port not a number") << "http"
                                       << "proxy:abc"
                                       << "proxy" << 0;
    // Protocol names match regardless of case.
    QTest::newRow("upper case protocol") << "HTTPS"
                                         << "https=s:1"
                                         << "s" << 1;
}

void TestPreferences::proxyText() {
    QFETCH(QString, protocol);
    QFETCH(QString, server);
    QFETCH(QString, address);
    QFETCH(int, port);
    const SystemProxy proxy = GetIEProxy(protocol, SystemProxyOptions{true, true, server});
    QCOMPARE(proxy.address, address);
    QCOMPARE(proxy.port, port);
    QVERIFY(proxy.useProxy);
    // Default-built options stand for a failed query, which gives port 80.
    QCOMPARE(GetIEProxy(protocol, SystemProxyOptions{}).port, 80); // a failed query
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
