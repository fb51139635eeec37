/*
 * Checks how LoadProgramFolders finds the program's folders, starting from the folder that holds
 * the executable. Each layout is built as empty files in a temporary tree. The function returns
 * the folder holding the release notes and the two reference-list folders, and it records the
 * executable folder in the store under ApplicationPath. Expected paths are relative to the
 * temporary root and are joined to it before comparison.
 */
#include "settings/MemoryRegistryBackend.h"
#include "settings/ProgramFolders.h"
#include "settings/TQelRegistryEnhanced.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The program finds its reference lists and release notes from its own folder, in the two
// layouts it runs from: installed under a prefix, and in the build tree.
class TestProgramFolders : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test folders, so any standard location looked up during
    // the run does not touch the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void layouts_data();
    void layouts();
};

void TestProgramFolders::layouts_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<QString>("notesFolder");
    QTest::addColumn<QString>("listsFolder");
    QTest::addColumn<QString>("commonListsFolder");

    // Here the notes sit under share, not beside the program, so programFolder moves there while
    // ApplicationPath stays usr/bin.
    QTest::newRow("installed under a prefix")
        << QStringList{"usr/bin/cuvarium", "usr/share/Korvane/Cuvarium/Appellations.def",
                       "usr/share/Korvane/Cuvarium/cuvarium.txt",
                       "usr/share/Korvane/Common Files/Countries.def"}
        << "usr/bin"
        << "usr/share/Korvane/Cuvarium"
        << "usr/share/Korvane/Cuvarium/"
        << "usr/share/Korvane/Common Files/";
    // Here the notes sit beside the program, so programFolder is the executable folder, while the
    // lists still come from build/share.
    QTest::newRow("build tree") << QStringList{"build/src/app/cuvarium",
                                               "build/src/app/cuvarium.txt",
                                               "build/share/Korvane/Cuvarium/Appellations.def",
                                               "build/share/Korvane/Common Files/Countries.def"}
                                << "build/src/app"
                                << "build/src/app"
                                << "build/share/Korvane/Cuvarium/"
                                << "build/share/Korvane/Common Files/";
    // A bin/ folder holding the program and its notes, as on Windows: nothing moves.
    QTest::newRow("notes beside the program in bin")
        << QStringList{"opt/bin/cuvarium", "opt/bin/cuvarium.txt",
                       "opt/share/Korvane/Common Files/Countries.def"}
        << "opt/bin"
        << "opt/bin"
        << "opt/share/Korvane/Cuvarium/"
        << "opt/share/Korvane/Common Files/";
}

void TestProgramFolders::layouts() {
    QFETCH(QStringList, files);
    QFETCH(QString, executableFolder);
    QFETCH(QString, notesFolder);
    QFETCH(QString, listsFolder);
    QFETCH(QString, commonListsFolder);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString &file : files) {
        const QString path = root.filePath(file);
        // QFile does not create missing folders, so each parent is made first. Opening for writing
        // then creates an empty file.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile created(path);
        QVERIFY(created.open(QIODevice::WriteOnly));
    }
    auto backend = std::make_shared<MemoryRegistryBackend>();
    TQelRegistryEnhanced store(backend);
    store.SetKey(QStringLiteral("Software\\Korvane\\Cuvarium"));

    const ProgramFolders folders = LoadProgramFolders(store, root.filePath(executableFolder));
    QCOMPARE(folders.programFolder, root.filePath(notesFolder));
    // The list folders are expected with a trailing slash and programFolder without one. In the
    // bin row the lists folder is expected under share even though no file was made there.
    QCOMPARE(folders.defFilesPath, root.filePath(listsFolder));
    QCOMPARE(folders.commonDefFilesPath, root.filePath(commonListsFolder));
    // The store remembers where the program itself is, not where its notes are.
    QCOMPARE(store.GetValue("ApplicationPath").toString(),
             QDir::toNativeSeparators(root.filePath(executableFolder)) + QDir::separator());
}

QTEST_GUILESS_MAIN(TestProgramFolders)
#include "test_program_folders.moc"
