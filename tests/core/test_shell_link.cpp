/*
 * Checks the shortcut reader against shortcut files built byte by byte, against fixture files on
 * disk, and against damaged and truncated input. Bytes appends little-endian fields and later
 * patches placeholder offsets with the size reached so far. NetworkPart and LinkInfoPart describe
 * a LinkInfo structure, which BuildNetworkLink and BuildLinkInfo serialize; BuildLink wraps it
 * with the header, item list, strings and extra data held in a LinkPart. Each slot then loads the
 * bytes into a TQelShellLink, either from a file with SetFileName and Read or directly with
 * ReadBytes, and compares the values it exposes; a few slots call ParseShellLink directly.
 */
#include "platform/ShellLinkParser.h"
#include "platform/TQelShellLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// LinkFlags bit values. BuildLink sets the first seven itself from the parts that are present, so
// tests put only kIsUnicode and kForceNoLinkInfo into LinkPart::flags.
constexpr quint32 kHasLinkTargetIdList = 0x0001;
constexpr quint32 kHasLinkInfo = 0x0002;
constexpr quint32 kHasName = 0x0004;
constexpr quint32 kHasRelativePath = 0x0008;
constexpr quint32 kHasWorkingDir = 0x0010;
constexpr quint32 kHasArguments = 0x0020;
constexpr quint32 kHasIconLocation = 0x0040;
constexpr quint32 kIsUnicode = 0x0080;
constexpr quint32 kForceNoLinkInfo = 0x0100;

// The exact messages a failed read carries. damaged and largeFile compare against kReadError,
// linkNotFound against kLinkNotFound, so the text must match the reader's character for character.
const QString kReadError = QStringLiteral("Read error.");
const QString kLinkNotFound = QStringLiteral("Link not found.");

// Little-endian bytes, appended; offsets of fields written before their value is known are
// patched afterwards.
class Bytes {
public:
    // Writes the low byte first; every writer returns *this so that a whole structure can be
    // written as one chain of calls.
    Bytes &U16(quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        m_data.append(bytes, 2);
        return *this;
    }
    Bytes &U32(quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        m_data.append(bytes, 4);
        return *this;
    }
    Bytes &Raw(QByteArrayView bytes) {
        m_data.append(bytes);
        return *this;
    }
    // The terminator is a one-byte view built with an explicit length, because a view made from
    // the literal alone would be empty and would append nothing.
    Bytes &AnsiZ(QByteArrayView text) { return Raw(text).Raw(QByteArrayView("\0", 1)); }
    // Writes one two-byte UTF-16 unit per QChar with no terminator, so the byte count is twice
    // text.size(); a character outside the basic plane already takes two units.
    Bytes &Unicode(QStringView text) {
        for (const QChar c : text)
            U16(c.unicode());
        return *this;
    }
    Bytes &UnicodeZ(QStringView text) { return Unicode(text).U16(0); }
    // Writes the current size into the 32-bit field at offset.
    Bytes &MarkAt(qsizetype offset) {
        // The field at offset must already exist, normally written as a zero placeholder. For
        // example, after a 0x1C-byte header, MarkAt(16) stores 0x1C, so the string appended next
        // starts exactly at the offset now recorded.
        qToLittleEndian(quint32(m_data.size()), m_data.data() + offset);
        return *this;
    }
    qsizetype Size() const { return m_data.size(); }
    // Returns a copy, so a builder can keep being extended after its bytes have been taken.
    QByteArray Data() const { return m_data; }

private:
    QByteArray m_data;
};

// Takes the bytes by value, so each damaged row patches its own copy and the well-formed link it
// starts from stays intact for the following rows.
QByteArray PatchedU32(QByteArray bytes, qsizetype offset, quint32 value) {
    qToLittleEndian(value, bytes.data() + offset);
    return bytes;
}

struct NetworkPart {
    // Passing no device name leaves deviceName empty, which makes BuildNetworkLink clear the
    // device flag and write no device name.
    explicit NetworkPart(QByteArray net, QByteArray device = {})
        : netName(std::move(net)), deviceName(std::move(device)) {}
    // NetNameOffset above 0x14, with the Unicode names.
    NetworkPart &Unicode(QString net, QString device) {
        // Only sets the flag and the names; BuildNetworkLink turns the flag into the longer header
        // and the two extra strings.
        unicode = true;
        netNameUnicode = std::move(net);
        deviceNameUnicode = std::move(device);
        return *this;
    }

    QByteArray netName;
    QByteArray deviceName; // empty: no ValidDevice
    bool unicode = false;
    QString netNameUnicode;
    QString deviceNameUnicode;
};

struct LinkInfoPart {
    // A local target: sets localBasePath, which gives LinkInfo flag bit 1 together with a VolumeID
    // and a base path.
    static LinkInfoPart Local(QByteArray base, QByteArray suffix) {
        LinkInfoPart part;
        part.localBasePath = std::move(base);
        part.commonPathSuffix = std::move(suffix);
        return part;
    }
    // A network target with no local part; the suffix is written in either case.
    static LinkInfoPart Network(NetworkPart network, QByteArray suffix) {
        LinkInfoPart part;
        part.network = std::move(network);
        part.commonPathSuffix = std::move(suffix);
        return part;
    }
    // LinkInfoHeaderSize 0x24, with the Unicode paths.
    LinkInfoPart &Unicode(QString base, QString suffix) {
        unicodeHeader = true;
        localBasePathUnicode = std::move(base);
        commonPathSuffixUnicode = std::move(suffix);
        return *this;
    }
    // Adds a network part to a local one, so the LinkInfo carries both flag bits and both
    // structures.
    LinkInfoPart &With(NetworkPart part) {
        network = std::move(part);
        return *this;
    }

    bool unicodeHeader = false;
    // Left empty when there is no local part; the VolumeID and the base path offsets then stay 0.
    std::optional<QByteArray> localBasePath;
    QString localBasePathUnicode;
    std::optional<NetworkPart> network;
    QByteArray commonPathSuffix;
    QString commonPathSuffixUnicode;
};

QByteArray BuildNetworkLink(const NetworkPart &part) {
    // A device name is written only when the name is non-empty; its offset field otherwise stays
    // 0.
    const bool device = !part.deviceName.isEmpty();
    Bytes bytes;
    // Five 32-bit fields: the size, patched last; flags, always with bit 2 and with bit 1 when
    // there is a device; net name offset; device name offset; provider type. The header is
    // therefore 0x14 bytes.
    bytes.U32(0).U32((device ? 1 : 0) | 2).U32(0).U32(0).U32(0x00020000);
    if (part.unicode)
        bytes.U32(0).U32(0);
    // Offsets count from the start of this structure, because the builder starts empty; embedding
    // the result later with Raw keeps them valid.
    bytes.MarkAt(8).AnsiZ(part.netName);
    if (device)
        bytes.MarkAt(12).AnsiZ(part.deviceName);
    if (part.unicode) {
        bytes.MarkAt(0x14).UnicodeZ(part.netNameUnicode);
        if (device)
            bytes.MarkAt(0x18).UnicodeZ(part.deviceNameUnicode);
    }
    // The size is patched last, once every string is in place.
    return bytes.MarkAt(0).Data();
}

QByteArray BuildLinkInfo(const LinkInfoPart &part) {
    // Bit 1 marks a local part and bit 2 a network part; a part given both sets 3.
    const quint32 flags = (part.localBasePath ? 1 : 0) | (part.network ? 2 : 0);
    Bytes bytes;
    // Seven fields make the 0x1C-byte header: size, header size, flags, and the VolumeID, base
    // path, network and suffix offsets. Offsets of parts that are absent stay 0.
    bytes.U32(0).U32(part.unicodeHeader ? 0x24 : 0x1C).U32(flags).U32(0).U32(0).U32(0).U32(0);
    if (part.unicodeHeader)
        bytes.U32(0).U32(0);
    if (part.localBasePath) {
        // VolumeID: fixed drive, serial number, empty label.
        bytes.MarkAt(12).U32(0x11).U32(3).U32(0x1234ABCD).U32(0x10).AnsiZ("");
        bytes.MarkAt(16).AnsiZ(*part.localBasePath);
    }
    if (part.network)
        bytes.MarkAt(20).Raw(BuildNetworkLink(*part.network));
    // The suffix is always written, so an empty suffix still takes one zero byte.
    bytes.MarkAt(24).AnsiZ(part.commonPathSuffix);
    if (part.unicodeHeader) {
        // The Unicode base path offset is filled only when there is a local part; otherwise offset
        // 28 stays 0 even though the header is long enough to hold it.
        if (part.localBasePath)
            bytes.MarkAt(28).UnicodeZ(part.localBasePathUnicode);
        bytes.MarkAt(32).UnicodeZ(part.commonPathSuffixUnicode);
    }
    return bytes.MarkAt(0).Data();
}

// An ExtraData block with a 260-byte 8-bit path and a 520-byte UTF-16 path.
QByteArray EnvironmentBlock(QByteArrayView ansi, const QString &unicode,
                            quint32 signature = 0xA0000001) {
    // resize pads a short path with zeros and cuts a longer one at 260 bytes; the Unicode field is
    // cut or padded to 520 bytes the same way.
    QByteArray ansiField = ansi.toByteArray();
    ansiField.resize(260, '\0');
    Bytes unicodeField;
    unicodeField.Unicode(unicode);
    QByteArray unicodeBytes = unicodeField.Data();
    unicodeBytes.resize(520, '\0');
    // The size 0x314 is the 8-byte size and signature, plus 260, plus 520: 8 + 780 = 788.
    // targets_data shows that a block with this signature but another size is not read as paths.
    return Bytes().U32(0x314).U32(signature).Raw(ansiField).Raw(unicodeBytes).Data();
}

// A block the reader has no use for (a tracker block's shape).
QByteArray OtherBlock() {
    // Size 0x60 is the 8-byte header plus 0x58 filler bytes; the reader must step over the block
    // by its size to reach any block after it.
    return Bytes().U32(0x60).U32(0xA0000003).Raw(QByteArray(0x58, 'x')).Data();
}

struct LinkPart {
    // Defaults describe a link with no sections, a terminal block, no hotkey, icon index 0 and
    // show command 1.
    quint32 flags = 0; // IsUnicode, ForceNoLinkInfo ...; the Has* flags follow from the parts
    std::optional<QByteArray> idList;
    std::optional<QByteArray> linkInfo;
    std::optional<QString> name;
    std::optional<QString> relativePath;
    std::optional<QString> workingDir;
    std::optional<QString> arguments;
    std::optional<QString> iconLocation;
    QByteArray extraData;
    // When false, the file ends straight after extraData, with no four zero bytes closing the
    // extra data.
    bool terminalBlock = true;
    qint32 iconIndex = 0;
    quint32 showCommand = 1;
    quint16 hotKey = 0;
};

QByteArray BuildLink(const LinkPart &part) {
    // Starts from the caller's flags and adds the Has* bits below, so a caller sets a section only
    // by filling its part.
    quint32 flags = part.flags;
    // Order matters: the strings are written in this order, name first and icon location last,
    // which is the order the reader consumes them in.
    const std::pair<quint32, const std::optional<QString> *> strings[] = {
        {kHasName, &part.name},
        {kHasRelativePath, &part.relativePath},
        {kHasWorkingDir, &part.workingDir},
        {kHasArguments, &part.arguments},
        {kHasIconLocation, &part.iconLocation}};
    if (part.idList)
        flags |= kHasLinkTargetIdList;
    if (part.linkInfo)
        flags |= kHasLinkInfo;
    for (const auto &[flag, text] : strings) {
        if (*text)
            flags |= flag;
    }

    Bytes bytes;
    // Header size 0x4C, then the 16-byte class identifier; the "class id" row in damaged_data
    // overwrites its last four bytes, at offset 16.
    bytes.U32(0x4C).Raw(QByteArray::fromHex("0114020000000000c000000000000046"));
    bytes.U32(flags).U32(0x20);                // flags, attributes FILE_ATTRIBUTE_ARCHIVE
    // 24 zero bytes stand for the three 8-byte file times.
    bytes.Raw(QByteArray(24, '\0')).U32(1234); // three file times, file size
    bytes.U32(quint32(part.iconIndex)).U32(part.showCommand).U16(part.hotKey);
    // The header adds up to 4 + 16 + 4 + 4 + 24 + 4 + 4 + 4 + 2 + 10 = 76 = 0x4C bytes, so
    // whatever follows starts at 0x4C.
    bytes.Raw(QByteArray(10, '\0')); // reserved
    if (part.idList)
        bytes.U16(quint16(part.idList->size() + 2)).Raw(*part.idList).U16(0);
    if (part.linkInfo)
        bytes.Raw(*part.linkInfo);
    for (const auto &[flag, text] : strings) {
        if (!*text)
            continue;
        // The count is in characters, not bytes: a Unicode string then takes twice that many
        // bytes. toLatin1 gives one byte per character, so the count holds for 8-bit strings as
        // well.
        bytes.U16(quint16((*text)->size()));
        if (flags & kIsUnicode)
            bytes.Unicode(**text);
        else
            bytes.Raw((*text)->toLatin1());
    }
    // Extra blocks go in as given, followed by the four zero bytes of the terminal block unless
    // terminalBlock is false.
    bytes.Raw(part.extraData);
    if (part.terminalBlock)
        bytes.U32(0);
    return bytes.Data();
}

// One shell item, as the reader steps over it.
QByteArray ShellItem() {
    // Twenty bytes whose first two hold the item's own size, 20; the reader only needs that size
    // to step over the item.
    return Bytes().U16(20).Raw(QByteArray::fromHex("1f50e04fd020ea3a6910a2d808002b30309d")).Data();
}

// A shortcut using every structure the reader looks at.
LinkPart RichLink() {
    // Every string is set and written in UTF-16, and the LinkInfo has both a local and a network
    // part with Unicode names. The 8-bit suffix holds a question mark where the Unicode one has
    // the accented letter, so a read that yields "Château" shows that the Unicode suffix was used.
    LinkPart part;
    part.flags = kIsUnicode;
    part.idList = ShellItem();
    part.linkInfo = BuildLinkInfo(
        LinkInfoPart::Local("C:\\Caves\\", "Ch?teau\\cellar.xml")
            .Unicode(QStringLiteral("C:\\Caves\\"), QStringLiteral("Château\\cellar.xml"))
            .With(NetworkPart("\\\\CAVE\\Caves", "Y:")
                      .Unicode(QStringLiteral("\\\\CAVE\\Caves"), QStringLiteral("Y:"))));
    part.name = QStringLiteral("Ma cave");
    part.relativePath = QStringLiteral("..\\Caves\\Château\\cellar.xml");
    part.workingDir = QStringLiteral("C:\\Caves\\Château");
    part.arguments = QStringLiteral("/readonly");
    part.iconLocation = QStringLiteral("C:\\Program Files\\Cuvarium\\cuvarium.exe");
    // The other block comes first, so the environment block is reached only by stepping over a
    // block of another kind.
    part.extraData = OtherBlock() + EnvironmentBlock("%HOMEDRIVE%\\cellar.xml",
                                                     QStringLiteral("%HOMEDRIVE%\\cellar.xml"));
    return part;
}

bool WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString FixturePath(const QString &name) {
    // QFINDTESTDATA searches the usual test data locations; when nothing is found the returned
    // path is empty and the later Read reports a failure.
    return QFINDTESTDATA(QStringLiteral("fixtures/lnk/") + name);
}

} // namespace

class TestShellLink : public QObject {
    Q_OBJECT

private slots:
    void sharedFixtures_data();
    void sharedFixtures();
    void ownFixtures_data();
    void ownFixtures();
    void targets_data();
    void targets();
    void properties_data();
    void properties();
    void damaged_data();
    void damaged();
    void everyTruncationAndRandomDamage();
    void linkNotFound();
    void largeFile();
    void fileNameExtension_data();
    void fileNameExtension();
    void localTargetPath();

private:
    // One temporary folder for the whole test object, removed when the object is destroyed;
    // linkNotFound, largeFile and localTargetPath write their files into it.
    QTemporaryDir m_dir;
};

void TestShellLink::sharedFixtures_data() {
    // An empty expected value means the reader must return an empty string for that property while
    // still reading the file successfully.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("deviceName");
    QTest::addColumn<QString>("workingDir");
    QTest::addColumn<QString>("arguments");

    QTest::newRow("local file, empty suffix") << "lnkparse3_microsoft_example.lnk"
                                              << "C:\\test\\a.txt"
                                              << ""
                                              << "C:\\test"
                                              << "";
    QTest::newRow("local base ending in backslash, network part too")
        << "lnkparse3_sample16.lnk"
        << "C:\\Users\\Asus-PC\\AppData\\Roaming\\Microsoft\\Windows\\Recent"
        << ""
        << ""
        << "";
    // 8-bit suffix with non-ASCII letters; the Unicode working folder shows the same letters.
    QTest::newRow("network, code-page suffix")
        << "lnkparse3_network_info.lnk"
        << QStringLiteral("\\\\10.0.0.150\\LMmetal\\A - LM METAL LIFT\\01.OBCHOD - BROŽURY - "
                          "Prodejní a technické informace o produktech\\ETN\\ETN-Katalog-ENG\\"
                          "Katalog ETN 10_2017\\Lift-programme\\ETN-lift programme 2017.pdf")
        << "Z:"
        << QStringLiteral("Z:\\A - LM METAL LIFT\\01.OBCHOD - BROŽURY - Prodejní a technické "
                          "informace o produktech\\ETN\\ETN-Katalog-ENG\\Katalog ETN 10_2017\\"
                          "Lift-programme")
        << "";
    QTest::newRow("local file") << "pylnk_local_file.lnk"
                                << "C:\\Windows\\explorer.exe"
                                << ""
                                << "C:\\Windows"
                                << "";
    QTest::newRow("folder with a space") << "pylnk_local_folder.lnk"
                                         << "C:\\Users\\stray\\Desktop\\New folder"
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("empty item list") << "pylnk_desktop.lnk"
                                     << "C:\\Users\\heznik\\Desktop"
                                     << ""
                                     << ""
                                     << "";
    // The share form, which works whether or not Z: is mapped; the letter stays available.
    QTest::newRow("mapped network drive")
        << "pylnk_mounted_folder1_file1.lnk"
        << "\\\\192.168.138.2\\storage\\Downloads\\folder1\\file1.txt"
        << "Z:"
        << "Z:\\Downloads\\folder1"
        << "";
    // The target keeps the letter case stored in the LinkInfo, while the working folder keeps its
    // own, lower-case, spelling.
    QTest::newRow("network, no item list, environment block in other case")
        << "pylnk_net_folder1_file1.lnk"
        << "\\\\192.168.138.2\\STORAGE\\Downloads\\folder1\\file1.txt"
        << ""
        << "\\\\192.168.138.2\\storage\\Downloads\\folder1"
        << "";
    // With no LinkInfo the target comes from the environment block, and variables in it are left
    // unexpanded.
    QTest::newRow("environment block only, unexpanded") << "pylnk_send_to_fax.lnk"
                                                        << "%windir%\\system32\\WFS.exe"
                                                        << ""
                                                        << ""
                                                        << "/SendTo";
    // A shortcut with no file target reads successfully and leaves the target empty.
    QTest::newRow("store app: no file target") << "pylnk_uwp_calc.lnk"
                                               << ""
                                               << ""
                                               << ""
                                               << "";
}

void TestShellLink::sharedFixtures() {
    QFETCH(QString, file);
    QFETCH(QString, target);
    QFETCH(QString, deviceName);
    QFETCH(QString, workingDir);
    QFETCH(QString, arguments);

    // The samples are kept outside the source tree; the slot is skipped when the variable is unset
    // or the folder it names has no lnk subfolder.
    const QString root = qEnvironmentVariable("CUVARIUM_SHARED_FIXTURES");
    const QDir folder(root + QStringLiteral("/lnk"));
    if (root.isEmpty() || !folder.exists())
        QSKIP("The shared shortcut samples are not available here.");

    TQelShellLink link;
    // SetFileName keeps a name that already ends in .lnk, so the sample is opened under its own
    // name.
    link.SetFileName(folder.filePath(file));
    const ShellLinkReadResult result = link.Read();
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(link.Target(), target);
    QCOMPARE(link.DeviceName(), deviceName);
    QCOMPARE(link.WorkingDir(), workingDir);
    QCOMPARE(link.Arguments(), arguments);
}

void TestShellLink::ownFixtures_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("workingDir");

    // Both files are read from fixtures/lnk next to the test; the first needs Unicode LinkInfo and
    // strings, the second 8-bit ones holding non-ASCII letters.
    QTest::newRow("Unicode LinkInfo and strings")
        << "local-unicode.lnk" << QStringLiteral("D:\\Caves\\Château Ωμέγα\\cellar.xml")
        << QStringLiteral("Cave à vin") << QStringLiteral("D:\\Caves\\Château Ωμέγα");
    QTest::newRow("code-page network link and strings")
        << "network-ansi.lnk" << QStringLiteral("\\\\cave\\vins\\Rosé\\achats €.csv")
        << QStringLiteral("Achats") << QStringLiteral("\\\\cave\\vins\\Rosé");
}

void TestShellLink::ownFixtures() {
    QFETCH(QString, file);
    QFETCH(QString, target);
    QFETCH(QString, description);
    QFETCH(QString, workingDir);

    TQelShellLink link;
    link.SetFileName(FixturePath(file));
    const ShellLinkReadResult result = link.Read();
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(link.Target(), target);
    QCOMPARE(link.Description(), description);
    QCOMPARE(link.WorkingDir(), workingDir);
}

void TestShellLink::targets_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("target");

    // Both helpers wrap a single LinkInfo in an otherwise empty link without IsUnicode, so the
    // target can only come from that LinkInfo.
    const auto local = [](QByteArray base, QByteArray suffix) {
        LinkPart part;
        part.linkInfo = BuildLinkInfo(LinkInfoPart::Local(base, suffix));
        return BuildLink(part);
    };
    const auto network = [](NetworkPart net, QByteArray suffix) {
        LinkPart part;
        part.linkInfo = BuildLinkInfo(LinkInfoPart::Network(net, suffix));
        return BuildLink(part);
    };

    // Bytes 0x80 and 0xE9 are expected to read as € and é, so the 8-bit path goes through a code
    // page conversion rather than a plain Latin-1 one.
    QTest::newRow("code-page base path")
        << local("C:\\Caves\\\x80 \xe9t\xe9.xml", "") << QStringLiteral("C:\\Caves\\€ été.xml");
    // This row and the next three check the joining rule: exactly one backslash between base and
    // suffix, whether the base ends with one, lacks one, or the suffix starts with one too.
    QTest::newRow("base and suffix")
        << local("C:\\Users\\", "me\\cellar.xml") << "C:\\Users\\me\\cellar.xml";
    QTest::newRow("base without backslash")
        << local("C:\\Users", "me\\cellar.xml") << "C:\\Users\\me\\cellar.xml";
    QTest::newRow("both with backslash")
        << local("C:\\Users\\", "\\me\\cellar.xml") << "C:\\Users\\me\\cellar.xml";
    QTest::newRow("letter case kept")
        << local("c:\\CAVES\\", "Cellar.XML") << "c:\\CAVES\\Cellar.XML";
    {
        // The 8-bit base holds question marks where the Unicode one holds Greek letters, so the
        // expected target proves which of the two was used.
        LinkPart part;
        part.linkInfo = BuildLinkInfo(LinkInfoPart::Local("C:\\Caves\\?????.xml", "")
                                          .Unicode(QStringLiteral("C:\\Caves\\Ωμέγα.xml"), ""));
        QTest::newRow("Unicode base path preferred")
            << BuildLink(part) << QStringLiteral("C:\\Caves\\Ωμέγα.xml");
        // The same part is reused and only its LinkInfo replaced, this time with the accented
        // letter in the suffix.
        part.linkInfo = BuildLinkInfo(LinkInfoPart::Local("C:\\", "Caves\\?.csv")
                                          .Unicode("C:\\", QStringLiteral("Caves\\é.csv")));
        QTest::newRow("Unicode suffix preferred")
            << BuildLink(part) << QStringLiteral("C:\\Caves\\é.csv");
    }
    QTest::newRow("network share and suffix")
        << network(NetworkPart("\\\\server\\share", "Z:"), "wine\\cellar.csv")
        << "\\\\server\\share\\wine\\cellar.csv";
    QTest::newRow("network share ending in backslash")
        << network(NetworkPart("\\\\server\\share\\"), "cellar.csv")
        << "\\\\server\\share\\cellar.csv";
    // An empty suffix gives the share name alone, with no trailing backslash added.
    QTest::newRow("network share alone")
        << network(NetworkPart("\\\\server\\share"), "") << "\\\\server\\share";
    QTest::newRow("network Unicode names preferred")
        << network(NetworkPart("\\\\ANSI\\x", "Z:")
                       .Unicode(QStringLiteral("\\\\σέρβερ\\caves"), QStringLiteral("Z:")),
                   "cellar.xml")
        << QStringLiteral("\\\\σέρβερ\\caves\\cellar.xml");
    {
        // Each row in this block adds one change to the part built by the rows before it: a
        // network part, then two items, then an environment block, then ForceNoLinkInfo.
        LinkPart part;
        part.linkInfo = BuildLinkInfo(LinkInfoPart::Local("C:\\Local\\", "cellar.xml")
                                          .With(NetworkPart("\\\\server\\share")));
        QTest::newRow("local preferred over network") << BuildLink(part) << "C:\\Local\\cellar.xml";
        part.idList = ShellItem() + ShellItem();
        QTest::newRow("item list stepped over") << BuildLink(part) << "C:\\Local\\cellar.xml";
        part.extraData = EnvironmentBlock("%TEMP%\\x.xml", QStringLiteral("%TEMP%\\x.xml"));
        QTest::newRow("LinkInfo preferred over environment block")
            << BuildLink(part) << "C:\\Local\\cellar.xml";
        // BuildLink still writes the LinkInfo and its flag; only the forcing flag makes the
        // environment path the target.
        part.flags = kForceNoLinkInfo;
        QTest::newRow("LinkInfo ignored when forced") << BuildLink(part) << "%TEMP%\\x.xml";
    }
    {
        LinkPart part;
        // The 8-bit and Unicode paths differ, so the expected value shows that the Unicode path
        // wins.
        part.extraData =
            OtherBlock() + EnvironmentBlock("%ANSI%\\a.xml", QStringLiteral("%U%\\é.xml"));
        QTest::newRow("environment block, Unicode")
            << BuildLink(part) << QStringLiteral("%U%\\é.xml");
        // An empty Unicode field, all zeros, makes the reader fall back to the 8-bit path, decoded
        // through the code page.
        part.extraData = EnvironmentBlock("%ANSI%\\\xe9.xml", "");
        QTest::newRow("environment block, code page")
            << BuildLink(part) << QStringLiteral("%ANSI%\\é.xml");
        // The shape is known by its size: a block of another size is not read as paths.
        part.extraData = Bytes().U32(0x20).U32(0xA0000001).Raw(QByteArray(0x18, 'x')).Data();
        // 0x20 is 8 header bytes plus 0x18 bytes, not 0x314; the read must still succeed, leaving
        // the target empty.
        QTest::newRow("environment block of wrong size skipped") << BuildLink(part) << "";
        part.extraData = EnvironmentBlock("C:\\a.xml", QStringLiteral("C:\\a.xml"));
        // The file ends right after the environment block; the missing terminator is accepted.
        part.terminalBlock = false;
        QTest::newRow("no terminal block") << BuildLink(part) << "C:\\a.xml";
        part.terminalBlock = true;
        // Anything after the terminal block is never looked at.
        QTest::newRow("bytes after the terminal block ignored")
            << BuildLink(part) + QByteArray(100, '\xff') << "C:\\a.xml";
    }
    {
        LinkPart part;
        part.flags = kIsUnicode;
        part.idList = ShellItem();
        part.workingDir = QStringLiteral("C:\\Windows");
        // The item list is stepped over without being interpreted, so it yields no target even
        // with a working folder set.
        QTest::newRow("item list only: no target") << BuildLink(part) << "";
    }
}

void TestShellLink::targets() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, target);

    TQelShellLink link;
    // Reads from memory; no file name is involved.
    const ShellLinkReadResult result = link.ReadBytes(bytes);
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(link.Target(), target);
}

void TestShellLink::properties_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("strings"); // description, relative, working dir, args, icon
    QTest::addColumn<int>("iconIndex");
    QTest::addColumn<int>("windowState");
    QTest::addColumn<int>("hotKey");

    // The rows build on one another: the second clears IsUnicode and renames, the third changes
    // the name, icon and extra data.
    LinkPart part = RichLink();
    part.iconIndex = -3;
    part.showCommand = 3;
    part.hotKey = 0x0646; // Ctrl+Alt+F
    QTest::newRow("Unicode strings")
        << BuildLink(part)
        << QStringList{"Ma cave", QStringLiteral("..\\Caves\\Château\\cellar.xml"),
                       QStringLiteral("C:\\Caves\\Château"), "/readonly",
                       "C:\\Program Files\\Cuvarium\\cuvarium.exe"}
        << -3 << 3 << 0x0646;

    // Clearing kIsUnicode writes the strings as 8-bit bytes, while the LinkInfo keeps its Unicode
    // paths, so the target does not change.
    part.flags = 0;
    part.name = QStringLiteral("Cave à vin");
    part.showCommand = 7;
    QTest::newRow("code-page strings")
        << BuildLink(part)
        << QStringList{QStringLiteral("Cave à vin"),
                       QStringLiteral("..\\Caves\\Château\\cellar.xml"),
                       QStringLiteral("C:\\Caves\\Château"), "/readonly",
                       "C:\\Program Files\\Cuvarium\\cuvarium.exe"}
        << -3 << 7 << 0x0646;

    // Show commands other than maximized and minimized are shown normally.
    part.showCommand = 2;
    // A three-character name with a NUL in the middle; the reader cuts it at the NUL, leaving "A".
    part.name = QString::fromLatin1("A\0B", 3);
    // Without an icon location string, the icon path comes from the block with signature
    // 0xA0000007, whose 8-bit field is empty.
    part.iconLocation.reset();
    part.extraData = EnvironmentBlock("", QStringLiteral("%SystemRoot%\\icons.dll"), 0xA0000007);
    QTest::newRow("icon from its environment block, cut at NUL")
        << BuildLink(part)
        << QStringList{"A", QStringLiteral("..\\Caves\\Château\\cellar.xml"),
                       QStringLiteral("C:\\Caves\\Château"), "/readonly", "%SystemRoot%\\icons.dll"}
        << -3 << 1 << 0x0646;
}

void TestShellLink::properties() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, strings);
    QFETCH(int, iconIndex);
    QFETCH(int, windowState);
    QFETCH(int, hotKey);

    TQelShellLink link;
    const ShellLinkReadResult result = link.ReadBytes(bytes);
    QVERIFY2(result.ok, qPrintable(result.message));
    // Target and device name come from RichLink's LinkInfo, which every row keeps.
    QCOMPARE(link.Target(), QStringLiteral("C:\\Caves\\Château\\cellar.xml"));
    QCOMPARE((QStringList{link.Description(), link.RelativePath(), link.WorkingDir(),
                          link.Arguments(), link.IconLocation()}),
             strings);
    QCOMPARE(link.IconIndex(), iconIndex);
    QCOMPARE(link.WindowState(), windowState);
    QCOMPARE(int(link.HotKey()), hotKey);
    QCOMPARE(link.DeviceName(), QStringLiteral("Y:"));
}

void TestShellLink::damaged_data() {
    QTest::addColumn<QByteArray>("bytes");

    LinkPart localPart;
    // Kept on its own so that its size can be used to shorten the LinkInfo by one byte.
    const QByteArray localInfo = BuildLinkInfo(LinkInfoPart::Local("C:\\a\\", "cellar.xml"));
    localPart.linkInfo = localInfo;
    const QByteArray local = BuildLink(localPart);
    // LinkInfo starts right after the header when there is no item list.
    constexpr qsizetype kLinkInfo = 0x4C;

    LinkPart unicodePart;
    unicodePart.linkInfo = BuildLinkInfo(LinkInfoPart::Local("C:\\", "x").Unicode("C:\\", "x"));
    const QByteArray unicode = BuildLink(unicodePart);

    LinkPart networkPart;
    networkPart.linkInfo =
        BuildLinkInfo(LinkInfoPart::Network(NetworkPart("\\\\s\\share", "Z:"), "x"));
    const QByteArray network = BuildLink(networkPart);
    // With no local part the network structure starts right after the 0x1C-byte LinkInfo header,
    // so its fields lie at cnrl, cnrl + 8 and cnrl + 12.
    const qsizetype cnrl = kLinkInfo + 0x1C;

    LinkPart stringPart;
    stringPart.flags = kIsUnicode;
    stringPart.name = QStringLiteral("name");
    // With no item list or LinkInfo, the name's two-byte count starts at 0x4C.
    const QByteArray withName = BuildLink(stringPart);

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not a shortcut") << QByteArray("Producer;Cuvee;Vintage\r\nA;B;2015\r\n");
    QTest::newRow("shorter than the header") << local.first(0x4B);
    // One byte more than the fixed header size 0x4C is enough for the file to be refused.
    QTest::newRow("header size") << PatchedU32(local, 0, 0x4D);
    QTest::newRow("class id") << PatchedU32(local, 16, 0x47000000);
    {
        LinkPart part;
        part.idList = ShellItem();
        QByteArray bytes = BuildLink(part);
        // With no LinkInfo, the item list's two-byte size is the first field after the header.
        qToLittleEndian(quint16(0xFFFF), bytes.data() + 0x4C);
        QTest::newRow("item list past the end") << bytes;
    }
    QTest::newRow("LinkInfo size past the end") << PatchedU32(local, kLinkInfo, 0x10000);
    QTest::newRow("LinkInfo size huge") << PatchedU32(local, kLinkInfo, 0xFFFFFFFF);
    // 0x10 is smaller than the LinkInfo's own 0x1C-byte header.
    QTest::newRow("LinkInfo size below its header") << PatchedU32(local, kLinkInfo, 0x10);
    QTest::newRow("LinkInfo header size too small") << PatchedU32(local, kLinkInfo + 4, 0x18);
    QTest::newRow("LinkInfo header larger than LinkInfo")
        << PatchedU32(local, kLinkInfo + 4, 0x1000);
    QTest::newRow("base path offset past the end") << PatchedU32(local, kLinkInfo + 16, 0x1000);
    // Offset 4 points back into the LinkInfo header instead of past it.
    QTest::newRow("base path offset into the header") << PatchedU32(local, kLinkInfo + 16, 4);
    QTest::newRow("suffix offset huge") << PatchedU32(local, kLinkInfo + 24, 0xFFFFFFFF);
    // The suffix is the last string: a LinkInfo one byte shorter loses its terminator.
    QTest::newRow("suffix without terminator")
        << PatchedU32(local, kLinkInfo, quint32(localInfo.size() - 1));
    // In the 0x24-byte header the Unicode base path offset lies at +28 and the Unicode suffix
    // offset at +32.
    QTest::newRow("Unicode base path offset past the end")
        << PatchedU32(unicode, kLinkInfo + 28, 0x7FFFFFFF);
    QTest::newRow("Unicode suffix offset past the end")
        << PatchedU32(unicode, kLinkInfo + 32, 0x1000);
    QTest::newRow("network link offset past the end")
        << PatchedU32(network, kLinkInfo + 20, 0x1000);
    QTest::newRow("network link size past LinkInfo") << PatchedU32(network, cnrl, 0x1000);
    // 0x10 is below the network structure's 0x14-byte header.
    QTest::newRow("network link size too small") << PatchedU32(network, cnrl, 0x10);
    QTest::newRow("net name offset into the header") << PatchedU32(network, cnrl + 8, 0x10);
    QTest::newRow("device name offset past the link") << PatchedU32(network, cnrl + 12, 0x1000);
    // A net name offset above 0x14 announces Unicode offsets that this link has no room for.
    QTest::newRow("Unicode offsets announced without room")
        << PatchedU32(PatchedU32(network, cnrl, 0x18), cnrl + 8, 0x16);
    {
        QByteArray bytes = withName;
        // A count of 0xFFFF asks for far more characters than the file holds.
        qToLittleEndian(quint16(0xFFFF), bytes.data() + 0x4C);
        QTest::newRow("string count past the end") << bytes;
    }
    // The count says four UTF-16 characters, 8 bytes, but only 5 of them remain.
    QTest::newRow("string cut short") << withName.first(0x4C + 2 + 5);
    // Only one of the count's two bytes is present.
    QTest::newRow("string count cut short") << withName.first(0x4C + 1);
    // chopped(4) removes the terminal block; the new block claims 0x314 bytes but brings only its
    // 8-byte header.
    QTest::newRow("extra block past the end")
        << local.chopped(4) + Bytes().U32(0x314).U32(0xA0000001).Data();
    // A size of 6 is smaller than the block's own size and signature fields.
    QTest::newRow("extra block without signature")
        << local.chopped(4) + Bytes().U32(6).U16(0).Data();
    // Two bytes of a four-byte block size, then end of file.
    QTest::newRow("extra block size cut short") << local.chopped(4) + QByteArray("\x10\0", 2);
}

void TestShellLink::damaged() {
    QFETCH(QByteArray, bytes);

    TQelShellLink link;
    const ShellLinkReadResult result = link.ReadBytes(bytes);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, kReadError);
    // A failed read leaves no target behind.
    QCOMPARE(link.Target(), QString());
}

// Every prefix of a shortcut and many randomly damaged copies: the reader must return, and a
// shortcut cut before its extra data is never taken for a whole one. Run it under the address
// and undefined behaviour sanitizers to catch reads outside the bytes.
void TestShellLink::everyTruncationAndRandomDamage() {
    // Building the same link without extra data or terminal block gives the offset at which the
    // extra data starts in the whole link.
    LinkPart part = RichLink();
    const QByteArray whole = BuildLink(part);
    part.extraData.clear();
    part.terminalBlock = false;
    const qsizetype extraDataStart = BuildLink(part).size();

    const std::optional<ShellLinkData> parsed = ParseShellLink(whole);
    QVERIFY(parsed);
    QCOMPARE(parsed->target, QStringLiteral("C:\\Caves\\Château\\cellar.xml"));

    // Prefixes that end inside the extra data may go either way; only shorter ones must be
    // refused.
    for (qsizetype length = 0; length < whole.size(); ++length) {
        const std::optional<ShellLinkData> prefix = ParseShellLink(whole.first(length));
        if (length < extraDataStart && prefix)
            QFAIL(qPrintable(QStringLiteral("prefix of %1 bytes accepted").arg(length)));
    }
    // The link that ends exactly where its extra data would begin is whole, as a file without a
    // terminal block.
    QVERIFY(ParseShellLink(whole.first(extraDataStart)));

    // Extreme values in every position reach every size and offset field.
    for (qsizetype offset = 0; offset + 4 <= whole.size(); ++offset) {
        // The last value, the bytes remaining from this position, makes an offset or size point
        // exactly at the end of the file.
        for (const quint32 value : {0u, 1u, 0x7FFFu, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu,
                                    quint32(whole.size() - offset)}) {
            const std::optional<ShellLinkData> patched =
                ParseShellLink(PatchedU32(whole, offset, value));
            // Only a bound is checked here: a read that succeeds after patching must not produce a
            // target longer than the input.
            if (patched && patched->target.size() > whole.size())
                QFAIL("a target longer than the file");
        }
    }

    // A fixed seed makes every run damage the bytes in the same way, so a failure can be
    // reproduced.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 20000; ++round) {
        QByteArray damaged = whole;
        // One to four bytes are overwritten, and every odd round also cuts the copy to a random
        // length from 0 up to its full size.
        const int flips = 1 + random.bounded(4);
        for (int i = 0; i < flips; ++i)
            damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
        if (round % 2)
            damaged.truncate(random.bounded(int(damaged.size()) + 1));
        const std::optional<ShellLinkData> result = ParseShellLink(damaged);
        if (result && result->target.size() > damaged.size())
            QFAIL("a target longer than the file");
    }
}

void TestShellLink::linkNotFound() {
    const QString valid = m_dir.filePath(QStringLiteral("valid.lnk"));
    QVERIFY(WriteFile(valid, BuildLink(RichLink())));
    // A folder named like a shortcut must be reported as not found, just like a missing file.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.lnk")));
    QStringList paths = {m_dir.filePath(QStringLiteral("missing.lnk")),
                         m_dir.filePath(QStringLiteral("folder.lnk"))};
#ifdef Q_OS_UNIX
    // Opening a pipe would wait for a writer.
    const QString pipe = m_dir.filePath(QStringLiteral("pipe.lnk"));
    // The Unix-only case is a named pipe, which must be refused without being opened.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    paths << pipe;
#endif

    for (const QString &path : paths) {
        TQelShellLink link;
        link.SetFileName(valid);
        // Each round first loads a valid shortcut, so the checks below show that a failed read
        // clears what was loaded before.
        QVERIFY(link.Read().ok);
        QVERIFY(!link.Target().isEmpty());
        link.SetFileName(path);
        const ShellLinkReadResult result = link.Read();
        QVERIFY2(!result.ok, qPrintable(path));
        QCOMPARE(result.message, kLinkNotFound);
        // Nothing of the previous shortcut is left to be followed.
        QCOMPARE(link.Target(), QString());
        QCOMPARE(link.Description(), QString());
    }
    TQelShellLink unnamed;
    // With no file name ever set, Read reports a missing link.
    QCOMPARE(unnamed.Read().message, kLinkNotFound);
}

// No more than the first mebibyte is read: what lies after the terminal block does not matter,
// and a shortcut that would need more is refused.
void TestShellLink::largeFile() {
    // The same object and path are read twice, with different file contents each time.
    const QString path = m_dir.filePath(QStringLiteral("large.lnk"));
    TQelShellLink link;
    link.SetFileName(path);

    // 3 << 20 is three mebibytes of filler after the terminal block; they lie beyond the part that
    // is read, so the read succeeds.
    QVERIFY(WriteFile(path, BuildLink(RichLink()) + QByteArray(3 << 20, '\x5A')));
    QVERIFY(link.Read().ok);
    QCOMPARE(link.Target(), QStringLiteral("C:\\Caves\\Château\\cellar.xml"));

    LinkPart part = RichLink();
    part.extraData =
        Bytes().U32(2 << 20).U32(0xA0000003).Raw(QByteArray((2 << 20) - 8, 'x')).Data();
    QVERIFY(WriteFile(path, BuildLink(part)));
    QCOMPARE(link.Read().message, kReadError);
}

void TestShellLink::fileNameExtension_data() {
    // SetFileName keeps .lnk in any letter case, replaces only the last extension, and appends
    // .lnk when there is none; a dot in a folder name is not taken as an extension, with either
    // kind of separator.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("shortcut") << "C:\\Users\\me\\cellar.lnk"
                              << "C:\\Users\\me\\cellar.lnk";
    QTest::newRow("upper-case extension kept") << "/home/me/Cellar.LNK"
                                               << "/home/me/Cellar.LNK";
    QTest::newRow("other extension replaced") << "/home/me/cellar.xml"
                                              << "/home/me/cellar.lnk";
    QTest::newRow("last extension replaced") << "cellar.tar.gz"
                                             << "cellar.tar.lnk";
    QTest::newRow("no extension") << "/home/me/cellar"
                                  << "/home/me/cellar.lnk";
    QTest::newRow("dot in a folder name") << "/home/me.d/cellar"
                                          << "/home/me.d/cellar.lnk";
    QTest::newRow("dot in a Windows folder name") << "C:\\me.d\\cellar"
                                                  << "C:\\me.d\\cellar.lnk";
}

void TestShellLink::fileNameExtension() {
    QFETCH(QString, given);
    QFETCH(QString, fileName);

    TQelShellLink link;
    link.SetFileName(given);
    QCOMPARE(link.FileName(), fileName);
    // Setting the resulting name again must leave it unchanged.
    link.SetFileName(fileName);
    QCOMPARE(link.FileName(), fileName);
}

void TestShellLink::localTargetPath() {
    const QString file = m_dir.filePath(QStringLiteral("cellar.xml"));
    QVERIFY(WriteFile(file, "<cellar/>"));

    // The same file written the Windows way: root-relative on a Unix-like system, with its
    // drive letter on Windows.
    QString windowsStyle = QDir::cleanPath(file);
    // On Windows this gives the drive-letter form; elsewhere a root-relative path with
    // backslashes, which LocalTargetPath must still map back to the file.
    windowsStyle.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString mapped = TQelShellLink::LocalTargetPath(windowsStyle);
    QVERIFY2(!mapped.isEmpty(), qPrintable(windowsStyle));
    // Canonical paths are compared because the mapped path may differ in separators from the
    // original.
    QCOMPARE(QFileInfo(mapped).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    // A path already in local form comes back unchanged.
    QCOMPARE(TQelShellLink::LocalTargetPath(QDir::cleanPath(file)), QDir::cleanPath(file));

    // Nothing is guessed: a missing file, a share, an unexpanded variable, a relative name.
    const QString missing = windowsStyle + QStringLiteral(".missing");
    for (const QString &target :
         {QString(), missing, QStringLiteral("\\\\server\\share\\a.xml"),
          QStringLiteral("%windir%\\system32\\WFS.exe"), QStringLiteral("cellar.xml")}) {
        // Each of these must map to an empty path instead of a guessed file.
        QVERIFY2(TQelShellLink::LocalTargetPath(target).isEmpty(), qPrintable(target));
    }
}

// Runs the test without a GUI application; the moc include that follows is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestShellLink)
#include "test_shell_link.moc"
