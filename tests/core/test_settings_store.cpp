// The settings store over both backends: every test runs once on the memory backend and once on
// the settings file, where "Reopened" reads what was written through a fresh backend.

#include "settings/ERegistryEnhanced.h"
#include "settings/FileRegistryBackend.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/TQelRegistryEnhanced.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <memory>

namespace {

// The key handed to each store through SetKey, written without a leading backslash as a caller
// would write it.
const QString kKey = QStringLiteral("Software\\Korvane\\Cuvarium");
// The same key as the store resolves it, with one leading backslash; Raw and WriteRaw prefix it to
// reach the backend directly, past the store's own path handling.
const QString kFullKey = QStringLiteral("\\Software\\Korvane\\Cuvarium");
// Every direct backend call in these tests goes to this root.
constexpr TRootKey kUser = TRootKey::hkCurrentUser;

// Chooses the backend for a whole run of the test object; main runs every slot once per kind.
enum class BackendKind { Memory, File };

// Builds the eight bytes a stored double is expected to have, least significant byte first
// whatever the host byte order: std::bit_cast takes the IEEE bits and the loop shifts out byte i
// as bits 8i to 8i+7, so 1.5 gives 00 00 00 00 00 00 F8 3F.
QByteArray LittleEndianDouble(double value) {
    QByteArray bytes(8, '\0');
    const quint64 bits = std::bit_cast<quint64>(value);
    for (int i = 0; i < 8; ++i)
        bytes[i] = char((bits >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

// Registered so data-table columns and QFETCH can carry these types inside QVariant.
Q_DECLARE_METATYPE(RegistryValue)
Q_DECLARE_METATYPE(FormPlacement)
Q_DECLARE_METATYPE(TSearchOption)

class TestSettingsStore : public QObject {
    Q_OBJECT
public:
    // The kind is fixed for the object's life; init consults it before each test.
    explicit TestSettingsStore(BackendKind kind) : m_kind(kind) {}

private:
    BackendKind m_kind;
    // Recreated in init, so each test gets an empty directory and a settings file path that does
    // not yet exist.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by every store a test creates, so values written through one store are visible to the
    // next; Reopened may swap it for a fresh file backend.
    std::shared_ptr<RegistryBackend> m_backend;

    // Path of the settings file inside the per-test directory; on the memory backend nothing is
    // created there.
    QString FilePath() const { return m_dir->filePath(QStringLiteral("Cuvarium.conf")); }

    // Builds a store over the current backend with the given key, so stores made one after another
    // in a test work on the same contents.
    std::unique_ptr<TQelRegistryEnhanced> NewStore(const QString &key = kKey) {
        auto store = std::make_unique<TQelRegistryEnhanced>(m_backend);
        store->SetKey(key);
        return store;
    }
    // A store over what was written: on the file backend a fresh instance reads the file.
    std::unique_ptr<TQelRegistryEnhanced> Reopened(const QString &key = kKey) {
        // On the memory backend the current backend stays, so the reopened store sees the same
        // in-memory data; the file branch drops the old backend and rereads whatever reached the
        // file.
        if (m_kind == BackendKind::File)
            m_backend = std::make_shared<FileRegistryBackend>(FilePath());
        return NewStore(key);
    }
    // Reads straight from the backend under kFullKey plus subKey, which must be empty or start
    // with a backslash; this checks the stored kind and bytes without the store's conversions.
    RegistryValue Raw(const QString &subKey, const QString &name) {
        return m_backend->ReadValue(kUser, kFullKey + subKey, name);
    }
    // Plants a value behind the store's back, creating its key first.
    void WriteRaw(const QString &subKey, const QString &name, const RegistryValue &value) {
        QVERIFY(m_backend->CreateKey(kUser, kFullKey + subKey));
        QVERIFY(m_backend->WriteValue(kUser, kFullKey + subKey, name, value));
    }

private slots:
    // Logs which backend the following run uses, so the two runs can be told apart in the output.
    void initTestCase() {
        qInfo("backend: %s", m_kind == BackendKind::Memory ? "memory" : "settings file");
    }

    // Runs before each test: a new temporary directory and a new backend, so no test sees data
    // left by another.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        if (m_kind == BackendKind::Memory)
            m_backend = std::make_shared<MemoryRegistryBackend>();
        else
            m_backend = std::make_shared<FileRegistryBackend>(FilePath());
    }

    // Reads on an empty backend must return the defaults given and leave no trace: no key created
    // and no settings file written.
    void firstRunGivesDefaultsAndWritesNothing() {
        auto store = NewStore();
        QCOMPARE(store->GetValueDefault(QStringLiteral("TopCountry"), QStringLiteral("France")),
                 QVariant(QStringLiteral("France")));
        QCOMPARE(store->GetValueDefault(QStringLiteral("Options\\RecentlyUsedFileList"), 5),
                 QVariant(5));
        QCOMPARE(store->GetValueDefault(QStringLiteral("Options\\UseProxyServer"), true),
                 QVariant(true));
        // With no default, a missing value reads as an invalid QVariant.
        QVERIFY(!store->GetValue(QStringLiteral("TopVintage")).isValid());
        QVERIFY(!store->KeyExists(QString()));
        QVERIFY(!store->KeyExists(QStringLiteral("Countries")));
        QVERIFY(!store->ValueExists(QStringLiteral("TopCountry")));
        // A missing menu key gives no list at all, unlike a menu key that exists with no items
        // (see menus).
        QVERIFY(!store->GetMenu(QStringLiteral("History Lists\\Open")).has_value());

        // FormPlacement fields run height, left, top, width, state, as the stored text in
        // formInfoText shows.
        const FormPlacement designed{700, 0, 0, 900, TWindowState::wsNormal};
        const FormInfoResult placed =
            store->GetFormInfo(QStringLiteral("FormInfo\\Main Window"), designed, QSize(1920, 1080),
                               true, false, QStringLiteral("TForm1"));
        // Nothing is stored, so the form is centred on the 1920x1080 screen: left = (1920 - 900) /
        // 2 = 510, top = (1080 - 700) / 2 = 190; height, width and state stay as designed.
        QCOMPARE(placed.placement, (FormPlacement{700, 510, 190, 900, TWindowState::wsNormal}));
        QVERIFY(placed.warning.isEmpty());

        CheckListContent countries{
            {{QStringLiteral("France"), false}, {QStringLiteral("Italy"), false}}, true};
        // With nothing stored and the last argument true, every item comes back checked; with
        // false the designed content comes back unchanged.
        const CheckListContent firstTime =
            store->GetCheckListBox(QStringLiteral("Countries"), countries, true);
        QVERIFY(firstTime.items.at(0).checked && firstTime.items.at(1).checked);
        QCOMPARE(store->GetCheckListBox(QStringLiteral("Countries"), countries, false), countries);

        // Reading creates nothing.
        QVERIFY(!m_backend->KeyExists(kUser, QStringLiteral("Software")));
        // The file backend must not create its file on reads alone.
        QVERIFY(!QFile::exists(FilePath()));
    }

    // A value path with a backslash splits into a subkey and a value name; writing creates the
    // Options subkey on the way.
    void valuePathCreatesSubKey() {
        NewStore()->SetValue(QStringLiteral("Options\\ProxyPort"), QStringLiteral("8080"));
        QVERIFY(m_backend->KeyExists(kUser, kFullKey + QStringLiteral("\\Options")));
        QCOMPARE(Raw(QStringLiteral("\\Options"), QStringLiteral("ProxyPort")),
                 RegistryValue::String(QStringLiteral("8080")));
        auto store = Reopened();
        QVERIFY(store->KeyExists(QStringLiteral("Options")));
        // The stored string keeps its string type although the default is an int: the result
        // follows the stored kind, not the default's type.
        const QVariant port = store->GetValueDefault(QStringLiteral("Options\\ProxyPort"), 80);
        QCOMPARE(port.typeId(), int(QMetaType::QString));
        QCOMPARE(port.toString(), QStringLiteral("8080"));
    }

    // Each row: data handed to SetValue, the RegistryValue expected in the backend, and what
    // GetValueDefault with a string default returns after reopening.
    void setValueWritesByKind_data() {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<RegistryValue>("stored");
        QTest::addColumn<QVariant>("readBack");

        QTest::newRow("true") << QVariant(true) << RegistryValue::DWord(1) << QVariant(1);
        QTest::newRow("false") << QVariant(false) << RegistryValue::DWord(0) << QVariant(0);
        // Signed values are stored as their 32-bit two's complement pattern: -5 becomes 0xFFFFFFFB
        // and reads back as the int -5.
        QTest::newRow("negative int")
            << QVariant(-5) << RegistryValue::DWord(0xFFFFFFFBu) << QVariant(-5);
        // Only the low 32 bits of 0x100000005 survive, leaving 5.
        QTest::newRow("64-bit cut to 32")
            << QVariant(qlonglong(0x100000005LL)) << RegistryValue::DWord(5) << QVariant(5);
        // 4000000000 fits a DWord unchanged but reads back as a signed int: 4000000000 -
        // 4294967296 = -294967296.
        QTest::newRow("unsigned 32") << QVariant(4000000000u) << RegistryValue::DWord(4000000000u)
                                     << QVariant(qint32(4000000000u));
        QTest::newRow("short") << QVariant::fromValue<short>(-2)
                               << RegistryValue::DWord(0xFFFFFFFEu) << QVariant(-2);
        // Doubles and dates are 8 bytes; reading a binary value gives its size.
        QTest::newRow("double") << QVariant(1.5) << RegistryValue::Binary(LittleEndianDouble(1.5))
                                << QVariant(8);
        // The stored double counts days from 1899-12-30: one day later at noon gives 1 + 0.5 =
        // 1.5.
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(1899, 12, 31), QTime(12, 0)))
                                   << RegistryValue::Binary(LittleEndianDouble(1.5)) << QVariant(8);
        // Before 1899-12-30 the whole and fractional parts share the minus sign: 06:00 one day
        // earlier is -1 day and a quarter, -1.25, not -1 + 0.25.
        QTest::newRow("date before 1899-12-30")
            << QVariant(QDateTime(QDate(1899, 12, 29), QTime(6, 0)))
            << RegistryValue::Binary(LittleEndianDouble(-1.25)) << QVariant(8);
        QTest::newRow("text") << QVariant(QStringLiteral(u"Côte-Rôtie 中"))
                              << RegistryValue::String(QStringLiteral(u"Côte-Rôtie 中"))
                              << QVariant(QStringLiteral(u"Côte-Rôtie 中"));
        // A QByteArray is stored as a string value, not as binary.
        QTest::newRow("8-bit text")
            << QVariant(QByteArray("Bordeaux")) << RegistryValue::String(QStringLiteral("Bordeaux"))
            << QVariant(QStringLiteral("Bordeaux"));
        // An unsigned 64-bit value under the default BinaryType, and an empty QVariant, leave
        // nothing in the backend, so the read falls back to the default.
        QTest::newRow("unsigned 64 not written")
            << QVariant(qulonglong(7)) << RegistryValue() << QVariant(QStringLiteral("default"));
        QTest::newRow("empty not written")
            << QVariant() << RegistryValue() << QVariant(QStringLiteral("default"));
    }
    // Writes under the key itself, checks the raw stored form, then reads back through a reopened
    // store; typeId is compared first so each row fixes the returned type as well as the value.
    void setValueWritesByKind() {
        QFETCH(QVariant, data);
        QFETCH(RegistryValue, stored);
        QFETCH(QVariant, readBack);
        NewStore()->SetValue(QStringLiteral("Kind"), data);
        QCOMPARE(Raw(QString(), QStringLiteral("Kind")), stored);
        const QVariant value =
            Reopened()->GetValueDefault(QStringLiteral("Kind"), QStringLiteral("default"));
        QCOMPARE(value.typeId(), readBack.typeId());
        QCOMPARE(value, readBack);
    }

    // Each row: the store key, the value path given, and the subkey (relative to kFullKey) and
    // value name where the value must land.
    void pathsAreNormalised_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("valuePath");
        QTest::addColumn<QString>("subKey");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << kKey << "Options\\ProxyPort"
                               << "\\Options"
                               << "ProxyPort";
        // A trailing or a leading backslash on the key resolves to the same kFullKey.
        QTest::newRow("trailing backslash in Key") << kKey + "\\"
                                                   << "Options\\ProxyPort"
                                                   << "\\Options"
                                                   << "ProxyPort";
        QTest::newRow("leading backslash in Key") << "\\" + kKey << "Options\\ProxyPort"
                                                  << "\\Options"
                                                  << "ProxyPort";
        // Doubled and trailing backslashes make empty pieces, which are dropped; the last
        // non-empty piece, Item0, becomes the value name.
        QTest::newRow("empty pieces dropped") << kKey << "\\History Lists\\\\Open\\Item0\\"
                                              << "\\History Lists\\Open"
                                              << "Item0";
        // A path with no backslash names a value directly under the key.
        QTest::newRow("value of Key") << kKey << "TopCountry" << QString() << "TopCountry";
        // One piece: the whole path is the value name, as it stands.
        QTest::newRow("single piece with backslash")
            << kKey << "\\TopColor" << QString() << "\\TopColor";
    }
    // Writing and reading must resolve the path the same way, checked once in the backend and once
    // through a reopened store.
    void pathsAreNormalised() {
        QFETCH(QString, key);
        QFETCH(QString, valuePath);
        QFETCH(QString, subKey);
        QFETCH(QString, name);
        NewStore(key)->SetValue(valuePath, QStringLiteral("x"));
        QCOMPARE(Raw(subKey, name), RegistryValue::String(QStringLiteral("x")));
        QCOMPARE(Reopened(key)->GetValue(valuePath), QVariant(QStringLiteral("x")));
    }

    // NormalisePath gives empty for an empty or lone-backslash path, and otherwise exactly one
    // leading backslash and no trailing one.
    void normalisePath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("lone backslash") << "\\" << QString();
        QTest::newRow("relative") << "Countries"
                                  << "\\Countries";
        QTest::newRow("trailing") << "History Lists\\Open\\"
                                  << "\\History Lists\\Open";
        QTest::newRow("leading") << "\\Countries"
                                 << "\\Countries";
    }
    // FullKeyPath appends the normalised path to the store's own normalised key, so the empty path
    // gives kFullKey itself.
    void normalisePath() {
        QFETCH(QString, path);
        QFETCH(QString, normalised);
        QCOMPARE(TQelRegistryEnhanced::NormalisePath(path), normalised);
        auto store = NewStore();
        QCOMPARE(store->FullKeyPath(path), kFullKey + normalised);
    }

    // Key and value names match without regard to case: the second write lands on the existing
    // Options key and ProxyPort value, keeps their first spelling and replaces the data.
    void namesIgnoreCaseAndKeepTheirs() {
        auto store = NewStore();
        store->SetValue(QStringLiteral("Options\\ProxyPort"), QStringLiteral("8080"));
        store->SetValue(QStringLiteral("OPTIONS\\proxyport"), QStringLiteral("3128"));
        store = Reopened();
        QStringList names;
        store->GetSubKeys(QString(), names);
        QCOMPARE(names, QStringList{QStringLiteral("Options")});
        // GetValueNames refills the list passed in, so afterwards names holds only the value names
        // of Options.
        store->GetValueNames(QStringLiteral("options"), names);
        QCOMPARE(names, QStringList{QStringLiteral("ProxyPort")});
        QCOMPARE(store->GetValue(QStringLiteral("Options\\ProxyPort")),
                 QVariant(QStringLiteral("3128")));
    }

    // A store with an empty key writes nothing, yet its existence checks, counts and deletes
    // resolve paths from the root.
    void emptyKeyDoesNothingButLooksFromRoot() {
        NewStore()->SetValue(QStringLiteral("TopCountry"), QStringLiteral("Italy"));
        auto rootStore = Reopened(QString());
        rootStore->SetValue(QStringLiteral("Stray"), 1);
        QVERIFY(!m_backend->ValueExists(kUser, QString(), QStringLiteral("Stray")));
        // With the empty key GetValue gives nothing even for a value that exists, while
        // ValueExists below does find it.
        QVERIFY(!rootStore->GetValue(QStringLiteral("Software\\Korvane\\Cuvarium\\TopCountry"))
                     .isValid());
        QVERIFY(rootStore->KeyExists(QStringLiteral("Software\\Korvane")));
        QVERIFY(rootStore->ValueExists(QStringLiteral("Software\\Korvane\\Cuvarium\\TopCountry")));
        QCOMPARE(rootStore->CountSubKeys(QStringLiteral("Software")), 1);
        // Deleting through the root store is refused and the key survives.
        QVERIFY(!rootStore->DeleteKey(QStringLiteral("Software")));
        QVERIFY(rootStore->KeyExists(QStringLiteral("Software")));
    }

    // Access gates each call: kRead drops writes, kWrite makes reads return the default, and
    // kExecute still allows reading.
    void accessLimitsReadsAndWrites() {
        auto store = NewStore();
        store->SetValue(QStringLiteral("TopColor"), QStringLiteral("Red"));
        store->SetAccess(TAccess::kRead);
        store->SetValue(QStringLiteral("TopColor"), QStringLiteral("White"));
        QCOMPARE(store->GetValue(QStringLiteral("TopColor")), QVariant(QStringLiteral("Red")));
        store->SetAccess(TAccess::kWrite);
        QCOMPARE(store->GetValueDefault(QStringLiteral("TopColor"), QStringLiteral("none")),
                 QVariant(QStringLiteral("none")));
        store->SetValue(QStringLiteral("TopColor"), QStringLiteral("Rosé"));
        store->SetAccess(TAccess::kExecute);
        QCOMPARE(store->GetValue(QStringLiteral("TopColor")), QVariant(QStringLiteral("Rosé")));
    }

    // Integer data written as binary goes most significant byte first for btBinary32BitMax and
    // least first for btBinary32BitMin: 0x12345678 gives 12 34 56 78 and 78 56 34 12.
    void binaryValuesReadTheirSizeOrA32BitNumber() {
        auto store = NewStore();
        store->SetTypedValue(QStringLiteral("Big"), QVariant(qulonglong(0x12345678)),
                             TBinaryType::btBinary32BitMax);
        store->SetTypedValue(QStringLiteral("Little"), QVariant(qulonglong(0x12345678)),
                             TBinaryType::btBinary32BitMin);
        // The type passed to SetTypedValue applies to that call only; the store's own BinaryType
        // stays btNone.
        QCOMPARE(store->BinaryType(), TBinaryType::btNone);
        QCOMPARE(Raw(QString(), QStringLiteral("Big")).bytes, QByteArray("\x12\x34\x56\x78"));
        QCOMPARE(Raw(QString(), QStringLiteral("Little")).bytes, QByteArray("\x78\x56\x34\x12"));
        // One byte over kBinaryBufferSize, a size the typed reads refuse.
        WriteRaw(
            QString(), QStringLiteral("Huge"),
            RegistryValue::Binary(QByteArray(TQelRegistryEnhanced::kBinaryBufferSize + 1, 'x')));
        WriteRaw(QString(), QStringLiteral("Short"),
                 RegistryValue::Binary(QByteArray("\x01\x02", 2)));

        store = Reopened();
        QCOMPARE(store->GetTypedValue(QStringLiteral("Big"), TBinaryType::btBinary32BitMax),
                 QVariant(0x12345678));
        QCOMPARE(store->GetTypedValue(QStringLiteral("Little"), TBinaryType::btBinary32BitMin),
                 QVariant(0x12345678));
        // A two-byte value reads as 0x0102, its bytes taken most significant first.
        QCOMPARE(store->GetTypedValue(QStringLiteral("Short"), TBinaryType::btBinary32BitMax),
                 QVariant(0x0102));
        // Untyped, a binary value has no reading; with a default, GetValueDefault returns its byte
        // count, 4 here.
        QVERIFY(!store->GetValue(QStringLiteral("Big")).isValid());
        QCOMPARE(store->GetValueDefault(QStringLiteral("Big"), 0), QVariant(4));
        QCOMPARE(store->GetValueDefault(QStringLiteral("Huge"), 0),
                 QVariant(TQelRegistryEnhanced::kBinaryBufferSize + 1));
        // Over the buffer size the typed read gives nothing, while the size-only read still
        // reports kBinaryBufferSize + 1.
        QVERIFY(
            !store->GetTypedValue(QStringLiteral("Huge"), TBinaryType::btBinary32BitMax).isValid());

        // The caller's own BinaryType survives a typed call.
        store->SetBinaryType(TBinaryType::btExpandString);
        store->SetTypedValue(QStringLiteral("Other"), QVariant(qulonglong(9)),
                             TBinaryType::btBinary32BitMin);
        QCOMPARE(store->BinaryType(), TBinaryType::btExpandString);
        // With BinaryType btExpandString, an unsigned 64-bit value, which btNone leaves unwritten,
        // is stored as expandable text of its decimal digits.
        store->SetValue(QStringLiteral("Expand"), QVariant(qulonglong(42)));
        QCOMPARE(Raw(QString(), QStringLiteral("Expand")),
                 RegistryValue::ExpandString(QStringLiteral("42")));
    }

    // The scrambled text is stored as a plain string value without the readable secret inside, and
    // reading it back needs the same key text and number.
    void scrambledStringsAreObfuscatedAndReversible() {
        auto store = NewStore();
        store->SetEncryptionParameters(QStringLiteral("Korvane"), 1234);
        const QString secret = QStringLiteral(u"proxy-pässword");
        store->SetTypedValue(QStringLiteral("Secret"), secret, TBinaryType::btEncryptString);
        const RegistryValue stored = Raw(QString(), QStringLiteral("Secret"));
        QCOMPARE(stored.kind, RegistryValueKind::String);
        QVERIFY(!stored.text.contains(QStringLiteral("pässword")));

        store = Reopened();
        store->SetEncryptionParameters(QStringLiteral("Korvane"), 1234);
        QCOMPARE(store->GetTypedValue(QStringLiteral("Secret"), TBinaryType::btEncryptString),
                 QVariant(secret));
        // A different number yields some other value, not the secret.
        store->SetEncryptionParameters(QStringLiteral("Korvane"), 4321);
        QVERIFY(store->GetTypedValue(QStringLiteral("Secret"), TBinaryType::btEncryptString) !=
                QVariant(secret));
        // Plain text that was never scrambled gives the default rather than noise.
        store->SetValue(QStringLiteral("Plain"), QStringLiteral("hello"));
        QCOMPARE(store->GetTypedValueDefault(QStringLiteral("Plain"), QStringLiteral("d"),
                                             TBinaryType::btEncryptString),
                 QVariant(QStringLiteral("d")));
    }

    // Problems are silent by default, where an unreadable kind yields the default and an
    // unwritable type writes nothing, until SetRaiseExceptions(true) turns them into
    // ERegistryEnhanced.
    void errorsRaiseOnlyWhenAsked() {
        // A raw value of a kind the store has no conversion for.
        WriteRaw(QString(), QStringLiteral("Multi"),
                 RegistryValue::Other(7, QByteArray("a\0\0", 3)));
        auto store = NewStore();
        QCOMPARE(store->GetValueDefault(QStringLiteral("Multi"), 3), QVariant(3));
        store->SetValue(QStringLiteral("U64"), QVariant(qulonglong(1)));

        store->SetRaiseExceptions(true);
        try {
            // The same read that quietly returned 3 above now throws.
            store->GetValueDefault(QStringLiteral("Multi"), 3);
            QFAIL("no exception");
        } catch (const ERegistryEnhanced &error) {
            QCOMPARE(error.Message(), QStringLiteral("Unknown data type."));
        }
        // A missing value never raises.
        QCOMPARE(store->GetValueDefault(QStringLiteral("Missing"), 3), QVariant(3));
        // LangType picks the language of the exception messages.
        store->SetLangType(TLangType::ltFrench);
        try {
            store->SetValue(QStringLiteral("U64"), QVariant(qulonglong(1)));
            QFAIL("no exception");
        } catch (const ERegistryEnhanced &error) {
            QCOMPARE(error.Message(), QStringLiteral(u"Type de donnée inconnu."));
        }
        try {
            // A file that does not exist cannot be loaded, which raises while RaiseExceptions is
            // on.
            store->LoadKeyContentFromFile(QString(), m_dir->filePath(QStringLiteral("none.txt")),
                                          QStringLiteral("="));
            QFAIL("no exception");
        } catch (const ERegistryEnhanced &error) {
            QCOMPARE(error.Message(), QStringLiteral("Impossible d'ouvrir le fichier."));
        }
        store->SetLangType(TLangType::ltEnglish);
        // Saving into a directory that does not exist raises as well.
        QVERIFY_THROWS_EXCEPTION(ERegistryEnhanced,
                                 store->SaveKeyContentToFile(QString(),
                                                             m_dir->path() + "/no/such/dir/x.txt",
                                                             QStringLiteral("=")));
    }

    // SetFormInfo writes height, left, top, width and state joined by a comma and a blank; a
    // minimized form leaves the state piece empty.
    void formInfoText_data() {
        QTest::addColumn<FormPlacement>("placement");
        QTest::addColumn<QString>("text");
        QTest::newRow("normal") << FormPlacement{700, 100, 50, 900, TWindowState::wsNormal}
                                << "700, 100, 50, 900, wsNormal";
        QTest::newRow("maximized") << FormPlacement{700, -8, -8, 900, TWindowState::wsMaximized}
                                   << "700, -8, -8, 900, wsMaximized";
        QTest::newRow("minimized")
            << FormPlacement{700, 100, 50, 900, TWindowState::wsMinimized} << "700, 100, 50, 900, ";
    }
    void formInfoText() {
        QFETCH(FormPlacement, placement);
        QFETCH(QString, text);
        NewStore()->SetFormInfo(QStringLiteral("FormInfo\\Main Window"), placement);
        QCOMPARE(Raw(QStringLiteral("\\FormInfo"), QStringLiteral("Main Window")),
                 RegistryValue::String(text));
    }

    // The stored text is checked strictly: exactly five comma-blank pieces restore the bounds, any
    // other layout leaves the current placement untouched, and empty or non-numeric text centres
    // the current form.
    void formInfoRestores_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<FormPlacement>("expected");
        const FormPlacement current{300, 1, 2, 400, TWindowState::wsMaximized};
        // The current 400-wide, 300-high form centred on 1920x1080: left = (1920 - 400) / 2 = 760,
        // top = (1080 - 300) / 2 = 390.
        const FormPlacement centred{300, 760, 390, 400, TWindowState::wsMaximized};
        QTest::newRow("normal") << "700, 100, 50, 900, wsNormal"
                                << FormPlacement{700, 100, 50, 900, TWindowState::wsNormal};
        QTest::newRow("maximized") << "700, 100, 50, 900, wsMaximized"
                                   << FormPlacement{700, 100, 50, 900, TWindowState::wsMaximized};
        // An empty state piece restores the bounds and keeps the current state.
        QTest::newRow("minimized: bounds, state left alone")
            << "700, 100, 50, 900, " << FormPlacement{700, 100, 50, 900, TWindowState::wsMaximized};
        QTest::newRow("four pieces: untouched") << "700, 100, 50, 900" << current;
        QTest::newRow("six pieces: untouched") << "700, 100, 50, 900, wsNormal, x" << current;
        QTest::newRow("no blanks: untouched") << "700,100,50,900,wsNormal" << current;
        QTest::newRow("empty: centred") << "" << centred;
        // The second piece holds letters O, not zeros, so it is not a number.
        QTest::newRow("not numbers: centred") << "700, 1OO, 50, 900, wsNormal" << centred;
    }
    void formInfoRestores() {
        QFETCH(QString, text);
        QFETCH(FormPlacement, expected);
        NewStore()->SetValue(QStringLiteral("FormInfo\\Main Window"), text);
        const FormPlacement current{300, 1, 2, 400, TWindowState::wsMaximized};
        const FormInfoResult result =
            Reopened()->GetFormInfo(QStringLiteral("FormInfo\\Main Window"), current,
                                    QSize(1920, 1080), true, true, QStringLiteral("TForm1"));
        QCOMPARE(result.placement, expected);
        QVERIFY(result.warning.isEmpty());
    }

    // Here the FormInfo key exists, holding another value, while Main Window is missing; unlike
    // the first-run case this yields a warning naming the class passed in.
    void formInfoWarnsAndCentres() {
        auto store = NewStore();
        store->SetValue(QStringLiteral("FormInfo\\Other"), QStringLiteral("x"));
        const FormPlacement form{401, 5, 6, 300, TWindowState::wsNormal};
        FormInfoResult result =
            store->GetFormInfo(QStringLiteral("FormInfo\\Main Window"), form, QSize(1001, 300),
                               true, false, QStringLiteral("TForm1"));
        QCOMPARE(result.warning,
                 QStringLiteral("This warning indicates that position of TForm1 will not be "
                                "restored as TForm1.Position <> poDesigned."));
        // Halves truncate toward zero, also below zero.
        QCOMPARE(result.placement.left, 350);
        // (300 - 401) / 2 = -50.5, cut to -50 rather than -51.
        QCOMPARE(result.placement.top, -50);
        // With the two flags the other way round, the form comes back as given.
        result = store->GetFormInfo(QStringLiteral("FormInfo\\Main Window"), form, QSize(1001, 300),
                                    false, true, QStringLiteral("TForm1"));
        QCOMPARE(result.placement, form);
    }

    // SetMenu writes Count and Item0 onward; a shorter list removes the higher items, and an empty
    // list leaves only Count.
    void menus() {
        auto store = NewStore();
        const QString subKey = QStringLiteral("History Lists\\Open");
        const QStringList six{"a.xml", "b.xml", "c.xml", "d.xml", "e.xml", "f.xml"};
        store->SetMenu(subKey, six);
        QCOMPARE(Reopened()->GetMenu(subKey), std::optional<QStringList>(six));

        NewStore()->SetMenu(subKey,
                            {QStringLiteral("/home/me/cellar.xml"), QStringLiteral("é.xml")});
        store = Reopened();
        // Item5 from the six-entry list is gone after writing two entries.
        QVERIFY(!store->ValueExists(subKey + QStringLiteral("\\Item5")));
        QCOMPARE(Raw(QStringLiteral("\\History Lists\\Open"), QStringLiteral("Count")),
                 RegistryValue::DWord(2));
        QCOMPARE(store->GetMenu(subKey),
                 std::optional<QStringList>(
                     {QStringLiteral("/home/me/cellar.xml"), QStringLiteral("é.xml")}));

        store->SetMenu(subKey, {});
        store = Reopened();
        QCOMPARE(store->CountValueNames(subKey), 1);
        // The key exists with Count 0, so the result is an empty list rather than no list.
        QCOMPARE(store->GetMenu(subKey), std::optional<QStringList>(QStringList()));
    }

    // Rows: the Count value planted beside Item0 and Item2, with Item1 absent, and the list
    // GetMenu must return.
    void menuWithDamagedCountIsBounded_data() {
        QTest::addColumn<RegistryValue>("count");
        QTest::addColumn<QStringList>("expected");
        // A huge count does not produce that many entries: the test expects three, with the absent
        // Item1 as an empty string.
        QTest::newRow("hostile count")
            << RegistryValue::DWord(0x7FFFFFFF) << QStringList{"a", "", "c"};
        // 0xFFFFFFFF taken as a signed count is -1, giving no entries.
        QTest::newRow("negative count") << RegistryValue::DWord(0xFFFFFFFF) << QStringList();
        // A count stored as text is not taken as a number, so no entries are read.
        QTest::newRow("count as text")
            << RegistryValue::String(QStringLiteral("2")) << QStringList();
        // Without Count the key still exists, so the result is an empty list, not nullopt.
        QTest::newRow("count missing") << RegistryValue() << QStringList();
    }
    void menuWithDamagedCountIsBounded() {
        QFETCH(RegistryValue, count);
        QFETCH(QStringList, expected);
        WriteRaw(QStringLiteral("\\History Lists\\Open"), QStringLiteral("Item0"),
                 RegistryValue::String(QStringLiteral("a")));
        WriteRaw(QStringLiteral("\\History Lists\\Open"), QStringLiteral("Item2"),
                 RegistryValue::String(QStringLiteral("c")));
        if (!count.IsMissing())
            WriteRaw(QStringLiteral("\\History Lists\\Open"), QStringLiteral("Count"), count);
        QCOMPARE(Reopened()->GetMenu(QStringLiteral("History Lists\\Open")),
                 std::optional<QStringList>(expected));
    }

    // The written list has Spain twice and a lower-case italy; a sorted box orders names
    // case-insensitively, an unsorted one keeps first appearance with the duplicate merged.
    void checkListRoundTrip_data() {
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("sorted box") << true << QStringList{"France", "italy", "Spain"};
        QTest::newRow("unsorted box") << false << QStringList{"Spain", "France", "italy"};
    }
    void checkListRoundTrip() {
        QFETCH(bool, sorted);
        QFETCH(QStringList, order);
        const CheckListContent written{{{QStringLiteral("Spain"), true},
                                        {QStringLiteral("France"), false},
                                        {QStringLiteral("italy"), true},
                                        {QStringLiteral("Spain"), true}},
                                       sorted};
        // A value not in the list; it must not come back, because SetCheckListBox rewrites the
        // key's values.
        WriteRaw(QStringLiteral("\\Countries"), QStringLiteral("Stale"), RegistryValue::DWord(1));
        NewStore()->SetCheckListBox(QStringLiteral("Countries"), written);
        const CheckListContent designed{{{QStringLiteral("Chile"), false}}, sorted};
        // Stored values win over the designed Chile item.
        const CheckListContent read =
            Reopened()->GetCheckListBox(QStringLiteral("Countries"), designed, true);
        QCOMPARE(read.sorted, sorted);
        QStringList texts;
        for (const auto &item : read.items) {
            texts.append(item.text);
            // Only France was written unchecked; both Spain entries were checked, so the merged
            // one is too.
            QCOMPARE(item.checked, item.text != QLatin1String("France"));
        }
        QCOMPARE(texts, order);
    }

    // A value that is not a DWord reads as unchecked, and writing an empty list clears the key so
    // a later read returns no items at all.
    void checkListRewritesAndToleratesOtherKinds() {
        auto store = NewStore();
        store->SetCheckListBox(
            QStringLiteral("Grape Varieties"),
            {{{QStringLiteral("Merlot"), true}, {QStringLiteral("Syrah"), true}}, false});
        WriteRaw(QStringLiteral("\\Grape Varieties"), QStringLiteral("Syrah"),
                 RegistryValue::String(QStringLiteral("1")));
        CheckListContent read =
            Reopened()->GetCheckListBox(QStringLiteral("Grape Varieties"), {}, false);
        QCOMPARE(read.items, (QList<CheckListContent::Item>{{QStringLiteral("Merlot"), true},
                                                            {QStringLiteral("Syrah"), false}}));
        // Rewriting drops what the list no longer has.
        NewStore()->SetCheckListBox(QStringLiteral("Grape Varieties"), {});
        // Even with the last argument true, the existing but empty key yields no items and the
        // Gamay default is not used.
        read = Reopened()->GetCheckListBox(QStringLiteral("Grape Varieties"),
                                           {{{QStringLiteral("Gamay"), false}}, false}, true);
        QVERIFY(read.items.isEmpty());
    }

    // The last argument decides whether the edit text is saved and restored; when it is not saved,
    // the Text value is still written, empty.
    void comboBoxRoundTrip() {
        const ComboBoxContent box{{QStringLiteral("Red"), QStringLiteral("White")},
                                  QStringLiteral("Rosé")};
        NewStore()->SetComboBox(QStringLiteral("Colors"), box, true);
        QCOMPARE(Reopened()->GetComboBox(QStringLiteral("Colors"), {}, true), box);
        // Reading without text gives the stored items and an empty text.
        QCOMPARE(NewStore()->GetComboBox(QStringLiteral("Colors"), {}, false),
                 (ComboBoxContent{box.items, QString()}));
        NewStore()->SetComboBox(QStringLiteral("Colors"), box, false);
        QCOMPARE(Raw(QStringLiteral("\\Colors"), QStringLiteral("Text")),
                 RegistryValue::String(QString()));
        const ComboBoxContent untouched{{QStringLiteral("x")}, QStringLiteral("y")};
        // A missing key returns the content passed in, unchanged.
        QCOMPARE(NewStore()->GetComboBox(QStringLiteral("Missing"), untouched, true), untouched);
    }

    // The font text is the quoted name, the size, a bracketed style list joined by |, and the
    // bracketed colour.
    void fontText() {
        FontDescription font;
        font.name = QStringLiteral("Segoe UI");
        font.pointSize = 11;
        font.bold = true;
        font.italic = true;
        font.colour = QStringLiteral("clWindowText");
        NewStore()->SetFont(QStringLiteral("Fonts\\Reading"), font);
        QCOMPARE(Raw(QStringLiteral("\\Fonts"), QStringLiteral("Reading")),
                 RegistryValue::String(
                     QStringLiteral("\"Segoe UI\", 11, [Bold|Italic], [clWindowText]")));
        QCOMPARE(Reopened()->GetFont(QStringLiteral("Fonts\\Reading"), FontDescription()), font);

        // A comma inside the quoted name and a $-prefixed hex colour must both survive the round
        // trip.
        font = FontDescription{QStringLiteral("DejaVu Sans, Mono"), 9, false, false, true, true,
                               QStringLiteral("$00FF8000")};
        NewStore()->SetFont(QStringLiteral("Fonts\\Other"), font);
        QCOMPARE(Reopened()->GetFont(QStringLiteral("Fonts\\Other"), FontDescription()), font);
    }

    // Each row is text GetFont must reject, returning the font passed in unchanged.
    void fontTextDamaged_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("no quote") << "Segoe UI, 11, [Bold], [clRed]";
        QTest::newRow("size not a number") << "\"Segoe UI\", eleven, [Bold], [clRed]";
        // Only one bracket group; the colour group is missing.
        QTest::newRow("one bracket pair") << "\"Segoe UI\", 11, [Bold]";
        // A colour name the reader does not know.
        QTest::newRow("unknown colour") << "\"Segoe UI\", 11, [Bold], [Purplish]";
        QTest::newRow("cut") << "\"Segoe UI";
    }
    void fontTextDamaged() {
        QFETCH(QString, text);
        NewStore()->SetValue(QStringLiteral("Font"), text);
        const FontDescription current{QStringLiteral("Noto Sans"), 10, false, true, false, false,
                                      QStringLiteral("clBlack")};
        QCOMPARE(Reopened()->GetFont(QStringLiteral("Font"), current), current);
    }

    // SetListViewInfo joins the widths with a comma and a blank.
    void listViewColumnWidths() {
        NewStore()->SetListViewInfo(QStringLiteral("Columns\\Wines"), {120, 80, 200});
        QCOMPARE(Raw(QStringLiteral("\\Columns"), QStringLiteral("Wines")),
                 RegistryValue::String(QStringLiteral("120, 80, 200")));
        auto store = Reopened();
        // The result has the length of the defaults: extra stored widths are dropped and missing
        // ones come from the defaults.
        QCOMPARE(store->GetListViewInfo(QStringLiteral("Columns\\Wines"), {1, 2}),
                 (QList<int>{120, 80}));
        QCOMPARE(store->GetListViewInfo(QStringLiteral("Columns\\Wines"), {1, 2, 3, 4}),
                 (QList<int>{120, 80, 200, 4}));
        store->SetValue(QStringLiteral("Columns\\Bad"), QStringLiteral("12, x, 30"));
        // A piece that is not a number takes the default at the same position, 2 here.
        QCOMPARE(store->GetListViewInfo(QStringLiteral("Columns\\Bad"), {1, 2, 3}),
                 (QList<int>{12, 2, 30}));
        QCOMPARE(store->GetListViewInfo(QStringLiteral("Columns\\Missing"), {1, 2}),
                 (QList<int>{1, 2}));
    }

    // The older layouts keep one value per field, or a comma list without blanks; the imports
    // rewrite them in the current text form.
    void importsOfOlderLayouts() {
        WriteRaw(QStringLiteral("\\Old Form"), QStringLiteral("Height"), RegistryValue::DWord(700));
        WriteRaw(QStringLiteral("\\Old Form"), QStringLiteral("Left"), RegistryValue::DWord(100));
        WriteRaw(QStringLiteral("\\Old Form"), QStringLiteral("Width"), RegistryValue::DWord(900));
        WriteRaw(QStringLiteral("\\Old Form"), QStringLiteral("WindowState"),
                 RegistryValue::DWord(0));
        WriteRaw(QStringLiteral("\\Old View\\Columns"), QStringLiteral("Sizes"),
                 RegistryValue::String(QStringLiteral("100,200,,50")));
        auto store = Reopened();
        // With the last argument true the old key is removed after import, as the later KeyExists
        // check shows; with false it stays.
        store->ImportFormInfo(QStringLiteral("Old Form"), QStringLiteral("FormInfo\\Main Window"),
                              true);
        store->ImportListViewInfo(QStringLiteral("Old View"), QStringLiteral("Columns\\Wines"),
                                  false);
        // Importing from a missing key writes nothing.
        store->ImportFormInfo(QStringLiteral("Missing"), QStringLiteral("FormInfo\\Other"), true);
        store = Reopened();
        QCOMPARE(store->GetValue(QStringLiteral("FormInfo\\Main Window")),
                 QVariant(QStringLiteral("700, 100, 0, 900, wsMaximized")));
        QVERIFY(!store->KeyExists(QStringLiteral("Old Form")));
        QCOMPARE(store->GetValue(QStringLiteral("Columns\\Wines")),
                 QVariant(QStringLiteral("100, 200, , 50")));
        QVERIFY(store->KeyExists(QStringLiteral("Old View")));
        QVERIFY(!store->ValueExists(QStringLiteral("FormInfo\\Other")));
    }

    // Value names list in write order and subkeys in case-insensitive name order; copies and
    // renames refuse existing targets, binary values and moves into their own subtree.
    void keysAndValuesAreListedCopiedAndRenamed() {
        auto store = NewStore();
        store->SetValue(QStringLiteral("A\\Zeta"), 1);
        store->SetValue(QStringLiteral("A\\Alpha"), QStringLiteral("x"));
        store->SetValue(QStringLiteral("A\\B\\Deep"), QStringLiteral("y"));
        store->SetValue(QStringLiteral("A\\Blob"), 1.5);
        store->SetValue(QStringLiteral("Sub2\\v"), 1);
        store->SetValue(QStringLiteral("sub1\\v"), 1);
        store = Reopened();
        QStringList names;
        store->GetValueNames(QStringLiteral("A"), names);
        QCOMPARE(names, (QStringList{"Zeta", "Alpha", "Blob"}));
        store->GetSubKeys(QString(), names);
        QCOMPARE(names, (QStringList{"A", "sub1", "Sub2"}));
        // Only B lies under A; values are not counted.
        QCOMPARE(store->CountSubKeys(QStringLiteral("A")), 1);

        QVERIFY(store->CopyKey(QStringLiteral("A"), QStringLiteral("C")));
        // sub1 already exists, so the copy is refused.
        QVERIFY(!store->CopyKey(QStringLiteral("A"), QStringLiteral("sub1")));
        // A copy below the key itself copies what was there, once.
        QVERIFY(store->CopyKey(QStringLiteral("A"), QStringLiteral("A\\Inner")));
        QVERIFY(store->RenameKey(QStringLiteral("C"), QStringLiteral("D")));
        // Moving a key below itself is refused.
        QVERIFY(!store->RenameKey(QStringLiteral("D"), QStringLiteral("D\\E")));
        QVERIFY(!store->RenameKey(QStringLiteral("Missing"), QStringLiteral("F")));

        QVERIFY(store->CopyValue(QStringLiteral("A\\Alpha"), QStringLiteral("New\\Alpha")));
        // Binary values are not copied, and further down not renamed either.
        QVERIFY(!store->CopyValue(QStringLiteral("A\\Blob"), QStringLiteral("New\\Blob")));
        QVERIFY(store->RenameValue(QStringLiteral("A\\Zeta"), QStringLiteral("A\\Eta")));
        // Alpha already exists when compared without case, so the rename is refused.
        QVERIFY(!store->RenameValue(QStringLiteral("A\\Eta"), QStringLiteral("A\\alpha")));
        QVERIFY(store->RenameValue(QStringLiteral("A\\Eta"), QStringLiteral("Moved\\Eta")));
        QVERIFY(!store->RenameValue(QStringLiteral("A\\Blob"), QStringLiteral("Moved\\Blob")));
        QVERIFY(store->DeleteValue(QStringLiteral("sub1\\v")));
        // An empty path names the store's own key, which DeleteKey refuses.
        QVERIFY(!store->DeleteKey(QString()));

        store = Reopened();
        QCOMPARE(store->GetValue(QStringLiteral("D\\B\\Deep")), QVariant(QStringLiteral("y")));
        QVERIFY(!store->KeyExists(QStringLiteral("C")));
        QCOMPARE(store->GetValue(QStringLiteral("A\\Inner\\B\\Deep")),
                 QVariant(QStringLiteral("y")));
        // The copy took what A held beforehand, so Inner holds no copy of itself.
        QVERIFY(!store->KeyExists(QStringLiteral("A\\Inner\\Inner")));
        QCOMPARE(store->GetValue(QStringLiteral("New\\Alpha")), QVariant(QStringLiteral("x")));
        QCOMPARE(store->GetValue(QStringLiteral("Moved\\Eta")), QVariant(1));
        QVERIFY(!store->ValueExists(QStringLiteral("A\\Eta")));
        // Blob still reads as its 8-byte size.
        QCOMPARE(store->GetValueDefault(QStringLiteral("A\\Blob"), 0), QVariant(8));
        QVERIFY(!store->ValueExists(QStringLiteral("sub1\\v")));
        QVERIFY(store->DeleteKey(QStringLiteral("A")));
        QVERIFY(!Reopened()->KeyExists(QStringLiteral("A")));
    }

    // 600 nested pieces are too deep for the store: the write is dropped without an exception, and
    // the store stays usable afterwards.
    void keyDepthIsBounded() {
        QString deep;
        for (int i = 0; i < 600; ++i)
            deep += QStringLiteral("k\\");
        auto store = NewStore();
        store->SetValue(deep + QStringLiteral("v"), 1);
        QVERIFY(!store->ValueExists(deep + QStringLiteral("v")));
        store->SetValue(QStringLiteral("Shallow"), 1);
        QCOMPARE(Reopened()->GetValue(QStringLiteral("Shallow")), QVariant(1));
    }

    // Rows: the start subkey, the text, what to match, whether to recurse, and the full paths
    // expected in the order found.
    void search_data() {
        QTest::addColumn<QString>("subKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TSearchOption>("option");
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("found");
        const QString options = kFullKey + QStringLiteral("\\Options\\");
        // Names match as case-insensitive substrings: PROXY finds both Proxy values, in write
        // order.
        QTest::newRow("names") << QString() << "PROXY" << TSearchOption::opValue << true
                               << QStringList{options + "ProxyPort", options + "ProxyAddress"};
        QTest::newRow("data") << QString() << "example" << TSearchOption::opData << true
                              << QStringList{options + "ProxyAddress"};
        // Integer data is matched by its decimal text.
        QTest::newRow("integer data") << QString() << "12" << TSearchOption::opData << true
                                      << QStringList{options + "RecentlyUsedFileList"};
        // opValueData matches either: ProxyPort by its name and Note by its data.
        QTest::newRow("name or data") << "Options"
                                      << "port" << TSearchOption::opValueData << false
                                      << QStringList{options + "ProxyPort", options + "Note"};
        QTest::newRow("keys") << QString() << "open" << TSearchOption::opKey << true
                              << QStringList{kFullKey + "\\History Lists\\Open"};
        // Without recursion the search stays on the key itself, which holds no values.
        QTest::newRow("not recursive")
            << QString() << "proxy" << TSearchOption::opValue << false << QStringList();
        // Empty text matches every value in the searched key.
        QTest::newRow("empty matches all")
            << "History Lists\\Open"
            << "" << TSearchOption::opValue << false
            << QStringList{kFullKey + "\\History Lists\\Open\\Count",
                           kFullKey + "\\History Lists\\Open\\Item0"};
    }
    void search() {
        QFETCH(QString, subKey);
        QFETCH(QString, text);
        QFETCH(TSearchOption, option);
        QFETCH(bool, recursive);
        QFETCH(QStringList, found);
        auto store = NewStore();
        store->SetValue(QStringLiteral("Options\\ProxyPort"), QStringLiteral("8080"));
        store->SetValue(QStringLiteral("Options\\ProxyAddress"),
                        QStringLiteral("proxy.Example.org"));
        store->SetValue(QStringLiteral("Options\\RecentlyUsedFileList"), 12);
        store->SetValue(QStringLiteral("Options\\Note"), QStringLiteral("see Port 80"));
        store->SetMenu(QStringLiteral("History Lists\\Open"), {QStringLiteral("/home/c.xml")});
        store = Reopened();
        // A first search whose results must not leak into the next: EntriesFound holds only the
        // latest search.
        store->Search(subKey, QStringLiteral("stale"), TSearchOption::opKey, true);
        store->Search(subKey, text, option, recursive);
        QCOMPARE(store->EntriesFound(), found);
    }

    // Saving writes name, separator and value per line with CRLF endings and no byte order mark; ô
    // appears as the single byte 0xF4.
    void keyContentFiles() {
        auto store = NewStore();
        store->SetValue(QStringLiteral("Options\\ProxyAddress"), QStringLiteral(u"hôte"));
        store->SetValue(QStringLiteral("Options\\RecentlyUsedFileList"), 5);
        const QString file = m_dir->filePath(QStringLiteral("options.txt"));
        store->SaveKeyContentToFile(QStringLiteral("Options"), file, QStringLiteral(" := "));
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(),
                 QByteArray("ProxyAddress := h\xF4te\r\nRecentlyUsedFileList := 5\r\n"));
        saved.close();

        QFile hand(m_dir->filePath(QStringLiteral("hand.txt")));
        QVERIFY(hand.open(QIODevice::WriteOnly));
        // Hand-written input: a UTF-8 byte order mark, LF and CRLF endings, and a last line with
        // none; lines with two separators, with none, or with an empty name are skipped.
        hand.write("\xEF\xBB\xBF"
                   "City=\xE5\xA4\xA7\xE9\x98\xAA\nthree=pieces=here\nnovalue\n=empty\r\n"
                   "Last=one");
        hand.close();
        store->LoadKeyContentFromFile(QStringLiteral("Imported"), file, QStringLiteral(" := "));
        store->LoadKeyContentFromFile(QStringLiteral("Hand"), hand.fileName(), QStringLiteral("="));
        store = Reopened();
        // Loaded values are strings, so 5 comes back as text.
        QCOMPARE(store->GetValue(QStringLiteral("Imported\\RecentlyUsedFileList")),
                 QVariant(QStringLiteral("5")));
        QCOMPARE(store->GetValue(QStringLiteral("Imported\\ProxyAddress")),
                 QVariant(QStringLiteral(u"hôte")));
        QStringList names;
        store->GetValueNames(QStringLiteral("Hand"), names);
        QCOMPARE(names, (QStringList{"City", "Last"}));
        // After the byte order mark the file is read as UTF-8.
        QCOMPARE(store->GetValue(QStringLiteral("Hand\\City")), QVariant(QStringLiteral(u"大阪")));
        // Nothing raised while RaiseExceptions is off.
        store->LoadKeyContentFromFile(QString(), m_dir->filePath(QStringLiteral("none")),
                                      QStringLiteral("="));
    }

    // Export writes a REGEDIT4 header, a bracketed section per key under HKEY_CURRENT_USER, and
    // one line per value, all with CRLF endings.
    void exportToRegFile() {
        auto store = NewStore();
        // Backslashes and quotes inside string data are escaped with a backslash.
        store->SetValue(QStringLiteral("TopCountry"), QStringLiteral("C:\\Cellar \"old\""));
        // 26 is written as eight lower-case hex digits, 0000001a.
        store->SetValue(QStringLiteral("Options\\RecentlyUsedFileList"), 26);
        // Expandable text and text with a line break go out as hex bytes followed by a zero
        // terminator; the double goes out as its eight little-endian bytes.
        store->SetTypedValue(QStringLiteral("Options\\Path"), QVariant(qulonglong(1)),
                             TBinaryType::btExpandString);
        store->SetValue(QStringLiteral("Options\\Blob"), 1.0);
        store->SetValue(QStringLiteral("Options\\Lines"), QStringLiteral("a\nb"));
        const QString file = m_dir->filePath(QStringLiteral("export.reg"));
        Reopened()->ExportKeyToRegFile(QString(), file);
        QFile reg(file);
        QVERIFY(reg.open(QIODevice::ReadOnly));
        QCOMPARE(reg.readAll(),
                 QByteArray("REGEDIT4\r\n"
                            "\r\n[HKEY_CURRENT_USER\\Software\\Korvane\\Cuvarium]\r\n"
                            "\"TopCountry\"=\"C:\\\\Cellar \\\"old\\\"\"\r\n"
                            "\r\n[HKEY_CURRENT_USER\\Software\\Korvane\\Cuvarium\\Options]\r\n"
                            "\"RecentlyUsedFileList\"=dword:0000001a\r\n"
                            "\"Path\"=hex(2):31,00\r\n"
                            "\"Blob\"=hex:00,00,00,00,00,00,f0,3f\r\n"
                            "\"Lines\"=hex(1):61,0a,62,00\r\n"
                            "\r\n"));
        reg.close();

        // Text outside the 8-bit range turns the whole file into UTF-8 with a byte order mark, and
        // the string is then written as quoted text.
        NewStore()->SetValue(QStringLiteral("Options\\Lines"), QStringLiteral(u"東京"));
        // Exporting again to the same path replaces the earlier file.
        NewStore()->ExportKeyToRegFile(QStringLiteral("Options"), file);
        QVERIFY(reg.open(QIODevice::ReadOnly));
        const QByteArray utf8 = reg.readAll();
        QVERIFY(utf8.startsWith("\xEF\xBB\xBF"
                                "REGEDIT4\r\n"));
        QVERIFY(utf8.contains("\"Lines\"=\"\xE6\x9D\xB1\xE4\xBA\xAC\""));
    }
};

// Runs the whole class twice, once per backend, and returns the summed failure count, so a
// non-zero exit means a failure on either run.
int main(int argc, char *argv[]) {
    // One application object serves both runs.
    QCoreApplication app(argc, argv);
    // Test mode points QStandardPaths at test locations, away from the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    int failures = 0;
    for (BackendKind kind : {BackendKind::Memory, BackendKind::File}) {
        TestSettingsStore test(kind);
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}

#include "test_settings_store.moc"
