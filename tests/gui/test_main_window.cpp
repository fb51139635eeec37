#include "commands/DocumentCommands.h"
#include "commands/InterchangeCommands.h"
#include "main/MainWindow.h"
#include "main/RecentFilesMenu.h"
#include "ScriptedPrompter.h"
#include "views/TQelListView.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/TQelRegistryEnhanced.h"
#include "text/VersionText.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QPalette>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kSmallCellar =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cuvarium>\n    <Wines>\n"
    "        <Wine Producer=\"Clos B\" Appellation=\"Chablis\" Quantity=\"6\"/>\n"
    "        <Wine Producer=\"Clos A\" Appellation=\"Margaux\" Quantity=\"2\"/>\n"
    "    </Wines>\n    <Producers>\n        <Producer Producer=\"Clos A\"/>\n    </Producers>\n"
    "    <Appellations/>\n</Cuvarium>\n";

void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A minimal shell shortcut whose LinkInfo names a local path (code-page string).
QByteArray ShortcutTo(const QString &windowsPath) {
    const auto u32 = [](QByteArray &bytes, quint32 value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    };
    QByteArray link;
    u32(link, 0x4C);
    link.append(QByteArray::fromHex("0114020000000000c000000000000046"));
    u32(link, 0x02); // HasLinkInfo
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

// A window on an empty in-memory settings store, with the reference lists of the build tree.
struct Fixture {
    ScriptedPrompter prompter;
    std::shared_ptr<MemoryRegistryBackend> backend = std::make_shared<MemoryRegistryBackend>();
    std::unique_ptr<MainWindow> window;

    explicit Fixture(bool useDefaultAppellations = false) {
        MainWindowSetup setup;
        setup.settingsBackend = backend;
        setup.prompter = &prompter;
        setup.programFolder = QCoreApplication::applicationDirPath();
        window = std::make_unique<MainWindow>(setup);
        if (!useDefaultAppellations)
            window->Settings().SetValue("Options\\UseDefaultAppellations", false);
    }
};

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
    void wineColours();
    void countsFollowTheSortedOrder();

private:
    QTemporaryDir m_dir;
};

void TestMainWindow::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFileInfo(QCoreApplication::applicationDirPath() +
                       "/../share/Korvane/Cuvarium/Appellations.def")
                 .isFile(),
             "the build tree holds the reference lists");
}

void TestMainWindow::firstStart() {
    Fixture f(true);
    MainWindow &w = *f.window;
    w.Start({});
    QCOMPARE(w.windowTitle(), QStringLiteral("Cuvarium"));
    QVERIFY(w.Data().Appellations().RowCount() > 1000);
    QCOMPARE(w.GetActiveQelListView(), w.ListView(CellarTableKind::Appellations));
    QVERIFY(w.StatusText().startsWith("0 wine(s) - 0 producer(s) - 2,"));
    QVERIFY(w.StatusText().endsWith(" appellation(s)"));
    QCOMPARE(w.TopCountry(), QStringLiteral("France"));
    QCOMPARE(w.TopVintage(), QString::number(QDate::currentDate().year()));
    QCOMPARE(w.TopColor(), QStringLiteral("Red"));
    QCOMPARE(w.Settings().GetValue("Version").toString(), ExtractVersion(true));
    QVERIFY(w.Settings().GetValue("ApplicationPath").toString().endsWith(QDir::separator()));
    // The default appellations are a new document's content, not a change to save.
    QVERIFY(!w.Modified());
    QVERIFY(f.prompter.asked.isEmpty());
    QVERIFY(w.Options().CheckedCountries().contains("France"));
    QVERIFY(w.Options().CheckedGrapeVarieties().contains("Pinot Noir"));
    // Every command has its shortcut.
    QCOMPARE(w.Action("NewToolButton")->shortcut(), QKeySequence("Ctrl+N"));
    QCOMPARE(w.Action("OpenToolButton")->shortcut(), QKeySequence("Ctrl+O"));
    QCOMPARE(w.Action("SaveToolButton")->shortcut(), QKeySequence("Ctrl+S"));
    QCOMPARE(w.Action("FindToolButton")->shortcut(), QKeySequence("Ctrl+F"));
    QCOMPARE(w.Action("ReleaseNotes1")->shortcut(), QKeySequence("F1"));
    QCOMPARE(w.Action("CheckforUpdates1")->shortcut(), QKeySequence("F9"));
}

void TestMainWindow::statusBarAndCommandStates() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    QCOMPARE(w.StatusText(), QStringLiteral("0 wine(s) - 0 producer(s) - 0 appellation(s)"));
    for (const char *name : {"SaveToolButton", "ExportToolButton", "FindToolButton",
                             "SortToolButton", "StatisticsToolButton"})
        QVERIFY2(!w.Action(name)->isEnabled(), name);
    const QString path = m_dir.filePath("states.xml");
    WriteFile(path, kSmallCellar);
    QVERIFY(w.Documents().OpenXMLFile(path));
    QCOMPARE(w.StatusText(), path + " - 2 wine(s) - 1 producer(s) - 0 appellation(s)");
    QCOMPARE(w.windowTitle(), QStringLiteral("states.xml - Cuvarium"));
    QVERIFY(w.Action("FindToolButton")->isEnabled());
    QVERIFY(w.Action("ExportToolButton")->isEnabled());
    QVERIFY(w.Action("StatisticsToolButton")->isEnabled());
    // An empty page disables Find at once; Export waits for the next status update.
    w.ShowPage(CellarTableKind::Appellations);
    QVERIFY(!w.Action("FindToolButton")->isEnabled());
    QVERIFY(w.Action("ExportToolButton")->isEnabled());
    w.UpdateStatusBar();
    QVERIFY(!w.Action("ExportToolButton")->isEnabled());
}

void TestMainWindow::saveCurrentPrompt() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    w.Documents().SaveCurrent(); // nothing to save
    QVERIFY(f.prompter.asked.isEmpty());
    // Rows imported into a never-saved document are offered, although the mark is clear.
    const QString def = m_dir.filePath("few.def");
    WriteFile(def, "Margaux\tBordeaux|France\r\n");
    w.Interchange().ImportFromDEFFile(def);
    QVERIFY(!w.Modified());
    w.Documents().NewToolButtonClick(); // answered No
    QCOMPARE(f.prompter.TakeAsked(), QStringLiteral("yesno: Do you want to save the current file?"));
    QCOMPARE(w.Data().TotalRowCount(), 0);
    // Yes on a new document goes to Save As; cancelling it saves nothing.
    w.Interchange().ImportFromDEFFile(def);
    f.prompter.yesNoAnswers.enqueue(true);
    w.Documents().NewToolButtonClick();
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("yesno: Do you want to save the current file?\nsave: Save As"));
    QCOMPARE(w.Data().Appellations().RowCount(), 1); // not saved, so not thrown away either
    // No, then a cancelled Open: nothing replaced the tables, so the mark stays.
    w.SetModified(true);
    w.Documents().OpenToolButtonClick();
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("yesno: Do you want to save the current file?\nopen: Open"));
    QVERIFY(w.Modified());
    QCOMPARE(w.Data().Appellations().RowCount(), 1);
}

void TestMainWindow::openExtensionRules() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    const QString upper = m_dir.filePath("UPPER.XML");
    WriteFile(upper, kSmallCellar);
    f.prompter.fileAnswers.enqueue(upper);
    w.Documents().OpenToolButtonClick();
    QCOMPARE(w.Data().Wines().RowCount(), 0); // the extension is compared exactly
    QCOMPARE(w.CurrentDocumentPath(), QString());
    const FileDialogRequest &request = f.prompter.fileRequests.last();
    QCOMPARE(request.title, QStringLiteral("Open"));
    QCOMPARE(request.filters, QStringList({"XML files (*.xml)", "All files (*.*)"}));
    QCOMPARE(request.defaultSuffix, QStringLiteral("xml"));

    const QString lower = m_dir.filePath("lower.xml");
    WriteFile(lower, kSmallCellar);
    f.prompter.fileAnswers.enqueue(lower);
    w.Documents().OpenToolButtonClick();
    QCOMPARE(w.Data().Wines().RowCount(), 2);
    QCOMPARE(w.CurrentDocumentPath(), lower);
    // Counts follow the sorted order: of two rows with the same name, the first one counts.
    QCOMPARE(w.Data().Producers().ReferenceCount(0), 1);
    // Sorted on open: the appellation weighs more than the producer.
    QCOMPARE(w.Data().Wines().Cell(0, 0), QStringLiteral("Clos B"));
    QCOMPARE(w.Data().Wines().LastSortColumn(), 6);
    QCOMPARE(w.Data().Producers().ReferenceCount(0), 1);
    QCOMPARE(w.RecentDocuments().Entries().first(), lower);
    w.Documents().OpenToolButtonClick(); // cancelled; starts in the last document's folder
    QCOMPARE(f.prompter.fileRequests.last().directory, m_dir.path());
    QCOMPARE(w.CurrentDocumentPath(), lower);
}

void TestMainWindow::failedOpenKeepsDocument() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    const QString good = m_dir.filePath("good.xml");
    WriteFile(good, kSmallCellar);
    QVERIFY(w.Documents().OpenXMLFile(good));
    w.SetModified(true);
    const QString bad = m_dir.filePath("bad.xml");
    WriteFile(bad, "<?xml version=\"1.0\"?>\n<Cuvarium>\n<Wines>\n<Wine Producer=\"x\">\n</Cuvarium>\n");
    QVERIFY(!w.Documents().OpenXMLFile(bad));
    const QString message = f.prompter.TakeAsked();
    QVERIFY2(message.startsWith("error: ") && message.contains("bad.xml") &&
                 message.contains("5"),
             qPrintable(message));
    QCOMPARE(w.Data().Wines().RowCount(), 2);
    QCOMPARE(w.CurrentDocumentPath(), good);
    QVERIFY(w.Modified());
    QCOMPARE(w.RecentDocuments().Entries().first(), good);
}

void TestMainWindow::saveRules() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    const QString path = m_dir.filePath("save.xml");
    WriteFile(path, kSmallCellar);
    QVERIFY(w.Documents().OpenXMLFile(path));
    w.SetModified(true);
    w.Documents().SaveToolButtonClick(); // an existing .xml: saved in place, backup kept
    QVERIFY(f.prompter.asked.isEmpty());
    QVERIFY(!w.Modified());
    QVERIFY(QFileInfo(m_dir.filePath("save.~xml")).isFile());
    // Save As with another extension saves nothing and says nothing.
    f.prompter.fileAnswers.enqueue(m_dir.filePath("other.txt"));
    w.Documents().SaveAsToolButtonClick();
    QVERIFY(!QFileInfo(m_dir.filePath("other.txt")).exists());
    QCOMPARE(w.CurrentDocumentPath(), path);
    FileDialogRequest request = f.prompter.fileRequests.last();
    QCOMPARE(request.title, QStringLiteral("Save As"));
    QCOMPARE(request.fileName, QStringLiteral("save.xml"));
    QCOMPARE(request.selectedFilter, 1); // ".xml" preselects the second entry
    QVERIFY(request.promptOverwrite);
    const QString copy = m_dir.filePath("copy.xml");
    f.prompter.fileAnswers.enqueue(copy);
    w.Documents().SaveAsToolButtonClick();
    QCOMPARE(w.CurrentDocumentPath(), copy);
    QCOMPARE(w.windowTitle(), QStringLiteral("copy.xml - Cuvarium"));
    QCOMPARE(w.RecentDocuments().Entries().first(), copy);
}

void TestMainWindow::failedSaveKeepsModifiedMark() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    w.Data().Wines().AppendRow({"Lost?"});
    w.SetModified(true);
    const QString blocked = m_dir.filePath("afile");
    WriteFile(blocked, "x");
    f.prompter.fileAnswers.enqueue(blocked + "/cellar.xml"); // a folder that is a file
    w.Documents().SaveAsToolButtonClick();
    QVERIFY(f.prompter.TakeAsked().contains("error: "));
    QVERIFY(w.Modified());
    QCOMPARE(w.CurrentDocumentPath(), QString());
}

void TestMainWindow::recentDocuments() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    const QString kept = m_dir.filePath("kept.xml");
    WriteFile(kept, kSmallCellar);
    const QString gone = m_dir.filePath("gone.xml");
    w.RecentDocuments().SetEntries({kept, gone, m_dir.filePath("KEPT.XML")});
    w.Documents().OpenPopupMenuClick(gone);
    QCOMPARE(f.prompter.TakeAsked(),
             "error: Cannot open \"" + gone + "\".\rThe file has been deleted or moved.");
    QCOMPARE(w.RecentDocuments().Entries(), QStringList({kept, m_dir.filePath("KEPT.XML")}));
    w.Documents().OpenPopupMenuClick(kept);
    QCOMPARE(w.Data().Wines().RowCount(), 2);
    // A recent entry ending in ".XML" opens nothing.
    w.Documents().NewToolButtonClick();
    const QString upper = m_dir.filePath("RECENT.XML");
    WriteFile(upper, kSmallCellar);
    w.Documents().OpenPopupMenuClick(upper);
    QCOMPARE(w.Data().Wines().RowCount(), 0);
    // Recent imports: the same message with "import".
    const QString missingDef = m_dir.filePath("none.def");
    w.RecentImports().SetEntries({missingDef});
    w.Interchange().ImportPopupMenuClick(missingDef);
    QCOMPARE(f.prompter.TakeAsked(),
             "error: Cannot import \"" + missingDef + "\".\rThe file has been deleted or moved.");
    QVERIFY(w.RecentImports().Entries().isEmpty());
}

void TestMainWindow::droppedFiles() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    const QString doc = m_dir.filePath("dropped.XML");
    WriteFile(doc, kSmallCellar);
    const QString def = m_dir.filePath("dropped.def");
    WriteFile(def, "# list\r\nPomerol\tBordeaux/Libournais|France\r\n");
    const QString other = m_dir.filePath("notes.txt");
    WriteFile(other, "x");
    w.QelFileDrag1Drop({doc, other, def});
    QCOMPARE(w.CurrentDocumentPath(), doc); // the case of a dropped extension does not matter
    QCOMPARE(w.Data().Wines().RowCount(), 2);
    QCOMPARE(w.Data().Appellations().RowCount(), 1);
    QCOMPARE(w.RecentImports().Entries(), QStringList({def}));
    // A damaged shortcut stops the drop with the reader's message.
    const QString link = m_dir.filePath("broken.lnk");
    WriteFile(link, "not a shortcut");
    w.QelFileDrag1Drop({link, def});
    QCOMPARE(f.prompter.TakeAsked(), QStringLiteral("error: Read error."));
}

void TestMainWindow::startupDocument() {
    const QString spaced = m_dir.filePath("my cellar.xml");
    WriteFile(spaced, kSmallCellar);
    {
        Fixture f;
        const QStringList parts = spaced.split(' ');
        f.window->Start(parts); // "…/my" and "cellar.xml" arrive as two arguments
        QCOMPARE(f.window->CurrentDocumentPath(), spaced);
        // The last opened document comes back at the next start.
        f.window->close();
        Fixture again;
        again.backend = f.backend;
        MainWindowSetup setup;
        setup.settingsBackend = f.backend;
        setup.prompter = &again.prompter;
        setup.programFolder = QCoreApplication::applicationDirPath();
        MainWindow next(setup);
        next.Start({});
        QCOMPARE(next.CurrentDocumentPath(), spaced);
    }
    {
        // A shortcut on the command line is followed to its target.
        const QString link = m_dir.filePath("cellar shortcut.lnk");
        WriteFile(link, ShortcutTo(QDir::toNativeSeparators(spaced).replace('/', '\\')));
        Fixture f;
        f.window->Start({link});
        QCOMPARE(f.window->CurrentDocumentPath(), spaced);
    }
    {
        // With the option off and no document, the default appellations are imported.
        Fixture f(true);
        f.window->Settings().SetValue("Options\\OpenLastOpenedFileAtStartup", false);
        f.window->RecentDocuments().SetEntries({spaced});
        f.window->Start({});
        QCOMPARE(f.window->CurrentDocumentPath(), QString());
        QVERIFY(f.window->Data().Appellations().RowCount() > 1000);
    }
}

void TestMainWindow::headerClickSorts() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    for (const char *key : {"10", "9", "100"})
        w.Data().Appellations().AppendRow({key});
    TQelListView *view = w.ListView(CellarTableKind::Appellations);
    emit view->header()->sectionClicked(0);
    QCOMPARE(w.Data().Appellations().GetListViewCaptions(), QStringList({"9", "10", "100"}));
    emit view->header()->sectionClicked(0);
    QCOMPARE(w.Data().Appellations().GetListViewCaptions(), QStringList({"100", "10", "9"}));
    QVERIFY(!w.Data().Appellations().LastSortAscending());
    emit view->header()->sectionClicked(1);
    QCOMPARE(w.Data().Appellations().LastSortColumn(), 1);
    QVERIFY(w.Data().Appellations().LastSortAscending());
    QCOMPARE(view->header()->sortIndicatorSection(), 1);
}

void TestMainWindow::findMessages() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    for (const char *name : {"Côte de Nuits", "Pomerol", "Côte de Beaune"})
        w.Data().Appellations().AppendRow({name});
    w.ShowPage(CellarTableKind::Appellations);
    TQelListView *view = w.ListView(CellarTableKind::Appellations);
    view->FindText("cote");
    QCOMPARE(view->FirstSelectedRow(), 0);
    view->FindNext();
    QCOMPARE(view->FirstSelectedRow(), 2);
    view->FindNext();
    view->FindNext(); // keeps saying so until a row is clicked
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("Search Results: No more instances of \"cote\" found.\n"
                            "Search Results: No more instances of \"cote\" found."));
    view->SelectRow(1);
    w.QelListView1Click(); // FindRefresh: the search starts again at the clicked row
    view->FindNext();
    QCOMPARE(view->FirstSelectedRow(), 2);
    view->FindText("Chablis");
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("Search Results: Search string \"Chablis\" not found."));
}

void TestMainWindow::shutdownStoresValues() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    w.RecentDocuments().SetEntries({"/a.xml"});
    w.RecentImports().SetEntries({"/b.def"});
    w.SetModified(true);
    w.close(); // answered No: closes without saving
    QCOMPARE(f.prompter.TakeAsked(), QStringLiteral("yesno: Do you want to save the current file?"));
    TQelRegistryEnhanced &store = w.Settings();
    QCOMPARE(store.GetValue("TopCountry").toString(), QStringLiteral("France"));
    QCOMPARE(store.GetMenu("History Lists\\Open").value(), QStringList({"/a.xml"}));
    // Yes with a save that does not happen (Save As cancelled) keeps the window open.
    w.show();
    w.SetModified(true);
    f.prompter.yesNoAnswers.enqueue(true);
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("yesno: Do you want to save the current file?\nsave: Save As"));
    QCOMPARE(store.GetMenu("History Lists\\Import").value(), QStringList({"/b.def"}));
    QVERIFY(store.GetValue("FormInfo\\Main Window").toString().endsWith("wsNormal"));
}

void TestMainWindow::defExportFollowsThePage() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    w.Data().Appellations().AppendRow({"Margaux", "Bordeaux/Médoc", "France"});
    const QString path = m_dir.filePath("export.def");
    w.ShowPage(CellarTableKind::Appellations);
    w.Interchange().ExportToDEFFile(path);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("Margaux\tBordeaux/M\xe9" "doc|France\r\n"));
    written.close();
    w.ShowPage(CellarTableKind::Wines); // another page: an empty file, the old one kept
    w.Interchange().ExportToDEFFile(path);
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(QFileInfo(m_dir.filePath("export.~def")).size() > 0);
    QVERIFY(!w.Modified());
}

void TestMainWindow::wineColours() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    const int year = QDate::currentDate().year();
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
    QCOMPARE(colour(0).value<QBrush>().color(), palette.color(QPalette::Disabled, QPalette::Text));
    QCOMPARE(colour(1).value<QBrush>().color(), palette.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(colour(2).value<QBrush>().color(), QColor(Qt::black));
    QVERIFY(!colour(3).isValid());
}

void TestMainWindow::countsFollowTheSortedOrder() {
    Fixture f;
    MainWindow &w = *f.window;
    w.Start({});
    const QString path = m_dir.filePath("twins.xml");
    WriteFile(path, "<Cuvarium><Wines><Wine Producer=\"Twin\"/></Wines><Producers>"
                    "<Producer Producer=\"Twin\" Region=\"Zone\"/>"
                    "<Producer Producer=\"Twin\" Region=\"Alsace\"/></Producers></Cuvarium>");
    QVERIFY(w.Documents().OpenXMLFile(path));
    // Sorted first, then counted: the twin that now stands first holds the count.
    QCOMPARE(w.Data().Producers().Cell(0, ProducerColumn::Region), QStringLiteral("Alsace"));
    QCOMPARE(w.Data().Producers().ReferenceCount(0), 1);
    QCOMPARE(w.Data().Producers().ReferenceCount(1), 0);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
