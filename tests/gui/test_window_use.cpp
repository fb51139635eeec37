#include "MainWindowFixture.h"
#include "editors/WineEditor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

// The main window used as a user does with the mouse and the keyboard: searching again after
// the Find dialog was closed, double-clicks anywhere on a table, where the selection goes after
// rows are added or removed, and files the desktop cannot open.

namespace {

QStringList Wine(const QString &producer) {
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = producer;
    cells[WineColumn::Cuvee] = QStringLiteral("Cuvee");
    cells[WineColumn::Appellation] = QStringLiteral("Chablis");
    cells[WineColumn::Region] = QStringLiteral("Bourgogne");
    cells[WineColumn::Country] = QStringLiteral("France");
    cells[WineColumn::Vintage] = QStringLiteral("2019");
    cells[WineColumn::Color] = QStringLiteral("White");
    cells[WineColumn::Quantity] = QStringLiteral("6");
    return cells;
}

// A started, shown window whose wine editor is answered by editing it with `edit` and pressing
// OK (Cancel when `edit` is empty); the titles of the editors shown are recorded.
struct Fixture : MainWindowFixture {
    QStringList editorTitles;
    std::function<void(WineEditor &)> edit;

    Fixture() {
        window->Start({});
        window->show();
        prompter.modalRunner = [this](QDialog &dialog) {
            editorTitles.append(dialog.windowTitle());
            auto *editor = qobject_cast<WineEditor *>(&dialog);
            if (!editor || !edit)
                return int(QDialog::Rejected);
            edit(*editor);
            return editor->AcceptIfValid() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }

    TQelListView *Wines() const { return View(CellarTableKind::Wines); }
    QDialog *FindBox() const { return window->findChild<QDialog *>(QStringLiteral("FindDialog")); }
    QStringList SelectedProducers() const {
        QStringList producers;
        for (int row : Wines()->SelectedRows())
            producers.append(window->Data().Wines().Cell(row, WineColumn::Producer));
        return producers;
    }
    // The selected row lies inside the viewport, as far as the user can see it.
    bool SelectedRowVisible() const {
        const int row = Wines()->FirstSelectedRow();
        const QRect rect = Wines()->visualRect(Wines()->model()->index(row, 0));
        return row >= 0 && Wines()->viewport()->rect().intersects(rect);
    }
};

} // namespace

class TestWindowUse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareGuiTestEnvironment(); }
    void findNextAfterTheDialogClosed_data();
    void findNextAfterTheDialogClosed();
    void ctrlFFocusesTheSearchText();
    void releaseNotesTheDesktopCannotOpen();
    void doubleClickBelowTheRows_data();
    void doubleClickBelowTheRows();
    void newWineIsSelectedAndShown();
    void selectionAfterDelete_data();
    void selectionAfterDelete();
};

void TestWindowUse::findNextAfterTheDialogClosed_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("Cancel") << false;
}

void TestWindowUse::findNextAfterTheDialogClosed() {
    QFETCH(bool, escape);
    Fixture f;
    for (const char *producer : {"Clos A", "Domaine B", "Clos C"})
        f.Data().Wines().AppendRow(Wine(producer));
    TQelListView *view = f.Wines();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    QDialog *dialog = f.FindBox();
    QVERIFY(dialog && dialog->isVisible());
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("FindTextEdit")), "clos");
    if (escape)
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("CancelButton")),
                          Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // What the event loop does with a closed window before the user's next key.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTest::keyClick(view, Qt::Key_F3);
    QCOMPARE(view->FirstSelectedRow(), 0);
    QTest::keyClick(view, Qt::Key_F3);
    QCOMPARE(view->FirstSelectedRow(), 2);
    QTest::keyClick(view, Qt::Key_F3);
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("Search Results: No more instances of \"clos\" found."));
}

void TestWindowUse::ctrlFFocusesTheSearchText() {
    Fixture f;
    f.Data().Wines().AppendRow(Wine("Clos A"));
    QApplication::setActiveWindow(f.window.get());
    f.Wines()->setFocus();
    QTest::keyClick(f.Wines(), Qt::Key_F, Qt::ControlModifier);
    QDialog *dialog = f.FindBox();
    QVERIFY(dialog && dialog->isVisible());
    auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("FindTextEdit"));
    QTRY_COMPARE(QApplication::focusWidget(), text);
    // Typing goes straight into the search text.
    QTest::keyClicks(QApplication::focusWidget(), "clos");
    QCOMPARE(text->text(), QStringLiteral("clos"));
}

void TestWindowUse::releaseNotesTheDesktopCannotOpen() {
    // The program's folder holds its release notes; the test platform opens nothing.
    MainWindowFixture f;
    MainWindowSetup setup;
    setup.settingsBackend = f.backend;
    setup.prompter = &f.prompter;
    setup.programFolder = f.dir.path();
    f.window = std::make_unique<MainWindow>(setup);
    f.window->Start({});
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.prompter.TakeAsked(); // the reference lists are not in this folder either
    QTest::keyClick(f.window.get(), Qt::Key_F1); // no notes: nothing to say
    QCOMPARE(f.prompter.TakeAsked(), QString());
    const QString notes = f.Write(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".txt", "Notes");
    QTest::keyClick(f.window.get(), Qt::Key_F1);
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("error: The file \"%1\" can't be opened.").arg(notes));
}

void TestWindowUse::doubleClickBelowTheRows_data() {
    QTest::addColumn<CellarTableKind>("kind");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("properties");
    QTest::addColumn<QStringList>("shown");
    // rows -1: one row, and the double-click is on it.
    QTest::newRow("on a wine") << CellarTableKind::Wines << -1 << false
                               << QStringList{"Modify Wine"};
    QTest::newRow("empty wines") << CellarTableKind::Wines << 0 << false << QStringList{"Add Wine"};
    QTest::newRow("below the wines, a row selected")
        << CellarTableKind::Wines << 2 << false << QStringList{"Add Wine"};
    QTest::newRow("empty producers")
        << CellarTableKind::Producers << 0 << false << QStringList{"Add Producer"};
    QTest::newRow("below the appellations")
        << CellarTableKind::Appellations << 2 << false << QStringList{"Add Appellation"};
    QTest::newRow("properties: nothing selected, nothing shown")
        << CellarTableKind::Wines << 2 << true << QStringList{};
}

void TestWindowUse::doubleClickBelowTheRows() {
    QFETCH(CellarTableKind, kind);
    QFETCH(int, rows);
    QFETCH(bool, properties);
    QFETCH(QStringList, shown);
    Fixture f;
    f.window->Options().HandleDoubleClicksAsPropertiesDisplay = properties;
    const bool onRow = rows < 0;
    rows = qAbs(rows);
    for (int row = 0; row < rows; ++row) {
        const QString name = QStringLiteral("Row %1").arg(row);
        f.Data().Table(kind).AppendRow(kind == CellarTableKind::Wines ? Wine(name)
                                                                      : QStringList{name});
    }
    f.window->ShowPage(kind);
    TQelListView *view = f.View(kind);
    if (rows > 0)
        view->SelectRow(0);
    const QPoint below = onRow ? f.RowPoint(kind, 0) : QPoint(20, view->viewport()->height() - 5);
    QCOMPARE(view->indexAt(below).isValid(), onRow);
    // A double-click as the window system delivers it: a click, then the double-click event.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(f.editorTitles, shown);
}

void TestWindowUse::newWineIsSelectedAndShown() {
    Fixture f;
    // More wines than the page shows, sorted by producer: a new wine lands out of sight.
    for (int i = 0; i < 300; ++i)
        f.Data().Wines().AppendRow(
            Wine(QStringLiteral("Producer %1").arg(i, 3, 10, QLatin1Char('0'))));
    f.Wines()->Sort(WineColumn::Producer, true);
    f.Wines()->SelectRow(0);

    f.edit = [](WineEditor &editor) { editor.SetRowCells(Wine("Producer 250b")); };
    TRIGGER(f.Actions().add); // the tool bar's Add: a new wine whatever is selected
    QCOMPARE(f.editorTitles.last(), QStringLiteral("Add Wine"));
    QCOMPARE(f.SelectedProducers(), QStringList{"Producer 250b"});
    QCOMPARE(f.Wines()->FirstSelectedRow(), 251);
    QVERIFY(f.SelectedRowVisible());

    // Derive: the derived wine is the one selected, not the wine it came from.
    f.Wines()->SelectRow(10);
    f.edit = [](WineEditor &editor) { editor.SetCell(WineColumn::Producer, "Producer 120b"); };
    TRIGGER(f.Action("Derive1"));
    QCOMPARE(f.editorTitles.last(), QStringLiteral("Derive Wine"));
    QCOMPARE(f.SelectedProducers(), QStringList{"Producer 120b"});
    QCOMPARE(f.Wines()->FirstSelectedRow(), 121);
    QVERIFY(f.SelectedRowVisible());
}

void TestWindowUse::selectionAfterDelete_data() {
    QTest::addColumn<CellarTableKind>("kind");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("selectedAfter");
    QTest::newRow("a wine in the middle: the next one")
        << CellarTableKind::Wines << QList<int>{2} << QStringList{"D"};
    QTest::newRow("two wines: the one after the first")
        << CellarTableKind::Wines << QList<int>{1, 3} << QStringList{"C"};
    QTest::newRow("the last wine: the one before")
        << CellarTableKind::Wines << QList<int>{5} << QStringList{"E"};
    QTest::newRow("every wine: nothing")
        << CellarTableKind::Wines << QList<int>{0, 1, 2, 3, 4, 5} << QStringList{};
    QTest::newRow("nothing selected: nothing")
        << CellarTableKind::Wines << QList<int>{} << QStringList{};
    QTest::newRow("a producer") << CellarTableKind::Producers << QList<int>{0} << QStringList{"B"};
    QTest::newRow("an appellation")
        << CellarTableKind::Appellations << QList<int>{4} << QStringList{"F"};
}

void TestWindowUse::selectionAfterDelete() {
    QFETCH(CellarTableKind, kind);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, selectedAfter);
    Fixture f;
    CellarTable &table = f.Data().Table(kind);
    for (const char *key : {"A", "B", "C", "D", "E", "F"})
        table.AppendRow(kind == CellarTableKind::Wines ? Wine(key) : QStringList{key});
    f.window->ShowPage(kind);
    f.Select(kind, selected);
    TQelListView *view = f.View(kind);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(table.RowCount(), 6 - int(selected.size()));
    QStringList keys;
    for (int row : view->SelectedRows())
        keys.append(table.Cell(row, 0));
    QCOMPARE(keys, selectedAfter);
}

QTEST_MAIN(TestWindowUse)
#include "test_window_use.moc"
