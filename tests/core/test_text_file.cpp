/*
 * Checks the text-file routines against bytes built in four encodings. It covers DecodeTextFile
 * and EncodeTextFile on byte arrays, ReadTextFile and ReadTextFileText on devices and paths,
 * WriteTextFile with its backup copy, and the CSV list writer. Reading must accept CR LF, LF and
 * CR in any mix, with or without a final ending. It must also work when bytes arrive one at a time
 * from TrickleDevice or span pieces of about a megabyte. Writing ends every line with CR LF and
 * uses Windows-1252 when the text fits, UTF-8 with a mark otherwise. Failures report the file's
 * native path, and a failed write leaves the old file and its backup in place.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "document/BackupCopy.h"
#include "interchange/CsvListWriter.h"
#include "interchange/TextFile.h"

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Lists the byte forms the tests feed the reader. Q_DECLARE_METATYPE below lets a value of it
// travel in a test data column.
enum class FileEncoding { Cp1252, Utf8Bom, Utf16LEBom, Utf16BEBom };

QByteArray Encode(const QString &text, FileEncoding encoding) {
    switch (encoding) {
    case FileEncoding::Cp1252: {
        QByteArray bytes;
        // Each character becomes the low byte of its UTF-16 unit. For the Latin-1 letters used
        // here, that is also its Windows-1252 byte; for example, 'ô' U+00F4 gives 0xF4. Only the
        // euro sign needs a mapping of its own.
        for (const QChar ch : text) {
            // Enough of the page for the texts below.
            bytes += ch == QChar(0x20AC) ? '\x80' : char(ch.unicode());
        }
        return bytes;
    }
    case FileEncoding::Utf8Bom:
        // The byte-order mark is prepended by hand before the encoded text.
        return "\xEF\xBB\xBF" + text.toUtf8();
    case FileEncoding::Utf16LEBom:
        return "\xFF\xFE" + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case FileEncoding::Utf16BEBom:
        return "\xFE\xFF" + QStringEncoder(QStringConverter::Utf16BE).encode(text);
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// A file that cannot be opened yields "<missing>". That text equals no expected content, so the
// comparison fails instead of matching an empty file.
QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // QVERIFY and QCOMPARE return from this helper only, so the calling test goes on after a
    // failed write.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hands out its bytes one at a time, as a slow pipe would, so that every byte ends a piece.
class TrickleDevice : public QIODevice {
public:
    // Opens itself for reading at once, so the reader can take the device as it is.
    explicit TrickleDevice(const QByteArray &bytes) : m_bytes(bytes) { open(QIODevice::ReadOnly); }
    // Being sequential, the device offers no size or seeking, so the reader must keep reading
    // until readData returns 0.
    bool isSequential() const override { return true; }
    // Counts readData calls, so a test can check that the reader really pulled each byte through
    // this device.
    qint64 reads = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        ++reads;
        // Returns 0 at the end of the bytes; otherwise it returns exactly one byte, however much
        // maxSize allows.
        if (m_at >= m_bytes.size() || maxSize <= 0)
            return 0;
        *data = m_bytes[m_at++];
        return 1;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

// The Windows-1252 lines leave out the Japanese line, which that code page cannot hold. Both sets
// keep an empty middle line.
const QStringList kCp1252Lines{"Château Margaux", "", "Côte-Rôtie 12 €"};
const QStringList kUnicodeLines{"Château Margaux", "", "山梨ワイナリー", "Côte-Rôtie 12 €"};

} // namespace

Q_DECLARE_METATYPE(FileEncoding)

class TestTextFile : public QObject {
    Q_OBJECT

private slots:
    void ReadEncodingsAndLineEndings_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        const struct {
            const char *name;
            FileEncoding encoding;
            QStringList lines;
        } encodings[] = {
            {"cp1252", FileEncoding::Cp1252, kCp1252Lines},
            {"utf-8 bom", FileEncoding::Utf8Bom, kUnicodeLines},
            {"utf-16le bom", FileEncoding::Utf16LEBom, kUnicodeLines},
            {"utf-16be bom", FileEncoding::Utf16BEBom, kUnicodeLines},
        };
        const struct {
            const char *name;
            const char *ending;
        } endings[] = {{"crlf", "\r\n"}, {"lf", "\n"}, {"cr", "\r"}};

        // Every encoding meets every ending, once without and once with an ending after the last
        // line. Both rows expect the same lines, so a final ending never adds an empty line.
        for (const auto &encoding : encodings) {
            for (const auto &ending : endings) {
                const QString text = encoding.lines.join(ending.ending);
                QTest::addRow("%s %s", encoding.name, ending.name)
                    << Encode(text, encoding.encoding) << encoding.lines;
                QTest::addRow("%s %s final ending", encoding.name, ending.name)
                    << Encode(text + ending.ending, encoding.encoding) << encoding.lines;
            }
        }
        QTest::newRow("empty") << QByteArray() << QStringList{};
        // A mark with nothing after it reads as no lines.
        QTest::newRow("bom only") << QByteArray("\xEF\xBB\xBF") << QStringList{};
        // A lone ending, by contrast, is one empty line.
        QTest::newRow("one ending") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("no ending") << QByteArray("a") << QStringList{"a"};
        QTest::newRow("empty last line") << QByteArray("a\n\n") << QStringList{"a", ""};
        // Each CR, LF or CR LF ends one line, so "a\r\rb\n\r\nc" gives a, an empty line, b,
        // another empty line and c.
        QTest::newRow("mixed endings")
            << QByteArray("a\r\rb\n\r\nc") << QStringList{"a", "", "b", "", "c"};
        QTest::newRow("crlf lf") << QByteArray("a\r\n\nb") << QStringList{"a", "", "b"};
        // Only a CR followed by an LF pairs up. LF then CR is two endings, with an empty line
        // between them.
        QTest::newRow("lf cr is two endings") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        // A single byte with no mark is read as Windows-1252.
        QTest::newRow("short bom-less") << QByteArray("\xFF") << QStringList{"ÿ"};
        // The length is passed because the literal holds NUL bytes, at which a plain char pointer
        // would stop. After the UTF-16 LE mark and "a", the lone last byte comes out as U+FFFD.
        QTest::newRow("odd utf-16 tail") << QByteArray("\xFF\xFE"
                                                       "a\0b",
                                                       5)
                                         << QStringList{QString("a") + QChar(0xFFFD)};
        // Found by fuzzing: a lone surrogate would be lost on the next write; it reads as U+FFFD
        // at once, so that the file writes back as it reads.
        QTest::newRow("utf-16 lone surrogates")
            << QByteArray("\xFF\xFE"
                          "a\0\x21\xDF\r\0\n\0\xDE\xDE\x3C\xD8\x77\xDF",
                          16)
            << QStringList{QString("a") + QChar(0xFFFD),
                           QString(QChar(0xFFFD)) + QStringLiteral("\U0001F377")};
    }

    // Each data row is read four ways: decoded from bytes, read as lines from a trickling device,
    // read as whole text, and decoded again after being encoded.
    void ReadEncodingsAndLineEndings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(DecodeTextFile(bytes), lines);

        TrickleDevice trickle(bytes);
        const TextFileContent content = ReadTextFile(trickle, "trickle.csv");
        QVERIFY(content.ok);
        QCOMPARE(content.lines, lines);
        // At least one readData call per byte shows that the reader kept reading while the device
        // handed out single bytes.
        QVERIFY(trickle.reads >= bytes.size());

        // The whole text keeps the line breaks as they stand; cut as above it gives the lines.
        TrickleDevice whole(bytes);
        const TextFileText text = ReadTextFileText(whole, "whole.csv");
        QVERIFY(text.ok);
        QString cut = text.text;
        // CR LF is replaced before lone CR, or each CR LF would become two line feeds. One
        // trailing LF is dropped because a final ending adds no line.
        cut.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        if (cut.endsWith(u'\n'))
            cut.chop(1);
        // An empty text means no lines, since splitting it would give one empty line.
        QCOMPARE(text.text.isEmpty() ? QStringList() : cut.split(u'\n'), lines);
        // What was read writes back to the same lines.
        QCOMPARE(DecodeTextFile(EncodeTextFile(lines)), lines);
    }

    // The reader decodes in pieces of about a megabyte: lines that cross a piece, a CR LF split
    // between two pieces and a multi-byte character beyond the first piece must come out whole.
    void ReadAcrossPieces_data() {
        QTest::addColumn<FileEncoding>("encoding");
        QTest::newRow("cp1252") << FileEncoding::Cp1252;
        QTest::newRow("utf-8") << FileEncoding::Utf8Bom;
        QTest::newRow("utf-16le") << FileEncoding::Utf16LEBom;
        QTest::newRow("utf-16be") << FileEncoding::Utf16BEBom;
    }

    // kPiece is 1,048,576, and each run puts the CR LF after `at` characters. Values near kPiece/2
    // place it near that byte for two-byte UTF-16 units, and values near kPiece do so for one-byte
    // Windows-1252 text. The mark's length shifts the exact byte position.
    void ReadAcrossPieces() {
        QFETCH(FileEncoding, encoding);
        const bool unicode = encoding != FileEncoding::Cp1252;
        const QString wide = unicode ? QStringLiteral("山€") : QStringLiteral("é€");
        constexpr qsizetype kPiece = 1 << 20;
        for (const qsizetype at : {kPiece / 2 - 3, kPiece / 2 - 2, kPiece / 2 - 1, kPiece / 2,
                                   kPiece - 4, kPiece - 3, kPiece - 2, kPiece - 1, kPiece}) {
            const QString first(at, u'x');
            // The long line holds 2 × (kPiece/2 + 7) = kPiece + 14 characters, longer than a piece
            // in every encoding. Its multi-byte characters therefore fall across later piece ends;
            // "山" and "€" take three bytes each in UTF-8.
            const QString longLine = wide.repeated(kPiece / 2 + 7);
            const QStringList lines{first, longLine, "y", ""};
            // "\ry\n" ends the long line with a CR and "y" with an LF, and the closing CR LF ends
            // an empty fourth line.
            const QString text = first + "\r\n" + longLine + "\ry\n\r\n";
            QCOMPARE(DecodeTextFile(Encode(text, encoding)), lines);
        }
    }

    void ReadFromPath() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("list.def");
        WriteBytes(path, "Alsace\r\nBordeaux\r\n");
        const TextFileContent content = ReadTextFile(path);
        QVERIFY(content.ok);
        QCOMPARE(content.lines, QStringList({"Alsace", "Bordeaux"}));
    }

    void ReadFailureNamesFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.def";
        QTest::newRow("folder") << "folder.def";
    }

    void ReadFailureNamesFile() {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // folder.def is made on every run, so the "folder" row names a directory and the "missing"
        // row names a path that does not exist. Both must fail with no lines and a message holding
        // the path in native separators.
        QVERIFY(QDir(dir.path()).mkdir("folder.def"));
        const QString path = dir.filePath(name);
        const TextFileContent content = ReadTextFile(path);
        QVERIFY(!content.ok);
        QVERIFY(content.lines.isEmpty());
        QVERIFY2(content.message.contains(QDir::toNativeSeparators(path)),
                 qPrintable(content.message));
    }

    void EncodeBytes_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");

        // Every line, the last one included, ends in CR LF, and accented letters and the euro take
        // one byte each.
        QTest::newRow("cp1252") << kCp1252Lines
                                << QByteArray(
                                       "Ch\xE2teau Margaux\r\n\r\nC\xF4te-R\xF4tie 12 \x80\r\n");
        // No lines give no bytes at all, while one empty line still gets its ending.
        QTest::newRow("no lines") << QStringList{} << QByteArray();
        QTest::newRow("one empty line") << QStringList{""} << QByteArray("\r\n");
        // Text outside the code page: the whole file in UTF-8 with a mark, not question marks.
        QTest::newRow("japanese") << kUnicodeLines
                                  << "\xEF\xBB\xBF" + kUnicodeLines.join("\r\n").toUtf8() + "\r\n";
    }

    void EncodeBytes() {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        // Each row is checked both ways, so the expected bytes also read back to the same lines.
        QCOMPARE(EncodeTextFile(lines), bytes);
        QCOMPARE(DecodeTextFile(bytes), lines);

        // The buffer is handed over unopened and still ends up holding the expected bytes.
        QBuffer buffer;
        const TextFileResult result = WriteTextFile(buffer, lines, "buffer.csv");
        QVERIFY(result.ok);
        QCOMPARE(buffer.data(), bytes);
    }

    void WriteToDeviceFailure() {
        QByteArray data;
        QBuffer buffer(&data);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // The test fails unless Qt's warning about writing to a read-only device is emitted, so
        // the write must really be attempted. The file name given must then appear in the failure
        // message.
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        const TextFileResult result = WriteTextFile(buffer, {"a"}, "stats.csv");
        QVERIFY(!result.ok);
        QVERIFY(result.message.contains("stats.csv"));
    }

    void WriteKeepsBackup() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("export.csv");

        // The first write finds no earlier file, so no backup appears.
        QVERIFY(WriteTextFile(path, {"first"}).ok);
        QCOMPARE(ReadBytes(path), QByteArray("first\r\n"));
        QVERIFY(!QFile::exists(BackupPathFor(path)));

        // The second write keeps the first contents in "export.~csv", beside the new file.
        QVERIFY(WriteTextFile(path, {"second", "line"}).ok);
        QCOMPARE(ReadBytes(path), QByteArray("second\r\nline\r\n"));
        QCOMPARE(ReadBytes(dir.filePath("export.~csv")), QByteArray("first\r\n"));
    }

    void WriteIntoMissingFolderFails() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("gone/export.csv");
        const TextFileResult result = WriteTextFile(path, {"a"});
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QDir::toNativeSeparators(path)),
                 qPrintable(result.message));
        // A failed write must not leave the target file behind.
        QVERIFY(!QFile::exists(path));
    }

    // A write that fails half way (here: the file size limit of the process, which even root
    // cannot pass) leaves the previous file whole.
    void FailedWriteLeavesOldFile() {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("export.csv");
        WriteBytes(path, "old\r\n");

        // 5000 lines of 32 characters plus CR LF make 170,000 bytes, well past the 16 KiB limit
        // set below.
        const QStringList lines(5000, QStringLiteral("a line that makes the file large"));
        rlimit previous{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &previous) == 0);
        // With SIGXFSZ ignored, passing the limit makes the write call fail instead of ending the
        // process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = 16 * 1024;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
        const TextFileResult result = WriteTextFile(path, lines);
        // Limit and handler are restored before any check. A failed QVERIFY returns at once and
        // would otherwise leave them in force for the rest of the run.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QDir::toNativeSeparators(path)),
                 qPrintable(result.message));
        QCOMPARE(ReadBytes(path), QByteArray("old\r\n"));
        // The backup made before writing holds the old bytes too.
        QCOMPARE(ReadBytes(BackupPathFor(path)), QByteArray("old\r\n"));
        // Only the target and its backup remain, with no partial file left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
#else
        QSKIP("needs a per-process file size limit");
#endif
    }

    void CsvListWriter_data() {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<bool>("withCaptionLine");
        QTest::addColumn<QByteArray>("bytes");

        // Rows are sorted by their first field without regard to case, so "A" comes before "b".
        // The caption line stays first, and every field is quoted.
        const QList<QStringList> rows{{"b", "2"}, {"A", "10"}};
        QTest::newRow("sorted after captions")
            << rows << true
            << QByteArray("\"Producer\",\"Wines\"\r\n\"A\",\"10\"\r\n\"b\",\"2\"\r\n");
        QTest::newRow("without captions")
            << rows << false << QByteArray("\"A\",\"10\"\r\n\"b\",\"2\"\r\n");
        QTest::newRow("no rows") << QList<QStringList>{} << true
                                 << QByteArray("\"Producer\",\"Wines\"\r\n");
        // Quotes inside a field are doubled, and an empty field is written as a pair of quotes.
        QTest::newRow("inner quotes doubled")
            << QList<QStringList>{{"Magnum 1.5\" \"rare\"", ""}} << false
            << QByteArray("\"Magnum 1.5\"\" \"\"rare\"\"\",\"\"\r\n");
        // Lines that differ only in case keep their input order: "b, a, A" comes out as "a, A, b",
        // and "A, a" stays as it is.
        QTest::newRow("equal lines keep their order")
            << QList<QStringList>{{"b", "1"}, {"a", "1"}, {"A", "1"}} << false
            << QByteArray("\"a\",\"1\"\r\n\"A\",\"1\"\r\n\"b\",\"1\"\r\n");
        QTest::newRow("equal lines keep their order, reversed")
            << QList<QStringList>{{"A", "1"}, {"a", "1"}} << false
            << QByteArray("\"A\",\"1\"\r\n\"a\",\"1\"\r\n");
    }

    void CsvListWriter() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(bool, withCaptionLine);
        QFETCH(QByteArray, bytes);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("producers.csv");
        // The same bytes are expected under US English and under the default locale, so the order
        // must not change between the two.
        for (const QLocale &locale :
             {QLocale(QLocale::English, QLocale::UnitedStates), QLocale()}) {
            const TextFileResult result =
                SaveListViewToCSVFile({"Producer", "Wines"}, rows, path, withCaptionLine, locale);
            QVERIFY(result.ok);
            QCOMPARE(ReadBytes(path), bytes);
        }
        // Saving twice to the same path leaves a backup of the first save.
        QVERIFY(QFile::exists(dir.filePath("producers.~csv")));
    }

    void CsvListWriterFailure() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("gone/producers.csv");
        // Saving into a missing folder must fail, and the message must name the path.
        const TextFileResult result = SaveListViewToCSVFile({"Producer"}, {{"a"}}, path, true);
        QVERIFY(!result.ok);
        QVERIFY(result.message.contains(QDir::toNativeSeparators(path)));
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_text_file.moc"
