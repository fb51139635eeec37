#include "MainWindowFixture.h"
#include "commands/PrintCommands.h"
#include "editors/WineEditor.h"
#include "views/CellarTableModel.h"
#include "views/ListViewColumns.h"
#include "views/WineRowLegend.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QStatusBar>

// The views of the tables as a user meets them: the quick filter above each table, the columns
// the user hides, moves and widens, the ready-to-drink wines, and the table printed as shown.

namespace {

QStringList Wine(const QString &producer, const QString &appellation,
                 const QString &quantity = QStringLiteral("6"), const QString &drinkBy = {}) {
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = producer;
    cells[WineColumn::Cuvee] = QStringLiteral("Cuvee");
    cells[WineColumn::Appellation] = appellation;
    cells[WineColumn::Region] = QStringLiteral("Bourgogne");
    cells[WineColumn::Country] = QStringLiteral("France");
    cells[WineColumn::Vintage] = QStringLiteral("2019");
    cells[WineColumn::Color] = QStringLiteral("White");
    cells[WineColumn::Quantity] = quantity;
    cells[WineColumn::DrinkBy] = drinkBy;
    return cells;
}

struct Fixture : MainWindowFixture {
    std::function<void(WineEditor &)> edit;
    int dialogsShown = 0;

    explicit Fixture(std::shared_ptr<MemoryRegistryBackend> settings = {})
        : MainWindowFixture(false, std::move(settings)) {
        window->Start({});
        window->show();
        prompter.modalRunner = [this](QDialog &dialog) {
            ++dialogsShown;
            auto *editor = qobject_cast<WineEditor *>(&dialog);
            if (!editor || !edit)
                return int(QDialog::Rejected);
            edit(*editor);
            return editor->AcceptIfValid() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }

    // Wines by producer and appellation, with their producers counted.
    void AddWines(const QList<QStringList> &wines) {
        for (const QStringList &wine : wines) {
            const int row = Data().Wines().AppendRow(wine);
            Data().AddProducer(row);
        }
        window->UpdateStatusBar();
    }

    TQelListView *Wines() const { return View(CellarTableKind::Wines); }
    QLineEdit *FilterEdit(const char *suffix = "1") const {
        return window->findChild<QLineEdit *>(QStringLiteral("FilterEdit") + suffix);
    }
    QString CountLabel() const {
        auto *label = window->findChild<QLabel *>(QStringLiteral("FilterCountLabel1"));
        return label->isVisible() ? label->text() : QString();
    }
    // The producers the Wines page shows, top to bottom.
    QStringList ShownProducers() const {
        QStringList producers;
        for (int row = 0; row < Wines()->model()->rowCount(); ++row)
            producers.append(Wines()->model()->index(row, WineColumn::Producer).data().toString());
        return producers;
    }
    QStringList SelectedProducers() const {
        QStringList producers;
        for (int row : Wines()->SelectedRows())
            producers.append(Data().Wines().Cell(row, WineColumn::Producer));
        return producers;
    }
    Cellar &Data() const { return window->Data(); }

    // Types into the filter as the user does.
    void Type(const QString &text, const char *suffix = "1") {
        FilterEdit(suffix)->setFocus();
        QTest::keyClicks(FilterEdit(suffix), text);
    }
    // Clicks the row of the Wines page that shows this producer.
    void ClickProducer(const QString &producer) {
        const int row = ShownProducers().indexOf(producer);
        QVERIFY(row >= 0);
        QTest::mouseClick(Wines()->viewport(), Qt::LeftButton, {},
                          Wines()->visualRect(Wines()->model()->index(row, 0)).center());
    }

    // Right-clicks the header of a table and returns the menu that pops up.
    QMenu *HeaderMenu(CellarTableKind kind) {
        QHeaderView *header = View(kind)->header();
        const QPoint at(header->sectionViewportPosition(header->logicalIndexAt(5)) + 5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header->viewport(), &event);
        return View(kind)->Columns().HeaderMenu();
    }
    static QAction *MenuEntry(QMenu *menu, const QString &text) {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
};

} // namespace

class TestViews : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareGuiTestEnvironment(); }
    void filterFoldsAsFind_data();
    void filterFoldsAsFind();
    void commandsActOnTheRowsShown();
    void filterFollowsEditsAndSorting();
    void findAndLocateWithAFilter();
    void columnMenu();
    void columnsKeptPerTable();
    void dragAColumn();
    void savingKeepsTheTablesColumns();
    void readyToDrink();
    void legend();
    void printAndPdfAsShown();
};

void TestViews::filterFoldsAsFind_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("accents and case") << "COTE" << QStringList{"Clos Côte", "Mas B"};
    QTest::newRow("curly apostrophe") << "l'ermite" << QStringList{"Clos L\u2019Ermite"};
    QTest::newRow("part of a word in any column")
        << "rance" << QStringList{"Clos Côte", "Domaine A", "Mas B", "Clos L\u2019Ermite"};
    QTest::newRow("nothing") << "zz" << QStringList{};
}

void TestViews::filterFoldsAsFind() {
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    Fixture f;
    f.AddWines({Wine("Clos Côte", "Chablis"), Wine("Domaine A", "Volnay"),
                Wine("Mas B", "Côtes du Rhône"), Wine("Clos L\u2019Ermite", "Cahors")});
    const QString status = f.window->StatusText();
    f.Type(typed);
    QCOMPARE(f.ShownProducers(), shown);
    // The status bar counts the whole tables; beside the filter, what it shows of them.
    QCOMPARE(f.window->StatusText(), status);
    QCOMPARE(f.CountLabel(), QStringLiteral("%1 of 4 shown").arg(shown.size()));

    QTest::keyClick(f.FilterEdit(), Qt::Key_Escape);
    QCOMPARE(f.FilterEdit()->text(), QString());
    QCOMPARE(f.ShownProducers().size(), 4);
    QCOMPARE(f.CountLabel(), QString());
    QCOMPARE(f.window->StatusText(), status);
}

void TestViews::commandsActOnTheRowsShown() {
    Fixture f;
    f.AddWines({Wine("Clos A", "Chablis"), Wine("Domaine B", "Volnay"), Wine("Clos C", "Cahors"),
                Wine("Mas D", "Chablis"), Wine("Clos E", "Madiran")});
    f.Type("clos");
    QCOMPARE(f.ShownProducers(), (QStringList{"Clos A", "Clos C", "Clos E"}));
    // Enter in the filter goes to the rows (the first one shown), and opens nothing.
    QTest::keyClick(f.FilterEdit(), Qt::Key_Return);
    QCOMPARE(f.SelectedProducers(), QStringList{"Clos A"});
    QCOMPARE(f.dialogsShown, 0);

    // Modify the one wine clicked among those shown: the right row of the table changes.
    f.ClickProducer("Clos C");
    QCOMPARE(f.SelectedProducers(), QStringList{"Clos C"});
    f.edit = [](WineEditor &editor) { editor.SetCell(WineColumn::Cuvee, "Vieilles Vignes"); };
    TRIGGER(f.Action("Add1"));
    QCOMPARE(f.Data().Wines().Cell(2, WineColumn::Cuvee), QStringLiteral("Vieilles Vignes"));
    QCOMPARE(f.Data().Wines().Cell(1, WineColumn::Cuvee), QStringLiteral("Cuvee"));

    // Select all and delete: only the wines shown go.
    f.Wines()->setFocus();
    QTest::keyClick(f.Wines(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.SelectedProducers(), (QStringList{"Clos A", "Clos C", "Clos E"}));
    QTest::keyClick(f.Wines(), Qt::Key_Delete);
    QCOMPARE(f.Data().Wines().GetListViewCaptions(), (QStringList{"Domaine B", "Mas D"}));
    QCOMPARE(f.ShownProducers(), QStringList{});
    const CellarTable &producers = f.Data().Producers();
    QCOMPARE(producers.ReferenceCount(producers.FindListItem("Clos A")), 0);
    QCOMPARE(producers.ReferenceCount(producers.FindListItem("Mas D")), 1);
    QVERIFY(f.window->StatusText().startsWith("2 wine(s) - 5 producer(s)"));
    QCOMPARE(f.CountLabel(), QStringLiteral("0 of 2 shown"));
    QVERIFY(!f.Actions().exportPdf->isEnabled()); // nothing shown to print
}

void TestViews::filterFollowsEditsAndSorting() {
    Fixture f;
    f.AddWines({Wine("Clos Z", "Chablis"), Wine("Domaine B", "Volnay"), Wine("Clos M", "Cahors")});
    f.Type("clos");
    // A new wine that the filter lets through is shown and selected; one it hides is not shown,
    // but the counts take it in.
    f.edit = [](WineEditor &editor) { editor.SetRowCells(Wine("Clos A", "Pomerol")); };
    TRIGGER(f.Actions().add);
    QCOMPARE(f.ShownProducers(), (QStringList{"Clos Z", "Clos M", "Clos A"}));
    QCOMPARE(f.SelectedProducers(), QStringList{"Clos A"});
    f.edit = [](WineEditor &editor) { editor.SetRowCells(Wine("Mas Q", "Pomerol")); };
    TRIGGER(f.Actions().add);
    QCOMPARE(f.ShownProducers().size(), 3);
    QCOMPARE(f.SelectedProducers(), QStringList{});
    QVERIFY(f.window->StatusText().startsWith("5 wine(s)"));

    // A wine changed so that it no longer holds the text leaves the view.
    f.ClickProducer("Clos Z");
    f.edit = [](WineEditor &editor) { editor.SetCell(WineColumn::Producer, "Domaine Z"); };
    TRIGGER(f.Action("Add1"));
    QCOMPARE(f.ShownProducers(), (QStringList{"Clos M", "Clos A"}));

    // Sorting reorders the table itself; the view shows its rows in the new order.
    f.ClickProducer("Clos M");
    QHeaderView *header = f.Wines()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(WineColumn::Producer) + 10, 5));
    QCOMPARE(f.ShownProducers(), (QStringList{"Clos A", "Clos M"}));
    QCOMPARE(f.Data().Wines().GetListViewCaptions(),
             (QStringList{"Clos A", "Clos M", "Domaine B", "Domaine Z", "Mas Q"}));
    QCOMPARE(f.SelectedProducers(), QStringList{"Clos M"});

    // Clearing the filter shows everything again and keeps the selection.
    f.FilterEdit()->setFocus();
    QTest::keyClick(f.FilterEdit(), Qt::Key_Escape);
    QCOMPARE(f.ShownProducers().size(), 5);
    QCOMPARE(f.SelectedProducers(), QStringList{"Clos M"});
    // A second Escape goes back to the rows.
    QApplication::setActiveWindow(f.window.get());
    f.FilterEdit()->setFocus();
    QTest::keyClick(f.FilterEdit(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), f.Wines());
}

void TestViews::findAndLocateWithAFilter() {
    Fixture f;
    f.AddWines({Wine("Clos A", "Chablis"), Wine("Domaine B", "Chablis"), Wine("Clos C", "Volnay")});
    f.Type("clos");
    // Find searches the rows shown: Domaine B, hidden, is never selected.
    f.Wines()->FindText("chablis");
    QCOMPARE(f.SelectedProducers(), QStringList{"Clos A"});
    QTest::keyClick(f.Wines(), Qt::Key_F3);
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("Search Results: No more instances of \"chablis\" found."));

    // Locate shows the producer even when the Producers filter hides it.
    f.window->ShowPage(CellarTableKind::Producers);
    f.Type("domaine", "2");
    QCOMPARE(f.View(CellarTableKind::Producers)->ShownRowCount(), 1);
    f.window->ShowPage(CellarTableKind::Wines);
    f.ClickProducer("Clos C");
    TRIGGER(f.Action("Producer2"));
    TQelListView *producers = f.View(CellarTableKind::Producers);
    QCOMPARE(f.window->ActivePage(), CellarTableKind::Producers);
    QCOMPARE(f.FilterEdit("2")->text(), QString());
    QCOMPARE(producers->ShownRowCount(), 3);
    QCOMPARE(producers->SelectedRows(), QList<int>{f.Data().Producers().FindListItem("Clos C")});
}

void TestViews::columnMenu() {
    Fixture f;
    QHeaderView *header = f.Wines()->header();
    QMenu *menu = f.HeaderMenu(CellarTableKind::Wines);
    QVERIFY(menu && menu->isVisible());
    QCOMPARE(menu->actions().size(), WineColumn::Count + 2); // the columns, a line, Reset
    QCOMPARE(menu->actions().last(), f.Actions().resetColumns);
    QAction *cuvee = Fixture::MenuEntry(menu, "Cuvee");
    QVERIFY(cuvee && cuvee->isChecked());
    cuvee->trigger();
    menu->close();
    QVERIFY(header->isSectionHidden(WineColumn::Cuvee));

    // Hide all but Vintage: its own entry cannot hide it.
    for (int column = 0; column < WineColumn::Count; ++column) {
        if (column != WineColumn::Vintage)
            header->setSectionHidden(column, true);
    }
    menu = f.HeaderMenu(CellarTableKind::Wines);
    QAction *vintage = Fixture::MenuEntry(menu, "Vintage");
    QVERIFY(vintage->isChecked() && !vintage->isEnabled());
    QAction *notes = Fixture::MenuEntry(menu, "Notes");
    QVERIFY(!notes->isChecked() && notes->isEnabled());
    notes->trigger(); // shown again, at its designed width
    menu->close();
    QVERIFY(!header->isSectionHidden(WineColumn::Notes));
    QCOMPARE(header->sectionSize(WineColumn::Notes), 300);

    // Reset Columns, from the header's menu or the View menu: the designed layout.
    header->moveSection(header->visualIndex(WineColumn::Notes), 0);
    header->resizeSection(WineColumn::Vintage, 44);
    TRIGGER(f.Actions().resetColumns);
    for (int column = 0; column < WineColumn::Count; ++column) {
        QVERIFY(!header->isSectionHidden(column));
        QCOMPARE(header->visualIndex(column), column);
        QCOMPARE(header->sectionSize(column), f.Data().Wines().Columns().at(column).width);
    }
}

void TestViews::columnsKeptPerTable() {
    auto settings = std::make_shared<MemoryRegistryBackend>();
    {
        Fixture f(settings);
        QHeaderView *header = f.Wines()->header();
        QMenu *menu = f.HeaderMenu(CellarTableKind::Wines);
        Fixture::MenuEntry(menu, "Grape Varieties")->trigger();
        menu->close();
        header->moveSection(header->visualIndex(WineColumn::Vintage), 1);
        header->resizeSection(WineColumn::Producer, 180);
        f.window->ShowPage(CellarTableKind::Appellations);
        f.View(CellarTableKind::Appellations)
            ->header()
            ->resizeSection(AppellationColumn::Region, 90);
        QVERIFY(f.window->close());
    }
    Fixture f(settings);
    QHeaderView *header = f.Wines()->header();
    QVERIFY(header->isSectionHidden(WineColumn::GrapeVarieties));
    QCOMPARE(header->visualIndex(WineColumn::Vintage), 1);
    QCOMPARE(header->visualIndex(WineColumn::Cuvee), 2);
    QCOMPARE(header->sectionSize(WineColumn::Producer), 180);
    QCOMPARE(
        f.View(CellarTableKind::Appellations)->header()->sectionSize(AppellationColumn::Region),
        90);
    QCOMPARE(f.View(CellarTableKind::Producers)->Columns().Layout(),
             f.View(CellarTableKind::Producers)->Columns().Defaults());
    // A hidden column keeps the width it had, for when it is shown again.
    QMenu *menu = f.HeaderMenu(CellarTableKind::Wines);
    Fixture::MenuEntry(menu, "Grape Varieties")->trigger();
    menu->close();
    QCOMPARE(header->sectionSize(WineColumn::GrapeVarieties), 350);
}

void TestViews::dragAColumn() {
    Fixture f;
    QHeaderView *header = f.Wines()->header();
    header->resizeSection(WineColumn::Producer, 100);
    header->resizeSection(WineColumn::Cuvee, 100);
    header->resizeSection(WineColumn::Appellation, 100);
    QWidget *viewport = header->viewport();
    // Press on Producer, drag it past Appellation, release: as the user drags a header.
    const QPoint from(50, 5);
    const QPoint to(280, 5);
    QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    for (int x = from.x() + 10; x <= to.x(); x += 10) {
        const QPoint at(x, 5);
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, viewport->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    QCOMPARE(header->logicalIndex(0), int(WineColumn::Cuvee));
    QCOMPARE(header->visualIndex(WineColumn::Producer), 2);
    // The drag moved the column; it did not sort the table.
    QCOMPARE(f.Data().Wines().LastSortColumn(), -1);
}

void TestViews::savingKeepsTheTablesColumns() {
    Fixture f;
    f.AddWines({Wine("Clos B", "Chablis"), Wine("Mas A", "Cahors")});
    QHeaderView *header = f.Wines()->header();
    header->moveSection(header->visualIndex(WineColumn::Notes), 0);
    header->setSectionHidden(WineColumn::Cuvee, true);
    f.Type("clos");
    const QString csv = f.Path("wines.csv");
    f.prompter.fileAnswers.enqueue(csv);
    TRIGGER(f.Actions().exportList);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Every wine, every column, in the table's own order.
    QVERIFY(lines.value(0).startsWith("\"Producer\",\"Cuvee\",\"Appellation\""));
    QVERIFY(lines.value(1).startsWith("\"Clos B\",\"Cuvee\""));
    QVERIFY(lines.value(2).startsWith("\"Mas A\""));
}

void TestViews::readyToDrink() {
    Fixture f;
    f.Wines()->TableModel()->SetCurrentYear(2026);
    f.AddWines({Wine("Now", "Chablis", "3", "2026"), Wine("Later", "Chablis", "3", "2030"),
                Wine("Past", "Cahors", "1", "2001"), Wine("Drunk", "Chablis", "0", "2001"),
                Wine("Unknown", "Chablis", "2", "")});
    f.window->ShowPage(CellarTableKind::Producers);
    const QString status = f.window->StatusText();
    TRIGGER(f.Actions().readyToDrink);
    QCOMPARE(f.window->ActivePage(), CellarTableKind::Wines);
    QVERIFY(f.Actions().readyToDrink->isChecked());
    QCOMPARE(f.ShownProducers(), (QStringList{"Now", "Past"}));
    QCOMPARE(f.window->StatusText(), status);
    QCOMPARE(f.CountLabel(), QStringLiteral("2 of 5 shown, ready to drink"));

    // The text narrows the ready wines; Escape clears the text, not the view.
    f.Type("chab");
    QCOMPARE(f.ShownProducers(), QStringList{"Now"});
    QTest::keyClick(f.FilterEdit(), Qt::Key_Escape);
    QCOMPARE(f.ShownProducers(), (QStringList{"Now", "Past"}));

    // A wine whose last bottle is drunk leaves the view.
    f.ClickProducer("Past");
    f.edit = [](WineEditor &editor) { editor.SetCell(WineColumn::Quantity, "0"); };
    TRIGGER(f.Action("Add1"));
    QCOMPARE(f.ShownProducers(), QStringList{"Now"});

    TRIGGER(f.Actions().readyToDrink);
    QVERIFY(!f.Actions().readyToDrink->isChecked());
    QCOMPARE(f.ShownProducers().size(), 5);
}

void TestViews::legend() {
    Fixture f;
    auto *legend = f.window->findChild<WineRowLegend *>(QStringLiteral("WineRowLegend"));
    QVERIFY(legend && legend->isVisible());
    for (const char *meaning : {"No bottles left", "Drink now", "No Drink By", "To keep"})
        QVERIFY2(legend->text().contains(meaning), meaning);
    // Each meaning is written in the colour of its rows.
    QVERIFY(legend->text().contains(WineRowBrush(WineRowColour::Highlight).color().name()));
    QVERIFY(legend->toolTip().contains("the Drink By year has come"));
    auto *status = f.window->findChild<QLabel *>(QStringLiteral("StatusBar1"));
    QCOMPARE(status->toolTip(), legend->toolTip());
    // The colours are the wines': the legend goes with the Wines page.
    f.window->ShowPage(CellarTableKind::Producers);
    QVERIFY(!legend->isVisible());
    f.window->ShowPage(CellarTableKind::Wines);
    QVERIFY(legend->isVisible());
}

void TestViews::printAndPdfAsShown() {
    Fixture f;
    f.Wines()->TableModel()->SetCurrentYear(2026);
    QList<QStringList> wines;
    for (int i = 0; i < 150; ++i)
        wines.append(Wine(QStringLiteral("Domaine %1").arg(i, 3, 10, QLatin1Char('0')),
                          i % 2 ? "Chablis" : "Volnay", i == 7 ? "0" : "2", "2020"));
    f.AddWines(wines);
    QHeaderView *header = f.Wines()->header();
    header->setSectionHidden(WineColumn::Cuvee, true);
    header->moveSection(header->visualIndex(WineColumn::Vintage), 0);
    f.Wines()->Sort(WineColumn::Producer, false);
    f.Type("chablis");

    // What is printed is what the page shows.
    const TableReport report = f.window->Printing().ActiveReport();
    QCOMPARE(report.title, QStringLiteral("Wines"));
    QCOMPARE(report.description, QStringLiteral("75 of 150 wine(s) - Filter: \"chablis\""));
    QCOMPARE(report.columns.size(), WineColumn::Count - 1);
    QCOMPARE(report.columns.at(0).caption, QStringLiteral("Vintage"));
    QCOMPARE(report.columns.at(1).caption, QStringLiteral("Producer"));
    QCOMPARE(report.columns.at(2).caption, QStringLiteral("Appellation"));
    QCOMPARE(report.rows.size(), 75);
    QCOMPARE(report.rows.first().at(1), QStringLiteral("Domaine 149"));
    QCOMPARE(report.rows.last().at(1), QStringLiteral("Domaine 001"));
    QCOMPARE(report.colours.at(71), WineRowColour::Disabled); // Domaine 007, none left
    QCOMPARE(report.colours.at(0), WineRowColour::Highlight);

    // Print goes through the print preview, which pages the report.
    int pages = 0;
    QString title;
    f.prompter.modalRunner = [&](QDialog &dialog) {
        title = dialog.windowTitle();
        auto *preview = dialog.findChild<QPrintPreviewWidget *>();
        if (qobject_cast<QPrintPreviewDialog *>(&dialog) && preview) {
            preview->updatePreview();
            pages = preview->pageCount();
        }
        return int(QDialog::Rejected);
    };
    TRIGGER(f.Actions().print);
    QCOMPARE(title, QStringLiteral("Print"));
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));

    // Export PDF writes the file whole.
    const QString pdf = f.Path("chablis.pdf");
    f.prompter.fileAnswers.enqueue(pdf);
    TRIGGER(f.Actions().exportPdf);
    QCOMPARE(f.prompter.fileRequests.last().title, QStringLiteral("Export PDF"));
    QCOMPARE(f.prompter.fileRequests.last().fileName, QStringLiteral("Wines.pdf"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), qsizetype(pages));

    // A file that cannot be written is reported, and nothing is left behind.
    const QString blocked = f.Path("no such folder/chablis.pdf");
    f.prompter.fileAnswers.enqueue(blocked);
    f.prompter.TakeAsked();
    TRIGGER(f.Actions().exportPdf);
    QVERIFY(f.prompter.TakeAsked().contains(
        QStringLiteral("error: Cannot write the file \"%1\"").arg(blocked)));
    QVERIFY(!QFile::exists(blocked));
}

QTEST_MAIN(TestViews)
#include "test_views.moc"
