/*
 * Drives the whole main window headless through MainWindowFixture, whose ScriptedPrompter answers
 * and records every question, file dialog and message. Each test queues the answers it needs and
 * compares the recorded texts, after a TakeAsked, with what the user would have seen. Unqueued
 * answers fall back to No, to a cancelled file dialog and to Rejected, so a test states only the
 * answers that differ. The cases follow documents from opening to saving and exit, recent lists,
 * dropped and command-line files, sorting, searching, imports and exports, row colours, the update
 * check and undo.
 */
#include "../core/LocalHttpServer.h"
#include "MainWindowFixture.h"
#include "text/VersionText.h"
#include "update/TQelAppUpdate.h"
#include "views/RecentFilesMenu.h"

#include <QBrush>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Two wines, one producer and no appellations; the Clos B wine is listed second but comes first
// once the wines are sorted on open.
const QByteArray kSmallCellar =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cuvarium>\n    <Wines>\n"
    "        <Wine Producer=\"Clos B\" Appellation=\"Chablis\" Quantity=\"6\"/>\n"
    "        <Wine Producer=\"Clos A\" Appellation=\"Margaux\" Quantity=\"2\"/>\n"
    "    </Wines>\n    <Producers>\n        <Producer Producer=\"Clos A\"/>\n    </Producers>\n"
    "    <Appellations/>\n</Cuvarium>\n";

// A minimal shell shortcut whose LinkInfo names a local path (code-page string).
QByteArray ShortcutTo(const QString &windowsPath) {
    // Appends a value as four bytes, least significant first.
    const auto u32 = [](QByteArray &bytes, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    QByteArray link;
    u32(link, 0x4C);
    link.append(QByteArray::fromHex("0114020000000000c000000000000046"));
    u32(link, 0x02); // HasLinkInfo
    // The header is padded with zeros to 76 bytes before one byte in it is set, so every header
    // field not written above is zero.
    link.append(QByteArray(76 - link.size(), '\0'));
    link[60] = 1; // SW_SHOWNORMAL
    const QByteArray base = windowsPath.toLatin1() + '\0';
    QByteArray volume;
    u32(volume, 0x11);
    u32(volume, 3);
    u32(volume, 0);
    u32(volume, 0x10);
    volume.append('\0');
    QByteArray info;
    // The volume part is four 4-byte fields and a null, 17 bytes, so the base path starts at 0x1C
    // + 17 = 45. For a 9-byte base path with its null the suffix starts at 54, and the first
    // field, 55, is the block's whole length: 28 header bytes, 17, 9 and the null of an empty
    // suffix.
    const quint32 baseOffset = 0x1C + quint32(volume.size());
    const quint32 suffixOffset = baseOffset + quint32(base.size());
    u32(info, suffixOffset + 1);
    u32(info, 0x1C);
    u32(info, 1); // VolumeIDAndLocalBasePath
    u32(info, 0x1C);
    u32(info, baseOffset);
    u32(info, 0);
    u32(info, suffixOffset);
    info.append(volume).append(base).append('\0');
    link.append(info);
    u32(link, 0); // terminal block
    return link;
}

// Clicks the tab of a page.
void ClickPage(MainWindow &window, CellarTableKind kind) {
    // Clicks the middle of the tab whose index is the kind's numeric value, so the tab order must
    // follow the enumeration's order.
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    QTabBar *bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(int(kind)).center());
}

// Clicks a column's header.
void ClickHeader(TQelListView *view, int column) {
    // Clicks 5 pixels inside the section's left edge at half the header's height, which lands on
    // that column even when sections are narrow.
    QHeaderView *header = view->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void firstStart();
    void statusBarAndCommandStates();
    void saveCurrentPrompt();
    void openExtensionRules();
    void failedOpenKeepsDocument();
    void saveRules();
    void failedSaveKeepsModifiedMark();
    void recentDocuments();
    void droppedFiles();
    void startupDocument();
    void headerClickSorts();
    void findMessages();
    void shutdownStoresValues();
    void defExportFollowsThePage();
    void importAndExportDispatch();
    void wineColours();
    void countsFollowTheSortedOrder();
    void checkForUpdatesWithF9();
    void userImportsMarkTheDocument();
    void cancelAtTheSaveQuestion_data();
    void cancelAtTheSaveQuestion();
    void csvImportAndExport();
    void undoAndRedo();
};

// The reference lists must sit under share/ beside the test binary's folder; firstStart's default
// appellations are read from there.
void TestMainWindow::initTestCase() {
    PrepareGuiTestEnvironment();
    QVERIFY2(QFileInfo(QCoreApplication::applicationDirPath() +
                       "/../share/Korvane/Cuvarium/Appellations.def")
                 .isFile(),
             "the build tree holds the reference lists");
}

// A first start fills the appellations from the reference lists, shows their page, stores the
// program version and path, and leaves the document unmodified with nothing asked.
void TestMainWindow::firstStart() {
    MainWindowFixture f(true);
    MainWindow &w = f.Window();
    w.Start({});
    QCOMPARE(w.windowTitle(), QStringLiteral("Cuvarium"));
    QVERIFY(w.Data().Appellations().RowCount() > 1000);
    QCOMPARE(w.GetActiveQelListView(), w.ListView(CellarTableKind::Appellations));
    // The appellation count starts with "2," because the reference list holds a few thousand rows,
    // written with a group separator.
    QVERIFY(w.StatusText().startsWith("0 wine(s) - 0 producer(s) - 2,"));
    QVERIFY(w.StatusText().endsWith(" appellation(s)"));
    QCOMPARE(w.Remembered().topCountry, QStringLiteral("France"));
    QCOMPARE(w.Remembered().topVintage, QString::number(QDate::currentDate().year()));
    QCOMPARE(w.Remembered().topColor, QStringLiteral("Red"));
    QCOMPARE(w.Settings().GetValue("Version").toString(), ExtractVersion(true));
    QVERIFY(w.Settings().GetValue("ApplicationPath").toString().endsWith(QDir::separator()));
    // The default appellations are a new document's content, not a change to save.
    QVERIFY(!w.Modified());
    QVERIFY(f.prompter.asked.isEmpty());
    QVERIFY(w.Options().CheckedCountries().contains("France"));
    QVERIFY(w.Options().CheckedGrapeVarieties().contains("Pinot Noir"));
    // Every command has its shortcut.
    const MainActions &a = w.Actions();
    QCOMPARE(a.newDocument->shortcut(), QKeySequence("Ctrl+N"));
    QCOMPARE(a.open->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(a.save->shortcut(), QKeySequence("Ctrl+S"));
    QCOMPARE(a.find->shortcut(), QKeySequence("Ctrl+F"));
    QCOMPARE(a.releaseNotes->shortcut(), QKeySequence("F1"));
    QCOMPARE(a.checkForUpdates->shortcut(), QKeySequence("F9"));
}

void TestMainWindow::statusBarAndCommandStates() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.show();
    const MainActions &a = w.Actions();
    // With no document the counts are all zero, and the commands that act on rows or on a saved
    // document start disabled.
    QCOMPARE(w.StatusText(), QStringLiteral("0 wine(s) - 0 producer(s) - 0 appellation(s)"));
    for (QAction *action : {a.save, a.exportList, a.find, a.sort, a.statistics})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    const QString path = f.Write("states.xml", kSmallCellar);
    f.Open(path);
    // Once a document is open, the status line is prefixed with its path and the title carries the
    // file name.
    QCOMPARE(w.StatusText(), path + " - 2 wine(s) - 1 producer(s) - 0 appellation(s)");
    QCOMPARE(w.windowTitle(), QStringLiteral("states.xml - Cuvarium"));
    for (QAction *action : {a.find, a.exportList, a.statistics, a.sort, a.saveAs})
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    // The commands on the rows of a page follow its rows as soon as the page is shown.
    ClickPage(w, CellarTableKind::Appellations);
    QCOMPARE(w.ActivePage(), CellarTableKind::Appellations);
    // The Appellations page is empty in this document, so its row commands turn off as soon as its
    // tab is clicked.
    for (QAction *action : {a.find, a.exportList, a.sort, a.saveAs})
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    QVERIFY(a.statistics->isEnabled()); // wines are counted whatever the page
    // The context menu's commands follow the selection.
    ClickPage(w, CellarTableKind::Wines);
    QAction *properties = f.Action("Properties1");
    QAction *add = f.Action("Add1");
    QVERIFY(!properties->isEnabled());
    QCOMPARE(add->text(), QStringLiteral("&Add"));
    // Selecting a row enables Properties and Delete, and relabels Add as Modify.
    QTest::mouseClick(f.View(CellarTableKind::Wines)->viewport(), Qt::LeftButton, {},
                      f.RowPoint(CellarTableKind::Wines, 0));
    QVERIFY(properties->isEnabled());
    QVERIFY(f.Action("Delete1")->isEnabled());
    QCOMPARE(add->text(), QStringLiteral("&Modify"));
    // Save follows the modified mark.
    w.SetModified(true);
    QVERIFY(a.save->isEnabled());
}

void TestMainWindow::saveCurrentPrompt() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    const MainActions &a = w.Actions();
    // With no change made, New goes ahead without asking.
    TRIGGER(a.newDocument); // nothing to save
    QVERIFY(f.prompter.asked.isEmpty());
    // Rows the user imported are a change to save.
    const QString def = f.Write("few.def", "Margaux\tBordeaux|France\r\n");
    f.Drop({def});
    QVERIFY(w.Modified());
    // The queue is empty, so the question is answered No and the dropped rows are thrown away.
    TRIGGER(a.newDocument); // answered No
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("yesnocancel: Do you want to save the current file?"));
    QCOMPARE(w.Data().TotalRowCount(), 0);
    // Yes on a new document goes to Save As; cancelling it saves nothing.
    f.Drop({def});
    // Yes on a document that has no path goes to Save As; no file answer is queued, so the dialog
    // is cancelled.
    f.prompter.yesNoCancelAnswers.enqueue(Prompter::Answer::Yes);
    TRIGGER(a.newDocument);
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("yesnocancel: Do you want to save the current file?\nsave: Save As"));
    QCOMPARE(w.Data().Appellations().RowCount(), 1); // not saved, so not thrown away either
    // No, then a cancelled Open: nothing replaced the tables, so the mark stays.
    w.SetModified(true);
    TRIGGER(a.open);
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("yesnocancel: Do you want to save the current file?\nopen: Open"));
    QVERIFY(w.Modified());
    QCOMPARE(w.Data().Appellations().RowCount(), 1);
}

void TestMainWindow::openExtensionRules() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    const QString upper = f.Write("UPPER.XML", kSmallCellar);
    // The file name ends in ".XML", which Open does not accept, so nothing is read and no path is
    // set.
    f.Open(upper);
    QCOMPARE(w.Data().Wines().RowCount(), 0); // the extension is compared exactly
    QCOMPARE(w.CurrentDocumentPath(), QString());
    const FileDialogRequest &request = f.prompter.fileRequests.last();
    QCOMPARE(request.title, QStringLiteral("Open"));
    QCOMPARE(request.filters, QStringList({"XML files (*.xml)", "All files (*.*)"}));
    QCOMPARE(request.defaultSuffix, QStringLiteral("xml"));

    const QString lower = f.Write("lower.xml", kSmallCellar);
    f.Open(lower);
    QCOMPARE(w.Data().Wines().RowCount(), 2);
    QCOMPARE(w.CurrentDocumentPath(), lower);
    // Sorted on open: the appellation weighs more than the producer.
    QCOMPARE(w.Data().Wines().Cell(0, 0), QStringLiteral("Clos B"));
    // The sort on open is recorded on the table, and the producer's reference count is computed
    // from the wines just read.
    QCOMPARE(w.Data().Wines().LastSortColumn(), 6);
    QCOMPARE(w.Data().Producers().ReferenceCount(0), 1);
    QCOMPARE(w.RecentDocuments().Entries().first(), lower);
    // No file answer is queued, so this Open is cancelled; its dialog still opens in the folder of
    // the document opened last.
    TRIGGER(w.Actions().open); // cancelled; starts in the last document's folder
    QCOMPARE(f.prompter.fileRequests.last().directory, f.dir.path());
    QCOMPARE(w.CurrentDocumentPath(), lower);
}

void TestMainWindow::failedOpenKeepsDocument() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    const QString good = f.Write("good.xml", kSmallCellar);
    f.Open(good);
    f.prompter.TakeAsked();
    w.SetModified(true);
    const QString bad = f.Write(
        "bad.xml",
        "<?xml version=\"1.0\"?>\n<Cuvarium>\n<Wines>\n<Wine Producer=\"x\">\n</Cuvarium>\n");
    // No is queued explicitly, so the file dialog that follows is shown and the bad file is read.
    f.prompter.yesNoCancelAnswers.enqueue(Prompter::Answer::No); // do not save first
    f.Open(bad);
    QCOMPARE(f.prompter.TakeAsked(),
             "yesnocancel: Do you want to save the current file?\nopen: Open\nerror: The file \"" +
                 QDir::toNativeSeparators(bad) +
                 "\" is not a valid XML document: an end tag that does not match its start tag at "
                 "line 5, column 3.");
    // A failed open changes nothing: the rows, the path, the modified mark and the recent list
    // stay as they were.
    QCOMPARE(w.Data().Wines().RowCount(), 2);
    QCOMPARE(w.CurrentDocumentPath(), good);
    QVERIFY(w.Modified());
    QCOMPARE(w.RecentDocuments().Entries().first(), good);
}

void TestMainWindow::saveRules() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    const MainActions &a = w.Actions();
    const QString path = f.Write("save.xml", kSmallCellar);
    f.Open(path);
    f.prompter.TakeAsked();
    w.SetModified(true);
    // Saving over an existing document first keeps the old file as a backup whose extension starts
    // with "~".
    TRIGGER(a.save); // an existing .xml: saved in place, backup kept
    QVERIFY(f.prompter.asked.isEmpty());
    QVERIFY(!w.Modified());
    QVERIFY(QFileInfo(f.Path("save.~xml")).isFile());
    // Save As with another extension saves nothing and says why; so does an upper-case one.
    for (const char *name : {"other.txt", "UPPER.XML"}) {
        f.prompter.fileAnswers.enqueue(f.Path(name));
        TRIGGER(a.saveAs);
        QVERIFY(!QFileInfo(f.Path(name)).exists());
        QCOMPARE(f.prompter.TakeAsked(),
                 "save: Save As\nerror: The file \"" + QDir::toNativeSeparators(f.Path(name)) +
                     "\" has not been saved: the name of a cellar document ends with \".xml\".");
    }
    QCOMPARE(w.CurrentDocumentPath(), path);
    FileDialogRequest request = f.prompter.fileRequests.last();
    QCOMPARE(request.title, QStringLiteral("Save As"));
    QCOMPARE(request.fileName, QStringLiteral("save.xml"));
    // The dialog is offered the current file name, and the ".xml" filter, the second entry, is
    // preselected.
    QCOMPARE(request.selectedFilter, 1); // ".xml" preselects the second entry
    QVERIFY(request.promptOverwrite);
    const QString copy = f.Path("copy.xml");
    f.prompter.fileAnswers.enqueue(copy);
    TRIGGER(a.saveAs);
    QCOMPARE(w.CurrentDocumentPath(), copy);
    QCOMPARE(w.windowTitle(), QStringLiteral("copy.xml - Cuvarium"));
    QCOMPARE(w.RecentDocuments().Entries().first(), copy);
}

void TestMainWindow::failedSaveKeepsModifiedMark() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.Data().Wines().AppendRow({"Lost?"});
    w.SetModified(true);
    const QString blocked = f.Write("afile", "x");
    // The target's folder is a regular file, so the write must fail with a reason from the system.
    const QString target = blocked + "/cellar.xml"; // a folder that is a file
    f.prompter.fileAnswers.enqueue(target);
    TRIGGER(w.Actions().saveAs);
    const QString asked = f.prompter.TakeAsked();
    const QString expected =
        "save: Save As\nerror: Cannot save the file \"" + QDir::toNativeSeparators(target) + "\": ";
    // Only the start of the message is fixed; the system's reason that follows varies, so the test
    // checks only that there is more text.
    QVERIFY2(asked.startsWith(expected) && asked.size() > expected.size() + 1,
             qPrintable(asked)); // the system's reason follows
    QVERIFY(w.Modified());
    QCOMPARE(w.CurrentDocumentPath(), QString());
}

void TestMainWindow::recentDocuments() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    const QString kept = f.Write("kept.xml", kSmallCellar);
    const QString gone = f.Path("gone.xml");
    RecentFilesMenu &documents = w.RecentDocuments();
    documents.SetEntries({kept, gone, f.Path("KEPT.XML")});
    // The second entry no longer exists: it is reported, with "\r" between the two sentences, and
    // dropped from the list, while the others stay.
    documents.actions().at(1)->trigger();
    QCOMPARE(f.prompter.TakeAsked(),
             "error: Cannot open \"" + gone + "\".\rThe file has been deleted or moved.");
    QCOMPARE(documents.Entries(), QStringList({kept, f.Path("KEPT.XML")}));
    documents.actions().at(0)->trigger();
    QCOMPARE(w.Data().Wines().RowCount(), 2);
    // A recent entry ending in ".XML" opens nothing.
    TRIGGER(w.Actions().newDocument);
    const QString upper = f.Write("RECENT.XML", kSmallCellar);
    documents.SetEntries({upper});
    // Recent entries obey the same exact-extension rule as Open, so this upper-case entry reads
    // nothing.
    documents.actions().at(0)->trigger();
    QCOMPARE(w.Data().Wines().RowCount(), 0);
    // Recent imports: the same message with "import".
    const QString missingDef = f.Path("none.def");
    w.RecentImports().SetEntries({missingDef});
    // A missing import is reported in the same way and removed from its own list.
    w.RecentImports().actions().at(0)->trigger();
    QCOMPARE(f.prompter.TakeAsked(),
             "error: Cannot import \"" + missingDef + "\".\rThe file has been deleted or moved.");
    QVERIFY(w.RecentImports().Entries().isEmpty());
}

void TestMainWindow::droppedFiles() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    const QString doc = f.Write("dropped.XML", kSmallCellar);
    const QString def = f.Write("dropped.def", "# list\r\nPomerol\tBordeaux/Libournais|France\r\n");
    const QString other = f.Write("notes.txt", "x");
    // Unlike the Open dialog, a drop accepts the document's extension in any case; the .txt file
    // is ignored and the .def file is imported and listed.
    f.Drop({doc, other, def});
    QCOMPARE(w.CurrentDocumentPath(), doc); // the case of a dropped extension does not matter
    QCOMPARE(w.Data().Wines().RowCount(), 2);
    QCOMPARE(w.Data().Appellations().RowCount(), 1);
    QCOMPARE(w.RecentImports().Entries(), QStringList({def}));
    // A damaged shortcut stops the drop with the reader's message.
    const QString link = f.Write("broken.lnk", "not a shortcut");
    // The damaged shortcut is read first, and the reader's own message is shown.
    f.Drop({link, def});
    QCOMPARE(f.prompter.TakeAsked(), QStringLiteral("error: Read error."));
}

void TestMainWindow::startupDocument() {
    QTemporaryDir dir;
    const QString spaced = dir.filePath("my cellar.xml");
    {
        QFile file(spaced);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kSmallCellar);
    }
    {
        MainWindowFixture f;
        // The path arrives split at its space and must be joined again into the one document path.
        f.Window().Start(spaced.split(' ')); // "…/my" and "cellar.xml" arrive as two arguments
        QCOMPARE(f.Window().CurrentDocumentPath(), spaced);
        // The last opened document comes back at the next start.
        f.Window().close();
        // The second fixture shares the first one's settings backend, so it sees the recent
        // document stored when the window closed.
        MainWindowFixture again(false, f.backend);
        again.Window().Start({});
        QCOMPARE(again.Window().CurrentDocumentPath(), spaced);
    }
    {
        // A shortcut on the command line is followed to its target.
        MainWindowFixture f;
        const QString link = f.Write(
            "cellar shortcut.lnk", ShortcutTo(QDir::toNativeSeparators(spaced).replace('/', '\\')));
        f.Window().Start({link});
        QCOMPARE(f.Window().CurrentDocumentPath(), spaced);
    }
    {
        // With the option off and no document, the default appellations are imported.
        MainWindowFixture f(true);
        // With reopening turned off the recent entry is ignored and the start falls back to the
        // default appellations.
        f.Window().Settings().SetValue("Options\\OpenLastOpenedFileAtStartup", false);
        f.Window().RecentDocuments().SetEntries({spaced});
        f.Window().Start({});
        QCOMPARE(f.Window().CurrentDocumentPath(), QString());
        QVERIFY(f.Data().Appellations().RowCount() > 1000);
    }
}

void TestMainWindow::headerClickSorts() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.show();
    // The keys are compared as numbers, not as text, so ascending gives 9, 10, 100.
    for (const char *key : {"10", "9", "100"})
        w.Data().Appellations().AppendRow({key});
    ClickPage(w, CellarTableKind::Appellations);
    TQelListView *view = w.ListView(CellarTableKind::Appellations);
    ClickHeader(view, 0);
    QCOMPARE(w.Data().Appellations().GetListViewCaptions(), QStringList({"9", "10", "100"}));
    ClickHeader(view, 0);
    QCOMPARE(w.Data().Appellations().GetListViewCaptions(), QStringList({"100", "10", "9"}));
    // A second click on the same column reverses the order; a click on another column starts
    // ascending and moves the header's indicator there.
    QVERIFY(!w.Data().Appellations().LastSortAscending());
    ClickHeader(view, 1);
    QCOMPARE(w.Data().Appellations().LastSortColumn(), 1);
    QVERIFY(w.Data().Appellations().LastSortAscending());
    QCOMPARE(view->header()->sortIndicatorSection(), 1);
}

void TestMainWindow::findMessages() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.show();
    for (const char *name : {"Côte de Nuits", "Pomerol", "Côte de Beaune"})
        w.Data().Appellations().AppendRow({name});
    ClickPage(w, CellarTableKind::Appellations);
    TQelListView *view = w.ListView(CellarTableKind::Appellations);
    TRIGGER(w.Actions().find);
    auto *dialog = w.findChild<QDialog *>(QStringLiteral("FindDialog"));
    QVERIFY(dialog && dialog->isVisible());
    // "cote" must find "Côte", so the search ignores both case and accents.
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("FindTextEdit")), "cote");
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("FindNextButton")),
                      Qt::LeftButton);
    QCOMPARE(view->FirstSelectedRow(), 0);
    QTest::keyClick(view, Qt::Key_F3);
    // F3 goes on from the selected row to the next match, row 2.
    QCOMPARE(view->FirstSelectedRow(), 2);
    QTest::keyClick(view, Qt::Key_F3);
    // Past the last match each further F3 reports again, so both messages are recorded.
    QTest::keyClick(view, Qt::Key_F3); // keeps saying so until a row is clicked
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("Search Results: No more instances of \"cote\" found.\n"
                            "Search Results: No more instances of \"cote\" found."));
    // A click on a row starts the next search there.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      f.RowPoint(CellarTableKind::Appellations, 1));
    // The click moved the starting point to row 1, so F3 finds row 2 again.
    QTest::keyClick(view, Qt::Key_F3);
    QCOMPARE(view->FirstSelectedRow(), 2);
    // A text with no match at all gets its own message, different from the one for running out of
    // matches.
    view->FindText("Chablis");
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("Search Results: Search string \"Chablis\" not found."));
}

void TestMainWindow::shutdownStoresValues() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.RecentDocuments().SetEntries({"/a.xml"});
    w.RecentImports().SetEntries({"/b.def"});
    w.SetModified(true);
    w.show();
    // No answer is queued, so the question gets No and the window closes without saving, storing
    // its values on the way out.
    TRIGGER(w.Actions().exit); // answered No: closes without saving
    QVERIFY(!w.isVisible());
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("yesnocancel: Do you want to save the current file?"));
    TQelRegistryEnhanced &store = w.Settings();
    QCOMPARE(store.GetValue("TopCountry").toString(), QStringLiteral("France"));
    QCOMPARE(store.GetMenu("History Lists\\Open").value(), QStringList({"/a.xml"}));
    // Yes with a save that does not happen (Save As cancelled) keeps the window open.
    w.show();
    w.SetModified(true);
    // Yes leads to Save As, which is cancelled because no file answer is queued; with nothing
    // saved the window stays open.
    f.prompter.yesNoCancelAnswers.enqueue(Prompter::Answer::Yes);
    TRIGGER(w.Actions().exit);
    QVERIFY(w.isVisible());
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("yesnocancel: Do you want to save the current file?\nsave: Save As"));
    QCOMPARE(store.GetMenu("History Lists\\Import").value(), QStringList({"/b.def"}));
    // The stored window placement ends with its state, normal here.
    QVERIFY(store.GetValue("FormInfo\\Main Window").toString().endsWith("wsNormal"));
}

void TestMainWindow::defExportFollowsThePage() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.show();
    // The region holds a non-ASCII letter so the test can check the encoding the export writes.
    w.Data().Appellations().AppendRow({"Margaux", "Bordeaux/Médoc", "France"});
    w.Data().Wines().AppendRow({"Clos A"});
    const QString path = f.Path("export.def");
    ClickPage(w, CellarTableKind::Appellations);
    f.prompter.fileAnswers.enqueue(path);
    TRIGGER(w.Actions().exportList);
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("save: Export\ninformation: Only the active view has been exported."));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // A .def export writes one line per row, a tab after the appellation, "|" before the country
    // and CRLF at the end, in a single-byte encoding where "é" is byte 0xE9.
    QCOMPARE(written.readAll(), QByteArray("Margaux\tBordeaux/M\xe9"
                                           "doc|France\r\n"));
    written.close();
    // Exporting again from the Wines page writes an empty .def file, keeps the previous one as a
    // "~" backup, and leaves the document unmodified.
    ClickPage(w, CellarTableKind::Wines); // another page: an empty file, the old one kept
    f.prompter.fileAnswers.enqueue(path);
    TRIGGER(w.Actions().exportList);
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(QFileInfo(f.Path("export.~def")).size() > 0);
    QVERIFY(!w.Modified());
}

void TestMainWindow::importAndExportDispatch() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.Data().Wines().AppendRow({"Clos A"});
    // Import: the dialog's texts, and the exact extension.
    const QString upper = f.Write("LIST.DEF", "Pomerol\tBordeaux|France\r\n");
    f.prompter.fileAnswers.enqueue(upper);
    TRIGGER(w.Actions().import);
    const FileDialogRequest request = f.prompter.fileRequests.last();
    QCOMPARE(request.title, QStringLiteral("Import"));
    QCOMPARE(request.filters,
             QStringList({"CSV files (*.csv)", "DEF files (*.def)", "All files (*.*)"}));
    QCOMPARE(request.defaultSuffix, QStringLiteral("csv"));
    QCOMPARE(w.Data().Appellations().RowCount(), 0);
    const QString lower = f.Write("list.def", "Pomerol\tBordeaux|France\r\n");
    f.prompter.fileAnswers.enqueue(lower);
    TRIGGER(w.Actions().import);
    // The imported rows are appellations, so their page comes to the front.
    QCOMPARE(w.Data().Appellations().RowCount(), 1);
    QCOMPARE(w.ActivePage(), CellarTableKind::Appellations);
    // The next import starts in the folder of the last one.
    TRIGGER(w.Actions().import);
    QCOMPARE(f.prompter.fileRequests.last().directory, f.dir.path());
    // Export with any other extension writes nothing and says so.
    f.prompter.TakeAsked();
    f.prompter.fileAnswers.enqueue(f.Path("list.txt"));
    // An extension that names no export format writes nothing and is reported.
    TRIGGER(w.Actions().exportList);
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("save: Export\nerror: No data has been exported."));
    QVERIFY(!QFileInfo::exists(f.Path("list.txt")));
}

void TestMainWindow::wineColours() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    const int year = QDate::currentDate().year();
    // Builds a wine row with every column empty except the quantity and the date to drink by.
    const auto wine = [](const QString &quantity, const QString &drinkBy) {
        QStringList cells(WineColumn::Count);
        cells[WineColumn::Quantity] = quantity;
        cells[WineColumn::DrinkBy] = drinkBy;
        return cells;
    };
    CellarTable &wines = w.Data().Wines();
    wines.AppendRow(wine("0", QString::number(year)));
    wines.AppendRow(wine("2", QString::number(year)));
    wines.AppendRow(wine("2", ""));
    wines.AppendRow(wine("2", QString::number(year + 5)));
    QAbstractItemModel *model = w.ListView(CellarTableKind::Wines)->model();
    const auto colour = [model](int row) { return model->index(row, 0).data(Qt::ForegroundRole); };
    const QPalette palette = QApplication::palette();
    // None left uses the disabled text colour, drink-by this year the highlight colour, no
    // drink-by date black, and a later year no foreground at all.
    QCOMPARE(colour(0).value<QBrush>().color(), palette.color(QPalette::Disabled, QPalette::Text));
    QCOMPARE(colour(1).value<QBrush>().color(),
             palette.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(colour(2).value<QBrush>().color(), QColor(Qt::black));
    QVERIFY(!colour(3).isValid());
}

void TestMainWindow::countsFollowTheSortedOrder() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    // Two producers share a name; sorting by region puts the Alsace one first.
    const QString path = f.Write(
        "twins.xml", "<Cuvarium><Wines><Wine Producer=\"Twin\"/></Wines><Producers>"
                     "<Producer Producer=\"Twin\" Region=\"Zone\"/>"
                     "<Producer Producer=\"Twin\" Region=\"Alsace\"/></Producers></Cuvarium>");
    f.Open(path);
    // Sorted first, then counted: the twin that now stands first holds the count.
    QCOMPARE(w.Data().Producers().Cell(0, ProducerColumn::Region), QStringLiteral("Alsace"));
    // The wine's one reference is counted after the sort, so it goes to the row that ends up
    // first.
    QCOMPARE(w.Data().Producers().ReferenceCount(0), 1);
    QCOMPARE(w.Data().Producers().ReferenceCount(1), 0);
}

void TestMainWindow::checkForUpdatesWithF9() {
    // The list comes from the address in the settings store, here a local server over plain
    // HTTP: the news is shown, but nothing from it may be downloaded.
    LocalHttpServer server;
    // The list offers a higher version, but the server and the list's download address both use
    // plain HTTP.
    server.Route(
        "/KorvaneUpdates.txt",
        LocalResponse::Ok(QStringLiteral("[%1]\r\nVersion=9.00.0\r\n"
                                         "DownloadFileURL=http://127.0.0.1:1/Setup.exe\r\n")
                              .arg(TQelAppUpdate::ApplicationName())
                              .toUtf8()));
    MainWindowFixture f;
    MainWindow &w = f.Window();
    // The address must be in the settings before Start.
    w.Settings().SetValue("UpdateFileURL", server.Url("/KorvaneUpdates.txt"));
    w.Start({});
    w.show();
    QString memo;
    bool downloadEnabled = true;
    // Reads the update box's memo and download button, then answers it Accepted.
    f.prompter.modalRunner = [&](QDialog &box) {
        memo = box.findChild<QPlainTextEdit *>(QStringLiteral("ReadmeMemo"))->toPlainText();
        downloadEnabled =
            box.findChild<QPushButton *>(QStringLiteral("DownloadButton"))->isEnabled();
        return int(QDialog::Accepted);
    };
    QVERIFY(w.Actions().checkForUpdates->isEnabled());
    w.activateWindow();
    // The shortcut is a key press, so the window must be active for it to reach the command.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F9);
    QVERIFY2(memo.startsWith("This update list did not come over a secure connection"),
             qPrintable(memo));
    // The memo opens with the warning about the insecure connection, and downloading is disabled.
    QVERIFY(!downloadEnabled);
}

void TestMainWindow::userImportsMarkTheDocument() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.show();
    f.Open(f.Write("open.xml", kSmallCellar));
    f.prompter.TakeAsked();
    QVERIFY(!w.Modified());
    // A dropped list adds a row: Exit offers to save it; Cancel keeps the window.
    const QString def = f.Write("more.def", "Pomerol\tBordeaux|France\r\n");
    f.Drop({def});
    QVERIFY(w.Modified());
    QVERIFY(w.Actions().save->isEnabled());
    // Cancel keeps the window open after the one question.
    f.prompter.yesNoCancelAnswers.enqueue(Prompter::Answer::Cancel);
    TRIGGER(w.Actions().exit);
    QVERIFY(w.isVisible());
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("yesnocancel: Do you want to save the current file?"));
    // Saved, then the same list again from the recent imports: nothing changes, no mark.
    TRIGGER(w.Actions().save);
    QVERIFY(!w.Modified());
    // The most recent import is the same list with the same contents, so importing it again
    // changes no row and sets no mark.
    w.RecentImports().actions().at(0)->trigger();
    QVERIFY(!w.Modified());
    // A changed region is a change.
    f.Write("more.def", "Pomerol\tBordeaux/Libournais|France\r\n");
    w.RecentImports().actions().at(0)->trigger();
    // The same appellation with a different region changes a row, so the mark comes back without
    // any question being asked.
    QVERIFY(w.Modified());
    QVERIFY(f.prompter.asked.isEmpty());
}

// Each row names one of the commands that ask to save a modified document first.
void TestMainWindow::cancelAtTheSaveQuestion_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("exit") << "exit";
    QTest::newRow("new") << "new";
    QTest::newRow("open") << "open";
    QTest::newRow("recent document") << "recent";
    QTest::newRow("dropped document") << "drop";
}

// Escape or closing the box answers Cancel: the window, the tables and the mark stay as they
// were, and nothing else is asked.
void TestMainWindow::cancelAtTheSaveQuestion() {
    QFETCH(QString, command);
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.show();
    const QString first = f.Write("first.xml", kSmallCellar);
    const QString other = f.Write("other.xml", kSmallCellar);
    f.Open(first);
    w.Data().Wines().AppendRow({"Unsaved"});
    w.SetModified(true);
    f.prompter.TakeAsked();
    // The other document is queued as a file answer and as the recent entry, so any command that
    // went on past the question would replace the tables with it.
    f.prompter.yesNoCancelAnswers.enqueue(Prompter::Answer::Cancel);
    f.prompter.fileAnswers.enqueue(other);
    w.RecentDocuments().SetEntries({other});
    if (command == "exit")
        TRIGGER(w.Actions().exit);
    else if (command == "new")
        TRIGGER(w.Actions().newDocument);
    else if (command == "open")
        TRIGGER(w.Actions().open);
    else if (command == "recent")
        w.RecentDocuments().actions().at(0)->trigger();
    else
        f.Drop({other});
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("yesnocancel: Do you want to save the current file?"));
    QVERIFY(w.isVisible());
    QVERIFY(w.Modified());
    QCOMPARE(w.CurrentDocumentPath(), first);
    // Two wines from the file plus the unsaved one: the tables are untouched.
    QCOMPARE(w.Data().Wines().RowCount(), 3);
}

void TestMainWindow::csvImportAndExport() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.show();
    const MainActions &a = w.Actions();
    // Import: ".csv" exactly; the page of what was read comes to the front.
    const QString upper =
        f.Write("LIST.CSV", "Appellation;Region;Country\r\nMargaux;Bordeaux;France\r\n");
    f.prompter.fileAnswers.enqueue(upper);
    TRIGGER(a.import);
    // Only an exact ".csv" extension imports, so the upper-case file is skipped.
    QCOMPARE(w.Data().Appellations().RowCount(), 0);
    // Semicolons separate the fields, the first line is a header, and the last line is malformed
    // and counted as an error.
    const QString list = f.Write(
        "list.csv", "Appellation;Region;Country\r\nMargaux;Bordeaux;France\r\nnot;a line\r\n");
    f.prompter.fileAnswers.enqueue(list);
    TRIGGER(a.import);
    QCOMPARE(w.Data().Appellations().RowCells(0), QStringList({"Margaux", "Bordeaux", "France"}));
    QCOMPARE(w.ActivePage(), CellarTableKind::Appellations);
    QVERIFY(w.Modified());
    // Both imports showed the file dialog; only the second one read anything, and it reports one
    // error.
    QCOMPARE(
        f.prompter.TakeAsked(),
        QStringLiteral("open: Import\nopen: Import\nerror: 1 error(s) found while importing."));
    QCOMPARE(w.RecentImports().Entries().first(), list);
    // A dropped CSV file and a recent-imports entry import too; wines are always appended.
    const QString wines = f.Write(
        "wines.csv",
        "\"Clos A\",\"\",\"Margaux\",\"Bordeaux\",\"France\",\"2015\",\"Red\",\"Merlot, Malbec\","
        "\"6\",\"75\",\"Natural Cork\",\"\",\"\",\"\",\"0\",\"\",\"Dry\",\"13\"\r\n"
        "\"Clos B\",\"\",\"Margaux\",\"Bordeaux\",\"France\",\"2016\",\"Red\",\"\","
        "\"2\",\"75\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\",\"\"\r\n");
    f.Drop({wines});
    QCOMPARE(w.Data().Wines().RowCount(), 2);
    QCOMPARE(w.ActivePage(), CellarTableKind::Wines);
    QCOMPARE(w.Data().Wines().Cell(0, WineColumn::GrapeVarieties),
             QStringLiteral("Merlot, Malbec"));
    // The most recent import is now the wines file, so this imports its two rows again and appends
    // them.
    w.RecentImports().actions().at(0)->trigger();
    QCOMPARE(w.Data().Wines().RowCount(), 4);
    QVERIFY(f.prompter.asked.isEmpty());
    // Export writes the active table whole, every cell quoted.
    ClickPage(w, CellarTableKind::Appellations);
    // With this option off, the export dialog is asked not to confirm overwriting.
    w.Options().PromptBeforeOverwritingFiles = false;
    const QString out = f.Path("out.csv");
    f.prompter.fileAnswers.enqueue(out);
    TRIGGER(a.exportList);
    QVERIFY(!f.prompter.fileRequests.last().promptOverwrite);
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("save: Export\ninformation: Only the active view has been exported."));
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The export writes a header line and every cell quoted, comma-separated, with CRLF line ends.
    QCOMPARE(written.readAll(), QByteArray("\"Appellation\",\"Region\",\"Country\"\r\n"
                                           "\"Margaux\",\"Bordeaux\",\"France\"\r\n"));
}

// Every change to the tables is a step of Edit > Undo, named after its command; undone back to
// the document as opened, the tables, the counts and the modified mark are as they were.
void TestMainWindow::undoAndRedo() {
    MainWindowFixture f;
    MainWindow &w = f.Window();
    w.Start({});
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const MainActions &a = w.Actions();
    f.Open(f.Write("undo.xml", kSmallCellar));
    QVERIFY(!a.undo->isEnabled()); // opening starts a new history
    // Flattens every table, row by row, with each row's reference count, so undoing can be checked
    // against the state as opened.
    const auto state = [&w] {
        QStringList lines;
        for (const CellarTableKind kind :
             {CellarTableKind::Wines, CellarTableKind::Producers, CellarTableKind::Appellations}) {
            const CellarTable &table = w.Data().Table(kind);
            for (int row = 0; row < table.RowCount(); ++row)
                lines << table.RowCells(row).join('|') + '#' +
                             QString::number(table.ReferenceCount(row));
        }
        return lines;
    };
    const QStringList opened = state();

    f.Select(CellarTableKind::Wines, {0, 1});
    TRIGGER(f.Action("Delete1"));
    QCOMPARE(w.Data().Wines().RowCount(), 0);
    // The undo text names the command and how many rows it took.
    QCOMPARE(a.undo->text(), QStringLiteral("&Undo Delete 2 Wines"));
    f.Drop({f.Write("more.def", "Pomerol\tBordeaux|France\r\n")});
    QCOMPARE(a.undo->text(), QStringLiteral("&Undo Import more.def"));
    QVERIFY(w.Modified());

    // Ctrl+Z undoes the import first, and the redo text then names it.
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w.Data().Appellations().RowCount(), 0);
    QCOMPARE(a.redo->text(), QStringLiteral("&Redo Import more.def"));
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(state(), opened);
    // Undone back to the state as opened, the document is unmodified again and nothing is left to
    // undo.
    QVERIFY(!w.Modified()); // back where the document was opened
    QVERIFY(!a.undo->isEnabled());
    QCOMPARE(w.StatusText(),
             f.Path("undo.xml") + " - 2 wine(s) - 1 producer(s) - 0 appellation(s)");

    // Ctrl+Y and Ctrl+Shift+Z both redo; after the second redo nothing is left to redo.
    QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(w.Data().Wines().RowCount(), 0);
    QVERIFY(w.Modified());
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.Data().Appellations().RowCount(), 1);
    QVERIFY(!a.redo->isEnabled());

    // A header click is a step too; saving makes the tables as they are the unmodified ones.
    ClickHeader(w.ListView(CellarTableKind::Appellations), 0);
    // Saving makes the current tables the unmodified state, so undoing the sort marks the document
    // modified and redoing it clears the mark again.
    TRIGGER(a.save);
    QVERIFY(!w.Modified());
    TRIGGER(a.undo);
    QVERIFY(w.Modified());
    TRIGGER(a.redo);
    QVERIFY(!w.Modified());
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
