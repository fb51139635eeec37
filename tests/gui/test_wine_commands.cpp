/*
 * Exercises the main window's wine commands through their actions. Each test builds a Fixture,
 * which writes the two auto-populate options, starts and shows the window, and installs a modal
 * runner so that no dialog blocks. The runner records the editor's title and opening cells, then
 * rejects when no edit is set; otherwise it applies the edit and accepts only if AcceptIfValid
 * passes. Tests then check the cellar tables and their reference counts, the modified flag, the
 * status text, the clipboard and the prompter's messages.
 */
#include "MainWindowFixture.h"
#include "editors/WineEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QStandardPaths>
#include <QTest>

namespace {

// Returns one cell per WineColumn, each empty by default. Only producer and appellation vary, so
// DatePurchased and the other unset columns stay empty.
QStringList Wine(const QString &producer, const QString &appellation) {
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = producer;
    cells[WineColumn::Cuvee] = "Cuvée";
    cells[WineColumn::Appellation] = appellation;
    cells[WineColumn::Region] = "Bourgogne/Chablis";
    cells[WineColumn::Country] = "France";
    cells[WineColumn::Vintage] = "2019";
    cells[WineColumn::Color] = "White";
    cells[WineColumn::Quantity] = "6";
    return cells;
}

// editorTitles and shownCells each gain one entry per modal run of the editor, so last() refers to
// the latest run.
struct Fixture : MainWindowFixture {
    QStringList editorTitles;
    QList<QStringList> shownCells;
    // What the user types before pressing OK; empty: Cancel.
    std::function<void(WineEditor &)> edit;

    // Writes both options before Start, then replaces the prompter's modal runner with one that
    // records and scripts the wine editor.
    Fixture(bool autoProducers = true, bool autoAppellations = true) {
        TQelRegistryEnhanced &settings = window->Settings();
        settings.SetValue("Options\\AutoPopulateProducers", autoProducers);
        settings.SetValue("Options\\AutoPopulateAppellations", autoAppellations);
        window->Start({});
        window->show();
        prompter.modalRunner = [this](QDialog &dialog) {
            // Precondition: every dialog run modally through this fixture is a WineEditor.
            auto &editor = static_cast<WineEditor &>(dialog);
            editorTitles.append(editor.windowTitle());
            // Recorded before the edit runs, so shownCells holds what the dialog opened with, not
            // what was typed.
            shownCells.append(editor.RowCells());
            if (!edit)
                return int(QDialog::Rejected);
            edit(editor);
            // A failed validation returns Rejected, so the command receives the same result as for
            // Cancel.
            return editor.AcceptIfValid() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }

    TQelListView *View() { return MainWindowFixture::View(CellarTableKind::Wines); }
    // Assumes the window owns a WineEditor with that object name.
    WineEditor &Editor() { return *window->findChild<WineEditor *>(QStringLiteral("WineEditor")); }
};

// Sets columns in index order and ignores the error text that SetCell returns.
void Type(WineEditor &editor, const QStringList &cells) {
    for (int column = 0; column < cells.size(); ++column)
        editor.SetCell(column, cells[column]);
}

} // namespace

class TestWineCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareGuiTestEnvironment(); }
    void addDefaultsAndCounts_data();
    void addDefaultsAndCounts();
    void modifyDeriveDeleteClear();
    void notWholeNumbersStillOpen();
    void badDateIsReported();
    void propertiesShowsListsAsEntries();
    void locate();
    void summaryToClipboard();
    void contextMenuRules();
};

void TestWineCommands::addDefaultsAndCounts_data() {
    QTest::addColumn<bool>("autoPopulate");
    QTest::newRow("auto-populate on") << true;
    QTest::newRow("auto-populate off") << false;
}

// Runs once per data row. With the options off, names typed into a new wine are not appended to
// the producer and appellation tables.
void TestWineCommands::addDefaultsAndCounts() {
    QFETCH(bool, autoPopulate);
    Fixture f(autoPopulate, autoPopulate);
    f.Data().Producers().AppendRow({"Known"});
    TRIGGER(f.Actions().addWine); // cancelled: shows the defaults only
    QCOMPARE(f.editorTitles.last(), QStringLiteral("Add Wine"));
    const QStringList defaults = f.shownCells.last();
    QCOMPARE(defaults[WineColumn::Country], f.window->Remembered().topCountry);
    QCOMPARE(defaults[WineColumn::Vintage], f.window->Remembered().topVintage);
    QCOMPARE(defaults[WineColumn::Color], f.window->Remembered().topColor);
    QCOMPARE(defaults[WineColumn::Quantity], QStringLiteral("1"));
    QCOMPARE(defaults[WineColumn::Volume], QStringLiteral("75"));
    QCOMPARE(defaults[WineColumn::ClosureType], QStringLiteral("Natural Cork"));
    QCOMPARE(defaults[WineColumn::Rating], QStringLiteral("0"));
    QCOMPARE(defaults[WineColumn::DatePurchased], QString());
    // Cancelling the Add dialog adds no row and leaves the document unmodified.
    QCOMPARE(f.Data().Wines().RowCount(), 0);
    QVERIFY(!f.window->Modified());

    f.edit = [](WineEditor &editor) { Type(editor, Wine("Known", "Chablis")); };
    TRIGGER(f.Actions().addWine);
    // The new wine is selected now, so the tool bar's Add adds the next one.
    QCOMPARE(f.View()->SelectedRows(), QList<int>{0});
    f.edit = [](WineEditor &editor) { Type(editor, Wine("Unknown", "Chablis")); };
    TRIGGER(f.Actions().add);
    QCOMPARE(f.Data().Wines().RowCount(), 2);
    QVERIFY(f.window->Modified());
    QCOMPARE(f.Data().Producers().ReferenceCount(0), 1);
    // Known existed before, so it gets one reference. Unknown and Chablis are appended only when
    // auto-populating, giving 2 producers and 1 appellation referenced by both wines; otherwise
    // the counts are 1 and 0.
    QCOMPARE(f.Data().Producers().RowCount(), autoPopulate ? 2 : 1);
    QCOMPARE(f.Data().Appellations().RowCount(), autoPopulate ? 1 : 0);
    if (autoPopulate)
        QCOMPARE(f.Data().Appellations().ReferenceCount(0), 2);
    QVERIFY(f.window->StatusText().startsWith("2 wine(s)"));
}

void TestWineCommands::modifyDeriveDeleteClear() {
    Fixture f;
    f.edit = [](WineEditor &editor) { Type(editor, Wine("A", "Chablis")); };
    TRIGGER(f.Actions().addWine);
    // With this row selected, the same addWine action opens as Modify on it.
    f.View()->SelectRow(0);
    // Modify moves the references from the old names to the new ones.
    f.edit = [](WineEditor &editor) { editor.SetCell(WineColumn::Producer, "B"); };
    TRIGGER(f.Actions().addWine);
    QCOMPARE(f.editorTitles.last(), QStringLiteral("Modify Wine"));
    QCOMPARE(f.shownCells.last()[WineColumn::Producer], QStringLiteral("A"));
    QCOMPARE(f.Data().Wines().RowCount(), 1);
    // The old producer A stays in the table with no references left.
    QCOMPARE(f.Data().Producers().GetListViewCaptions(), QStringList({"A", "B"}));
    QCOMPARE(f.Data().Producers().ReferenceCount(0), 0);
    QCOMPARE(f.Data().Producers().ReferenceCount(1), 1);
    QCOMPARE(f.Data().Appellations().ReferenceCount(0), 1);
    // Derive appends a second row even when nothing is changed, with fresh values.
    f.View()->SelectRow(0);
    f.edit = [](WineEditor &) {};
    // The empty edit accepts the derived row as shown. The dialog opened with Quantity 1 and the
    // remembered top vintage, not the source row's 6 and 2019.
    TRIGGER(f.Action("Derive1"));
    QCOMPARE(f.editorTitles.last(), QStringLiteral("Derive Wine"));
    QCOMPARE(f.shownCells.last()[WineColumn::Quantity], QStringLiteral("1"));
    QCOMPARE(f.shownCells.last()[WineColumn::Vintage], f.window->Remembered().topVintage);
    QCOMPARE(f.Data().Wines().RowCount(), 2);
    QCOMPARE(f.Data().Producers().ReferenceCount(1), 2);
    QCOMPARE(f.Data().Appellations().ReferenceCount(0), 2);
    // Delete with nothing selected removes nothing but marks the document.
    f.window->SetModified(false);
    f.View()->clearSelection();
    QTest::keyClick(f.View(), Qt::Key_Delete);
    QCOMPARE(f.Data().Wines().RowCount(), 2);
    QVERIFY(f.window->Modified());
    f.View()->SelectRow(0);
    // Deleting one of the two rows with the same names drops each reference count by one.
    TRIGGER(f.Action("Delete1"));
    QCOMPARE(f.Data().Wines().RowCount(), 1);
    QCOMPARE(f.Data().Producers().ReferenceCount(1), 1);
    QCOMPARE(f.Data().Appellations().ReferenceCount(0), 1);
    // Clear empties the wine table but keeps both producers, now unreferenced.
    TRIGGER(f.Action("Clear1"));
    QCOMPARE(f.Data().Wines().RowCount(), 0);
    QCOMPARE(f.Data().Producers().RowCount(), 2);
    QCOMPARE(f.Data().Producers().ReferenceCount(1), 0);
    QCOMPARE(f.Data().Appellations().ReferenceCount(0), 0);
}

// A stored row whose Vintage is NV and whose Quantity is empty still opens, survives OK untouched
// and raises no prompt.
void TestWineCommands::notWholeNumbersStillOpen() {
    Fixture f;
    QStringList cells = Wine("A", "Chablis");
    cells[WineColumn::Vintage] = "NV";
    cells[WineColumn::Quantity] = "";
    f.Data().Wines().AppendRow(cells);
    f.View()->SelectRow(0);
    f.edit = [](WineEditor &) {};
    TRIGGER(f.Actions().addWine);
    QCOMPARE(f.shownCells.last()[WineColumn::Vintage], QStringLiteral("NV"));
    QCOMPARE(f.Data().Wines().Cell(0, WineColumn::Vintage), QStringLiteral("NV"));
    QVERIFY(f.prompter.asked.isEmpty());
}

// A stored purchase date in day/month/year form stops the command before the dialog shows. The
// error quotes the text, and the cell keeps it.
void TestWineCommands::badDateIsReported() {
    Fixture f;
    QStringList cells = Wine("A", "Chablis");
    cells[WineColumn::DatePurchased] = "14/05/2021";
    f.Data().Wines().AppendRow(cells);
    f.View()->SelectRow(0);
    f.edit = [](WineEditor &) {};
    TRIGGER(f.Actions().addWine);
    QVERIFY(f.editorTitles.isEmpty()); // the editor was not shown
    QCOMPARE(f.prompter.TakeAsked(), QStringLiteral("error: '14/05/2021' is not a valid date."));
    QCOMPARE(f.Data().Wines().Cell(0, WineColumn::DatePurchased), QStringLiteral("14/05/2021"));
}

// Properties opens the editor in display mode. A producer missing from its table shows blank,
// while a listed appellation shows as stored.
void TestWineCommands::propertiesShowsListsAsEntries() {
    Fixture f;
    f.Data().Wines().AppendRow(Wine("Nowhere", "Chablis"));
    f.Data().Appellations().AppendRow({"Chablis"});
    f.View()->SelectRow(0);
    TRIGGER(f.Action("Properties1"));
    QCOMPARE(f.editorTitles.last(), QStringLiteral("Wine Properties"));
    QCOMPARE(f.shownCells.last()[WineColumn::Producer], QString()); // not in the table: blank
    QCOMPARE(f.shownCells.last()[WineColumn::Appellation], QStringLiteral("Chablis"));
    QVERIFY(!f.Editor().EditingMode());
    f.View()->clearSelection();
    QVERIFY(!f.Action("Properties1")->isEnabled()); // nothing selected: nothing to show
    QTest::keyClick(f.View(), Qt::Key_Return);      // Enter with nothing selected shows nothing
    QCOMPARE(f.editorTitles.size(), 1);
}

// Producer2 and Appellation2 look up the selected wine's name in its table. A found producer makes
// the producers view active and selects its row, which is 1 here because Other comes first. A name
// missing from its table is reported as an error.
void TestWineCommands::locate() {
    Fixture f;
    f.Data().Wines().AppendRow(Wine("P", "Missing"));
    f.Data().Producers().AppendRow({"Other"});
    f.Data().Producers().AppendRow({"P"});
    f.View()->SelectRow(0);
    TRIGGER(f.Action("Producer2"));
    QCOMPARE(f.window->GetActiveQelListView(), f.window->ListView(CellarTableKind::Producers));
    QCOMPARE(f.window->ListView(CellarTableKind::Producers)->FirstSelectedRow(), 1);
    // Return to the wines page so that the next locate acts on the wine selection.
    f.window->ShowPage(CellarTableKind::Wines);
    TRIGGER(f.Action("Appellation2"));
    QCOMPARE(f.prompter.TakeAsked(), QStringLiteral("error: The appellation can't be located."));
    f.Data().Wines().SetCell(0, WineColumn::Producer, "Gone");
    TRIGGER(f.Action("Producer2"));
    QCOMPARE(f.prompter.TakeAsked(), QStringLiteral("error: The producer can't be located."));
}

// Three selected wines give exactly two lines of 98 dashes. The first line pads "Producer:" with
// blanks before the value, and the text is split by CRLF with none at the end.
void TestWineCommands::summaryToClipboard() {
    Fixture f;
    f.Data().Wines().AppendRow(Wine("A", "Chablis"));
    f.Data().Wines().AppendRow(Wine("B", "Chablis"));
    f.Data().Wines().AppendRow(Wine("C", "Chablis"));
    f.View()->selectAll();
    TRIGGER(f.Action("CopyWineSummaryToClipboard1"));
    const QStringList lines = QApplication::clipboard()->text().split("\r\n");
    QCOMPARE(lines.count(QString(98, '-')), 2);
    QCOMPARE(lines.first(), QStringLiteral("Producer:              A"));
    QVERIFY(!QApplication::clipboard()->text().endsWith("\r\n"));
}

// The popup's Add1 entry reads Modify with one row selected and Add with none or both selected,
// and Derive1 is enabled only in the one-row case shown. With nothing selected, Properties1 and
// Find1 are disabled, although Properties1 remains the default action.
void TestWineCommands::contextMenuRules() {
    Fixture f;
    auto *menu = f.window->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    const auto action = [menu](const char *name) {
        return menu->findChild<QAction *>(QLatin1String(name));
    };
    QVERIFY(!action("Properties1")->isEnabled());
    QVERIFY(!action("Find1")->isEnabled());
    QCOMPARE(action("Add1")->text(), QStringLiteral("&Add"));
    QCOMPARE(menu->defaultAction(), action("Properties1"));
    f.Data().Wines().AppendRow(Wine("A", "Chablis"));
    f.Data().Wines().AppendRow(Wine("B", "Chablis"));
    f.View()->SelectRow(1);
    QVERIFY(action("Properties1")->isEnabled());
    QVERIFY(action("Derive1")->isEnabled());
    QCOMPARE(action("Add1")->text(), QStringLiteral("&Modify"));
    f.View()->selectAll();
    QVERIFY(!action("Derive1")->isEnabled());
    QVERIFY(action("Delete1")->isEnabled());
    QCOMPARE(action("Add1")->text(), QStringLiteral("&Add"));
    // The tool bar's Add always adds.
    f.View()->SelectRow(0);
    TRIGGER(f.Actions().add);
    QCOMPARE(f.editorTitles.last(), QStringLiteral("Add Wine"));
}

QTEST_MAIN(TestWineCommands)
#include "test_wine_commands.moc"
