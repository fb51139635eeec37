// Saving under faults: each call of the durable write fails in turn, through the same seam the
// program uses, and what stays on disk is checked byte for byte.

#include "cellar/Cellar.h"
#include "document/CellarDocument.h"
#include "interchange/TextFile.h"
#include "platform/DurableFileSystem.h"
#include "settings/FileRegistryBackend.h"
#include "settings/TQelRegistryEnhanced.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

enum class Fault { None, Write, DiskFull, Sync, Rename, FolderSync, NoNewFile, FolderFull };

// The system's calls with one of them failing as a disk or a file system would.
class FaultyFileSystem : public DurableFileSystem {
public:
    Fault fault = Fault::None;
    qint64 room = 0; // bytes that fit before the disk is full

    // A folder where the user may write the files but not make new ones (a shared folder), or a
    // full one.
    Handle CreateNew(const QString &path, const QString &permissionsFrom, QString *reason,
                     bool *denied) override {
        if (fault == Fault::NoNewFile || fault == Fault::FolderFull) {
            *denied = fault == Fault::NoNewFile;
            Fails(fault == Fault::NoNewFile ? EACCES : ENOSPC, reason);
            return kNoHandle;
        }
        return DurableFileSystem::CreateNew(path, permissionsFrom, reason, denied);
    }
    bool Write(Handle handle, const char *data, qint64 size, QString *reason) override {
        if (fault == Fault::Write)
            return Fails(EIO, reason);
        if (fault == Fault::DiskFull) {
            const qint64 fits = std::min(size, room);
            room -= fits;
            if (fits > 0 && !DurableFileSystem::Write(handle, data, fits, reason))
                return false;
            if (fits < size)
                return Fails(ENOSPC, reason);
            return true;
        }
        return DurableFileSystem::Write(handle, data, size, reason);
    }
    bool Sync(Handle handle, QString *reason) override {
        return fault == Fault::Sync ? Fails(EIO, reason) : DurableFileSystem::Sync(handle, reason);
    }
    bool Rename(const QString &from, const QString &to, QString *reason) override {
        return fault == Fault::Rename ? Fails(EXDEV, reason)
                                      : DurableFileSystem::Rename(from, to, reason);
    }
    bool SyncFolder(const QString &folder, QString *reason) override {
        return fault == Fault::FolderSync ? Fails(EIO, reason)
                                          : DurableFileSystem::SyncFolder(folder, reason);
    }

private:
    static bool Fails(int error, QString *reason) {
        *reason = qt_error_string(error);
        return false;
    }
};

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestDurableWrite : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DurableFileSystem::Install(nullptr); }

    void failedSaveKeepsTargetAndBackup_data();
    void failedSaveKeepsTargetAndBackup();
    void textFilesAndSettingsReportTheReason();
    void writableFileInAFolderWithoutNewFiles();
};

void TestDurableWrite::failedSaveKeepsTargetAndBackup_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("write") << Fault::Write << qt_error_string(EIO);
    QTest::newRow("disk full part way") << Fault::DiskFull << qt_error_string(ENOSPC);
    QTest::newRow("fdatasync") << Fault::Sync << qt_error_string(EIO);
    QTest::newRow("rename") << Fault::Rename << qt_error_string(EXDEV);
    // Only a folder that refuses new files lets a file be written over in place, never a full one.
    QTest::newRow("full folder") << Fault::FolderFull << qt_error_string(ENOSPC);
}

void TestDurableWrite::failedSaveKeepsTargetAndBackup() {
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cellar.xml"));
    const QString backup = dir.filePath(QStringLiteral("cellar.~xml"));
    const QByteArray target = "<Cuvarium><Wines><Wine Producer=\"now\" Notes=\"" +
                              QByteArray(4000, 'n') + "\"/></Wines></Cuvarium>";
    const QByteArray previous = "<Cuvarium><Wines><Wine Producer=\"before\"/></Wines></Cuvarium>";
    WriteAll(path, target);
    WriteAll(backup, previous);

    Cellar cellar;
    for (int i = 0; i < 2000; ++i)
        cellar.Wines().AppendRow({QStringLiteral("Producer %1").arg(i)});
    FaultyFileSystem faulty;
    faulty.fault = fault;
    faulty.room = target.size() / 2; // the disk fills up half way through the backup copy
    DurableFileSystem::Install(&faulty);
    const DocumentResult result = SaveXMLFile(path, cellar);
    DurableFileSystem::Install(nullptr);

    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("Cannot save the file \"%1\": %2.")
                                 .arg(QDir::toNativeSeparators(path), reason));
    QCOMPARE(ReadAll(path), target);
    QCOMPARE(ReadAll(backup), previous);
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("cellar.xml"), QStringLiteral("cellar.~xml")}));
}

// A writable document in a folder where no temporary file can be made is written over in place,
// rather than not at all.
void TestDurableWrite::writableFileInAFolderWithoutNewFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("cellar.xml"));
    WriteAll(path, "<Cuvarium><Wines><Wine Producer=\"before\"/></Wines></Cuvarium>");
    Cellar cellar;
    cellar.Wines().AppendRow({QStringLiteral("after")});
    FaultyFileSystem faulty;
    faulty.fault = Fault::NoNewFile;
    DurableFileSystem::Install(&faulty);
    const DocumentResult result = SaveXMLFile(path, cellar);
    DurableFileSystem::Install(nullptr);
    QVERIFY2(result.ok, qPrintable(result.message));
    Cellar reread;
    QVERIFY(OpenXMLFile(path, reread).ok);
    QCOMPARE(reread.Wines().RowCells(0).first(), QStringLiteral("after"));
    // The backup could not be made there either; nothing else was left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("cellar.xml")}));
}

void TestDurableWrite::textFilesAndSettingsReportTheReason() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FaultyFileSystem faulty;

    // An export on a full disk says so, and the previous export and its backup stay.
    const QString list = dir.filePath(QStringLiteral("list.def"));
    QVERIFY(WriteTextFile(list, {QStringLiteral("first")}).ok);
    QVERIFY(WriteTextFile(list, {QStringLiteral("second")}).ok);
    faulty.fault = Fault::DiskFull;
    faulty.room = 3;
    DurableFileSystem::Install(&faulty);
    const TextFileResult written = WriteTextFile(list, {QStringLiteral("third")});
    QVERIFY(!written.ok);
    QVERIFY2(written.message.contains(QDir::toNativeSeparators(list)), qPrintable(written.message));
    QVERIFY2(written.message.contains(qt_error_string(ENOSPC)), qPrintable(written.message));
    DurableFileSystem::Install(nullptr);
    QCOMPARE(ReadAll(list), QByteArray("second\r\n"));
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("list.~def"))), QByteArray("first\r\n"));

    // A settings write whose flush fails is no success: the file stays, the change is kept
    // for the next write.
    const QString settings = dir.filePath(QStringLiteral("Cuvarium.conf"));
    auto backend = std::make_shared<FileRegistryBackend>(settings);
    TQelRegistryEnhanced store(backend);
    store.SetKey(QStringLiteral("Software\\Korvane\\Cuvarium"));
    store.SetValue(QStringLiteral("TopCountry"), QStringLiteral("Chile"));
    const QByteArray before = ReadAll(settings);
    faulty.fault = Fault::Sync;
    DurableFileSystem::Install(&faulty);
    store.SetValue(QStringLiteral("TopCountry"), QStringLiteral("Peru"));
    QVERIFY(backend->HasUnsavedChanges());
    QVERIFY(!backend->Flush());
    QVERIFY2(backend->ErrorString().contains(qt_error_string(EIO)),
             qPrintable(backend->ErrorString()));
    QCOMPARE(ReadAll(settings), before);
    DurableFileSystem::Install(nullptr);
    QVERIFY(backend->Flush());
    QVERIFY(ReadAll(settings).contains("Peru"));

    // A folder that cannot be flushed after the rename: the save says so; the new content is in
    // place and the previous one is in the backup.
    const QString path = dir.filePath(QStringLiteral("cellar.xml"));
    Cellar cellar;
    QVERIFY(SaveXMLFile(path, cellar).ok);
    const QByteArray first = ReadAll(path);
    cellar.Wines().AppendRow({QStringLiteral("new")});
    faulty.fault = Fault::FolderSync;
    DurableFileSystem::Install(&faulty);
    const DocumentResult saved = SaveXMLFile(path, cellar);
    DurableFileSystem::Install(nullptr);
    QVERIFY(!saved.ok);
    QVERIFY2(saved.message.contains(qt_error_string(EIO)), qPrintable(saved.message));
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("cellar.~xml"))), first);
    QVERIFY(ReadAll(path).contains("Producer=\"new\""));
}

QTEST_GUILESS_MAIN(TestDurableWrite)
#include "test_durable_write.moc"
