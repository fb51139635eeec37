#include "platform/FileNameCase.h"
#include "settings/RecentFileList.h"

#include <QTest>

class TestRecentFiles : public QObject {
    Q_OBJECT
private slots:
    void addAndPromote();
    void maximumZeroKeepsEmpty();
    void caseAsTheFileSystemCompares();
    void truncate();
};

void TestRecentFiles::addAndPromote() {
    QStringList entries;
    QVERIFY(!AddRecentFileMenuItem(entries, QString(), 5));
    for (const char *path : {"/e.xml", "/d.xml", "/c.xml", "/b.xml", "/a.xml"})
        QVERIFY(AddRecentFileMenuItem(entries, path, 5));
    QCOMPARE(entries, QStringList({"/a.xml", "/b.xml", "/c.xml", "/d.xml", "/e.xml"}));
    AddRecentFileMenuItem(entries, "/f.xml", 5); // a sixth pushes out the oldest
    QCOMPARE(entries, QStringList({"/f.xml", "/a.xml", "/b.xml", "/c.xml", "/d.xml"}));
    // Where the file system folds case, other case names the same entry: promoted, caption kept.
    AddRecentFileMenuItem(entries, "/B.XML", 5, Qt::CaseInsensitive);
    QCOMPARE(entries, QStringList({"/b.xml", "/f.xml", "/a.xml", "/c.xml", "/d.xml"}));
    AddRecentFileMenuItem(entries, "/&c.xml", 5); // accelerator markers do not count
    QCOMPARE(entries.first(), QStringLiteral("/c.xml"));
    QCOMPARE(entries.size(), 5);
    // Over the maximum (after lowering it) an addition removes only one entry.
    AddRecentFileMenuItem(entries, "/g.xml", 2);
    QCOMPARE(entries.size(), 5);
}

void TestRecentFiles::maximumZeroKeepsEmpty() {
    QStringList entries;
    QVERIFY(AddRecentFileMenuItem(entries, "/a.xml", 0));
    QVERIFY(entries.isEmpty());
}

void TestRecentFiles::caseAsTheFileSystemCompares() {
    // Cellar.xml and cellar.xml are two files here: two entries, and the one asked for is found.
    QStringList entries;
    AddRecentFileMenuItem(entries, "/cellars/cellar.xml", 5);
    AddRecentFileMenuItem(entries, "/cellars/Cellar.xml", 5);
    const bool folds = FileNameCaseSensitivity() == Qt::CaseInsensitive;
    if (folds) {
        QCOMPARE(entries, QStringList({"/cellars/cellar.xml"}));
    } else {
        QCOMPARE(entries, QStringList({"/cellars/Cellar.xml", "/cellars/cellar.xml"}));
        QCOMPARE(FindRecentFile(entries, "/cellars/cellar.xml"), 1);
        QCOMPARE(FindRecentFile(entries, "/cellars/CELLAR.xml"), -1);
    }
}

void TestRecentFiles::truncate() {
    QStringList entries = {"1", "2", "3", "4", "5"};
    TruncateRecentFiles(entries, 2);
    QCOMPARE(entries, QStringList({"1", "2"}));
    AddRecentFileMenuItem(entries, "6", 2);
    QCOMPARE(entries, QStringList({"6", "1"}));
}

QTEST_GUILESS_MAIN(TestRecentFiles)
#include "test_recent_files.moc"
