// The settings file: what it keeps, how it reads a file written by hand, and what it does with a
// file that is damaged, hostile, unreadable or cannot be written.

#include "settings/FileRegistryBackend.h"
#include "settings/NativeRegistryBackend.h"
#include "settings/TQelRegistryEnhanced.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// The key handed to the store is relative. Backend calls in these tests take kFullKey, the same
// path with a leading backslash.
const QString kKey = QStringLiteral("Software\\Korvane\\Cuvarium");
const QString kFullKey = QStringLiteral("\\Software\\Korvane\\Cuvarium");
// Most cases use the current-user root. valuesAndNamesSurvive switches to the machine root for one
// row and checks that the other root stays empty.
constexpr TRootKey kUser = TRootKey::hkCurrentUser;

// QFINDTESTDATA looks for the fixture beside the test source or binary. If it is not found, an
// empty path comes back and the later reads return nothing.
QString FixturePath(const QString &name) {
    return QFINDTESTDATA(QStringLiteral("fixtures/settings/") + name);
}

// A path that cannot be opened and an empty file both give an empty array, so callers that need
// content check that it is not empty.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool WriteAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each call builds an independent store over the given backend, rooted at kKey. A test can
// therefore open a second store over the same file to see what was saved.
std::unique_ptr<TQelRegistryEnhanced> StoreOver(std::shared_ptr<RegistryBackend> backend) {
    auto store = std::make_unique<TQelRegistryEnhanced>(std::move(backend));
    store->SetKey(kKey);
    return store;
}

} // namespace

// Lets RegistryValue serve as a QTest data column fetched with QFETCH.
Q_DECLARE_METATYPE(RegistryValue)

class TestSettingsFile : public QObject {
    Q_OBJECT

private:
    // One temporary folder serves every test function and is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // init runs before every test function and every data row, so each gets a path in a new caseN
    // folder and never sees another case's file. The folder itself is not made here; tests that
    // write a file first create it with mkpath.
    void init() {
        QVERIFY(m_dir.isValid());
        static int counter = 0;
        m_path = m_dir.filePath(QStringLiteral("case%1/Cuvarium.conf").arg(++counter));
    }

    void valuesAndNamesSurvive_data() {
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QString>("name");
        QTest::addColumn<RegistryValue>("value");
        // Each row writes one value under a name, key or text that could upset a line-based text
        // format, then checks that it reads back exactly.
        const QString key = kFullKey + QStringLiteral("\\Options");
        QTest::newRow("line breaks and tabs")
            << key << "Notes" << RegistryValue::String(QStringLiteral("a\nb\tc\r\nd"));
        QTest::newRow("backslashes")
            << key << "Path" << RegistryValue::String(QStringLiteral("C:\\Cellar\\x41\\n\\"));
        QTest::newRow("edge blanks")
            << key << "Padded" << RegistryValue::String(QStringLiteral("  two  "));
        QTest::newRow("empty text") << key << "Empty" << RegistryValue::String(QString());
        QTest::newRow("non-ASCII and a lone surrogate")
            << key << QStringLiteral(u"Région")
            << RegistryValue::String(QStringLiteral(u"Rhône 中") + QChar(0xD800) +
                                     QStringLiteral("x"));
        QTest::newRow("control characters")
            << key << "Controls" << RegistryValue::String(QString(QChar(0)) + QChar(0x1B) + "z");
        QTest::newRow("expandable")
            << key << "Data" << RegistryValue::ExpandString(QStringLiteral("%APPDATA%\\K"));
        // These top-bit values do not fit a signed 32-bit int, so they check that the whole dword
        // range is kept.
        QTest::newRow("dword lowest") << key << "Low" << RegistryValue::DWord(0x80000000u);
        QTest::newRow("dword highest") << key << "High" << RegistryValue::DWord(0xFFFFFFFFu);
        QTest::newRow("no bytes") << key << "Nothing" << RegistryValue::Binary(QByteArray());
        QTest::newRow("bytes") << key << "Bytes"
                               << RegistryValue::Binary(QByteArray("\x00\xff\x10", 3));
        QTest::newRow("other kind")
            << key << "Multi" << RegistryValue::Other(7, QByteArray("a\0b\0\0\0", 6));
        // An empty name is the unnamed value. The names that follow mimic file syntax: @, =,
        // section brackets, comment markers, edge blanks and line breaks.
        QTest::newRow("unnamed value") << key << "" << RegistryValue::DWord(1);
        QTest::newRow("name @") << key << "@" << RegistryValue::DWord(2);
        QTest::newRow("name with =") << key << "a=b" << RegistryValue::DWord(3);
        QTest::newRow("name like a section") << key << "[Options]" << RegistryValue::DWord(4);
        QTest::newRow("name like a comment") << key << ";x" << RegistryValue::DWord(5);
        QTest::newRow("name with blanks and break")
            << key << " two\nlines " << RegistryValue::DWord(6);
        QTest::newRow("name with backslash") << key << "\\TopColor" << RegistryValue::DWord(7);
        QTest::newRow("key with percent") << kFullKey + "\\100%"
                                          << "v" << RegistryValue::DWord(8);
        QTest::newRow("key with bracket") << kFullKey + "\\Lists]"
                                          << "v" << RegistryValue::DWord(9);
        QTest::newRow("key with blanks") << kFullKey + "\\ spaced "
                                         << "v" << RegistryValue::DWord(10);
        QTest::newRow("key with line break") << kFullKey + "\\two\nlines"
                                             << "v" << RegistryValue::DWord(11);
        QTest::newRow("non-ASCII key")
            << kFullKey + QStringLiteral(u"\\Côte 中") << "v" << RegistryValue::DWord(12);
        QTest::newRow("other root") << "\\Software\\Korvane"
                                    << "Machine" << RegistryValue::String(QStringLiteral("HKLM"));
    }
    void valuesAndNamesSurvive() {
        QFETCH(QString, keyPath);
        QFETCH(QString, name);
        QFETCH(RegistryValue, value);
        // Only the row tagged "other root" writes under the machine root.
        const TRootKey root = QTest::currentDataTag() == QLatin1String("other root")
                                  ? TRootKey::hkLocalMachine
                                  : kUser;
        {
            // The writer lives in its own block, so it is destroyed before a fresh reader reads
            // the file back.
            FileRegistryBackend writer(m_path);
            QVERIFY(writer.CreateKey(root, keyPath));
            QVERIFY(writer.WriteValue(root, keyPath, name, value));
            // A value written after the tested one shows that the tested name or text does not
            // swallow the next line.
            QVERIFY(writer.WriteValue(root, keyPath, QStringLiteral("After"),
                                      RegistryValue::DWord(99)));
        }
        const QByteArray text = ReadAll(m_path);
        // Even NUL, escape characters and a lone surrogate must leave a file that is valid UTF-8.
        QVERIFY(QByteArrayView(text).isValidUtf8());

        FileRegistryBackend reader(m_path);
        QCOMPARE(reader.ReadValue(root, keyPath, name), value);
        // Names come back in write order, with nothing added.
        QCOMPARE(reader.ValueNames(root, keyPath), (QStringList{name, QStringLiteral("After")}));
        QStringList pieces = RegistryBackend::SplitKeyPath(keyPath);
        const QString last = pieces.takeLast();
        // The parent key must list the last piece as a subkey, so splitting the path must survive
        // blanks, brackets and line breaks in key names.
        QVERIFY(reader.SubKeyNames(root, pieces.join(QLatin1Char('\\'))).contains(last));
        QCOMPARE(reader.BadLineCount(), 0);
        // The same path must not exist under the other root.
        QVERIFY(!reader.KeyExists(root == kUser ? TRootKey::hkLocalMachine : kUser, keyPath));
    }

    void fileIsReadableText() {
        auto store = StoreOver(std::make_shared<FileRegistryBackend>(m_path));
        store->SetValue(QStringLiteral("Options\\ProxyPort"), QStringLiteral("8080"));
        store->SetValue(QStringLiteral("Options\\RecentlyUsedFileList"), 5);
        store->SetValue(QStringLiteral("TopCountry"), QStringLiteral(u"España"));
        store->SetCheckListBox(QStringLiteral("Countries"), {});
        const QByteArray text = ReadAll(m_path);
        // Shows the text format: a bracketed section per key under the full root name, then
        // name=kind:data lines, with UTF-8 for text and decimal for a dword. The literal is split
        // after \xB1 because a hex escape would otherwise take the following a as one more hex
        // digit.
        QVERIFY(text.contains("\n[HKEY_CURRENT_USER\\Software\\Korvane\\Cuvarium]\n"
                              "TopCountry=sz:Espa\xC3\xB1"
                              "a\n"));
        QVERIFY(text.contains("\n[HKEY_CURRENT_USER\\Software\\Korvane\\Cuvarium\\Options]\n"
                              "ProxyPort=sz:8080\nRecentlyUsedFileList=dword:5\n"));
        // An empty key is kept too: it tells a list that was saved empty from a first run.
        QVERIFY(text.contains("\n[HKEY_CURRENT_USER\\Software\\Korvane\\Cuvarium\\Countries]\n"));
        // A fresh backend over the same file must still see the empty Countries key.
        QVERIFY(StoreOver(std::make_shared<FileRegistryBackend>(m_path))
                    ->KeyExists(QStringLiteral("Countries")));
    }

    void handWrittenFileReads() {
        // The fixture is copied to m_path, so the backend never works on the fixture itself.
        const QByteArray original = ReadAll(FixturePath(QStringLiteral("handwritten.conf")));
        QVERIFY(!original.isEmpty());
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(WriteAll(m_path, original));
        auto backend = std::make_shared<FileRegistryBackend>(m_path);
        auto store = StoreOver(backend);
        QCOMPARE(store->GetValue(QStringLiteral("TopCountry")), QVariant(QStringLiteral("France")));
        QCOMPARE(store->GetValue(QStringLiteral("TopVintage")), QVariant(2010));
        QCOMPARE(store->GetValue(QStringLiteral("TopColor")), QVariant(QStringLiteral(u"Rosé")));
        // The binary value is read through the backend, which returns the typed RegistryValue
        // rather than a QVariant.
        QCOMPARE(backend->ReadValue(kUser, kFullKey, QStringLiteral("Blob")),
                 RegistryValue::Binary(QByteArray("\x01\xff\x7f")));
        QCOMPARE(store->GetValue(QStringLiteral("Options\\ProxyPort")),
                 QVariant(QStringLiteral("8080")));
        QCOMPARE(backend->ReadValue(kUser, kFullKey + QStringLiteral("\\Options"), QString()),
                 RegistryValue::String(QStringLiteral("the unnamed value")));
        QCOMPARE(backend->ReadValue(kUser, kFullKey + QStringLiteral("\\Options"),
                                    QStringLiteral("Path")),
                 RegistryValue::ExpandString(QStringLiteral("%HOME%\\cellar")));
        QCOMPARE(store->GetMenu(QStringLiteral("History Lists\\Import")),
                 std::optional<QStringList>(QStringList{QStringLiteral("C:\\Data\\import.csv")}));
        // A key and a value that are malformed in the fixture must not appear.
        QVERIFY(!store->KeyExists(QStringLiteral("History Lists\\Open")));
        QVERIFY(!store->ValueExists(QStringLiteral("Broken")));
        // This must equal the number of lines in the fixture that the parser rejects, so any
        // change to the fixture changes it.
        QCOMPARE(backend->BadLineCount(), 7);
        // Reading never rewrites the file.
        QCOMPARE(ReadAll(m_path), original);
    }

    void damagedFileIsSetAsideBeforeTheFirstWrite_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("color");
        // Each row gives a damaged file and what TopCountry and TopColor should read as. Lines up
        // to the damage are kept, a bad line is skipped, and values before any section header are
        // ignored.
        const QByteArray header = "[HKEY_CURRENT_USER\\Software\\Korvane\\Cuvarium]\n";
        QTest::newRow("binary garbage")
            << QByteArray("\x00\x01\xfe\xff\x00garbage\n\x89PNG\r\n\x1a\n", 17) << "default"
            << "default";
        QTest::newRow("cut in a header")
            << QByteArray("[HKEY_CURRENT_USER\\Software\\Kor") << "default"
            << "default";
        // The value line cut short is rejected, while the complete line before it still gives Fra.
        QTest::newRow("cut in a value") << header + "TopCountry=sz:Fra\nTopColor=dwo"
                                        << "Fra"
                                        << "default";
        // A dword too large for 32 bits makes only its own line bad, so its neighbours are kept.
        QTest::newRow("one bad line among good")
            << header + "TopCountry=sz:Italy\nTopVintage=dword:99999999999\nTopColor=sz:Red\n"
            << "Italy"
            << "Red";
        QTest::newRow("values without a section")
            << QByteArray("TopCountry=sz:Chile\n") << "default"
            << "default";
    }
    void damagedFileIsSetAsideBeforeTheFirstWrite() {
        QFETCH(QByteArray, content);
        QFETCH(QString, country);
        QFETCH(QString, color);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(WriteAll(m_path, content));

        auto store = StoreOver(std::make_shared<FileRegistryBackend>(m_path));
        QCOMPARE(store->GetValueDefault(QStringLiteral("TopCountry"), QStringLiteral("default")),
                 QVariant(country));
        // Reading alone leaves the damaged file as it was.
        QCOMPARE(ReadAll(m_path), content);
        store->SetValue(QStringLiteral("TopVintage"), QStringLiteral("2015"));

        // The first write sets the original bytes aside unchanged. value(0) is the newest copy and
        // is empty if no copy was made, which would make this comparison fail.
        QCOMPARE(ReadAll(FileRegistryBackend::DamagedCopies(m_path).value(0)), content);
        auto backend = std::make_shared<FileRegistryBackend>(m_path);
        store = StoreOver(backend);
        // A fresh backend reads the rewritten file. It must keep what could be read, add the new
        // value and leave no bad lines.
        QCOMPARE(store->GetValueDefault(QStringLiteral("TopCountry"), QStringLiteral("default")),
                 QVariant(country));
        QCOMPARE(store->GetValueDefault(QStringLiteral("TopColor"), QStringLiteral("default")),
                 QVariant(color));
        QCOMPARE(store->GetValue(QStringLiteral("TopVintage")), QVariant(QStringLiteral("2015")));
        QCOMPARE(backend->BadLineCount(), 0);
    }

    void soundFileIsNotSetAside() {
        auto store = StoreOver(std::make_shared<FileRegistryBackend>(m_path));
        store->SetValue(QStringLiteral("TopCountry"), QStringLiteral("Italy"));
        store = StoreOver(std::make_shared<FileRegistryBackend>(m_path));
        store->SetValue(QStringLiteral("TopColor"), QStringLiteral("Red"));
        QVERIFY(FileRegistryBackend::DamagedCopies(m_path).isEmpty());
        QCOMPARE(StoreOver(std::make_shared<FileRegistryBackend>(m_path))
                     ->GetValue(QStringLiteral("TopCountry")),
                 QVariant(QStringLiteral("Italy")));
    }

    void hostileFilesEndQuickly_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("country");
        const QByteArray header = "[HKEY_CURRENT_USER\\Software\\Korvane\\Cuvarium]\n";
        // Each row is a file built to strain the parser. Afterwards the store must still read what
        // it can and accept a write.
        QTest::newRow("key 200000 levels deep")
            << "[HKEY_CURRENT_USER" + QByteArray("\\k").repeated(200000) + "]\nTopCountry=sz:x\n"
            << "default";
        // The overlong key is skipped, but the later section still gives Peru.
        QTest::newRow("key name of 100000 characters")
            << "[HKEY_CURRENT_USER\\" + QByteArray(100000, 'k') + "]\nv=sz:x\n" + header +
                   "TopCountry=sz:Peru\n"
            << "Peru";
        // Over the size limit the whole file is ignored, even the good value at its start.
        QTest::newRow("file over the size limit")
            << header + "TopCountry=sz:Peru\n" + QByteArray(9 * 1024 * 1024, '#') << "default";
        QByteArray many = header;
        for (int i = 0; i < 200000; ++i)
            many += "Item" + QByteArray::number(i) + "=dword:" + QByteArray::number(i) + '\n';
        QTest::newRow("200000 values") << many + "TopCountry=sz:Peru\n"
                                       << "Peru";
        QTest::newRow("escapes without end")
            << header + "TopCountry=sz:" + QByteArray("\\u12").repeated(500000) + "\\"
            << "";
    }
    void hostileFilesEndQuickly() {
        QFETCH(QByteArray, content);
        QFETCH(QString, country);
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(WriteAll(m_path, content));
        auto store = StoreOver(std::make_shared<FileRegistryBackend>(m_path));
        const QString read =
            store->GetValueDefault(QStringLiteral("TopCountry"), QStringLiteral("default"))
                .toString();
        if (country.isEmpty())
            QCOMPARE(read.size(), 2000001);
        else
            QCOMPARE(read, country);
        // After reading such a file, a write must still succeed and be read back by a fresh store.
        store->SetValue(QStringLiteral("TopColor"), QStringLiteral("White"));
        QCOMPARE(StoreOver(std::make_shared<FileRegistryBackend>(m_path))
                     ->GetValue(QStringLiteral("TopColor")),
                 QVariant(QStringLiteral("White")));
    }

    // A folder at the file path makes reading give defaults and an error. The first write moves
    // the folder aside as a damaged copy, contents kept, before writing the file.
    void unreadableFileIsKept() {
        // A folder where the file should be: it cannot be read as a file.
        QVERIFY(QDir().mkpath(m_path));
        QVERIFY(WriteAll(m_path + QStringLiteral("/inside.txt"), "keep me"));
        auto backend = std::make_shared<FileRegistryBackend>(m_path);
        auto store = StoreOver(backend);
        QCOMPARE(store->GetValueDefault(QStringLiteral("TopCountry"), QStringLiteral("default")),
                 QVariant(QStringLiteral("default")));
        QVERIFY(!backend->ErrorString().isEmpty());
        store->SetValue(QStringLiteral("TopCountry"), QStringLiteral("Chile"));
        QCOMPARE(ReadAll(FileRegistryBackend::DamagedCopies(m_path).value(0) +
                         QStringLiteral("/inside.txt")),
                 QByteArray("keep me"));
        QCOMPARE(StoreOver(std::make_shared<FileRegistryBackend>(m_path))
                     ->GetValue(QStringLiteral("TopCountry")),
                 QVariant(QStringLiteral("Chile")));
    }

    // The store keeps the changes in memory and serves them back, and it reports them as unsaved.
    // Flush fails with an error and leaves the blocking file untouched, so a fresh backend finds
    // nothing.
    void unwritableLocationKeepsTheSession() {
        // A file where the folder should be: nothing can be written below it.
        const QString blocker = QFileInfo(m_path).absolutePath();
        QVERIFY(WriteAll(blocker, "not a folder"));
        const QString path = blocker + QStringLiteral("/Cuvarium.conf");
        auto backend = std::make_shared<FileRegistryBackend>(path);
        auto store = StoreOver(backend);
        store->SetValue(QStringLiteral("TopCountry"), QStringLiteral("Chile"));
        store->SetMenu(QStringLiteral("History Lists\\Open"), {QStringLiteral("a.xml")});
        QCOMPARE(store->GetValue(QStringLiteral("TopCountry")), QVariant(QStringLiteral("Chile")));
        QCOMPARE(store->GetMenu(QStringLiteral("History Lists\\Open")),
                 std::optional<QStringList>(QStringList{QStringLiteral("a.xml")}));
        QVERIFY(backend->HasUnsavedChanges());
        QVERIFY(!backend->Flush());
        QVERIFY(!backend->ErrorString().isEmpty());
        QCOMPARE(ReadAll(blocker), QByteArray("not a folder"));
        QVERIFY(!StoreOver(std::make_shared<FileRegistryBackend>(path))
                     ->ValueExists(QStringLiteral("TopCountry")));
    }

    // Two backends over one file: each read sees the other's last write, and each write keeps the
    // other's values.
    void anotherInstanceIsSeen() {
        auto first = StoreOver(std::make_shared<FileRegistryBackend>(m_path));
        auto second = StoreOver(std::make_shared<FileRegistryBackend>(m_path));
        QVERIFY(!first->ValueExists(QStringLiteral("TopCountry")));
        second->SetValue(QStringLiteral("TopCountry"), QStringLiteral("Spain"));
        QCOMPARE(first->GetValue(QStringLiteral("TopCountry")), QVariant(QStringLiteral("Spain")));
        first->SetValue(QStringLiteral("TopColor"), QStringLiteral("Red wine"));
        QCOMPARE(second->GetValue(QStringLiteral("TopColor")),
                 QVariant(QStringLiteral("Red wine")));
        QCOMPARE(second->GetValue(QStringLiteral("TopCountry")), QVariant(QStringLiteral("Spain")));
    }

    void crLineEndsAndRepeatedNamesRead() {
        // A file saved with CR alone ending its lines reads whole; a name given twice keeps its
        // first value; nothing is set aside, and a write keeps what was read.
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QVERIFY(QFile::copy(FixturePath(QStringLiteral("cr-line-ends.conf")), m_path));
        auto backend = std::make_shared<FileRegistryBackend>(m_path);
        auto store = StoreOver(backend);
        QCOMPARE(store->GetValue(QStringLiteral("TopCountry")),
                 QVariant(QStringLiteral("Portugal")));
        QCOMPARE(store->GetValue(QStringLiteral("TopVintage")), QVariant(2011));
        // CR-only line ends must not count as bad lines.
        QCOMPARE(backend->BadLineCount(), 0);
        store->SetValue(QStringLiteral("TopColor"), QStringLiteral("Red"));
        QVERIFY(FileRegistryBackend::DamagedCopies(m_path).isEmpty());
        store = StoreOver(std::make_shared<FileRegistryBackend>(m_path));
        QCOMPARE(store->GetValue(QStringLiteral("TopCountry")),
                 QVariant(QStringLiteral("Portugal")));
        QCOMPARE(store->GetValue(QStringLiteral("TopColor")), QVariant(QStringLiteral("Red")));
    }

    // Each round writes a new damaged file and then makes one write through a fresh store, so each
    // round sets one copy aside.
    void everyDamagedFileKeepsItsOwnCopy() {
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        QList<QByteArray> contents;
        for (int i = 0; i < FileRegistryBackend::kMaxDamagedCopies + 2; ++i) {
            const QByteArray content = "damaged " + QByteArray::number(i) + "\n";
            // Prepending keeps contents newest first, the order DamagedCopies returns, so
            // copies[i] pairs with contents[i]. With two rounds more than the limit, the two
            // oldest copies are dropped.
            contents.prepend(content);
            QVERIFY(WriteAll(m_path, content));
            auto store = StoreOver(std::make_shared<FileRegistryBackend>(m_path));
            store->SetValue(QStringLiteral("TopVintage"), i);
        }
        // The newest few, newest first, each as it was; the oldest are gone.
        QStringList copies = FileRegistryBackend::DamagedCopies(m_path);
        QCOMPARE(copies.size(), FileRegistryBackend::kMaxDamagedCopies);
        for (int i = 0; i < copies.size(); ++i)
            QCOMPARE(ReadAll(copies[i]), contents[i]);
    }

    void twoInstancesKeepEachOthersValues() {
        // Two stores over the same file, each in its own thread, write their own values many
        // times; at the end every value of both is in the file.
        constexpr int kWrites = 150;
        QVERIFY(QDir().mkpath(QFileInfo(m_path).absolutePath()));
        // Each thread builds its own store and backend, so the two share only the file.
        const auto writer = [this](const QString &prefix) {
            auto store = StoreOver(std::make_shared<FileRegistryBackend>(m_path));
            for (int i = 0; i < kWrites; ++i)
                store->SetValue(QStringLiteral("Race\\%1%2").arg(prefix).arg(i), i);
        };
        // The unique_ptrs own the threads, which are waited on below before the pointers destroy
        // them.
        std::unique_ptr<QThread> first(QThread::create(writer, QStringLiteral("a")));
        std::unique_ptr<QThread> second(QThread::create(writer, QStringLiteral("b")));
        first->start();
        second->start();
        // Each thread gets up to two minutes.
        QVERIFY(first->wait(120000));
        QVERIFY(second->wait(120000));
        FileRegistryBackend reader(m_path);
        const QStringList names = reader.ValueNames(kUser, kFullKey + QStringLiteral("\\Race"));
        // 2 × 150 = 300 names, so neither thread's writes dropped the other's values.
        QCOMPARE(names.size(), 2 * kWrites);
        QCOMPARE(reader.BadLineCount(), 0);
    }

    // BeginUpdate and EndUpdate nest, and the depth goes 1, 2, 1, 0. The file is written only when
    // the depth returns to 0, so after the inner EndUpdate it still does not exist.
    void updateWritesAtItsEnd() {
        FileRegistryBackend backend(m_path);
        backend.BeginUpdate();
        QVERIFY(backend.CreateKey(kUser, kFullKey));
        QVERIFY(backend.WriteValue(kUser, kFullKey, QStringLiteral("A"), RegistryValue::DWord(1)));
        backend.BeginUpdate();
        QVERIFY(backend.WriteValue(kUser, kFullKey, QStringLiteral("B"), RegistryValue::DWord(2)));
        backend.EndUpdate();
        QVERIFY(!QFile::exists(m_path));
        backend.EndUpdate();
        FileRegistryBackend reader(m_path);
        QCOMPARE(reader.ValueNames(kUser, kFullKey), (QStringList{"A", "B"}));
    }

    // With test mode on, the expected path lies under the test config folder.
    // CreateNativeRegistryBackend must return a FileRegistryBackend that uses that same path.
    void nativeBackendUsesTheUserConfigFolder() {
        const QString expected =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Korvane/Cuvarium.conf");
        QCOMPARE(FileRegistryBackend::DefaultFilePath(), expected);
        const auto native = CreateNativeRegistryBackend();
        const auto *file = dynamic_cast<FileRegistryBackend *>(native.get());
        QVERIFY(file);
        QCOMPARE(file->FilePath(), expected);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)

#include "test_settings_file.moc"
