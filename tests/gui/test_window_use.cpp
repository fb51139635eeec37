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

QTEST_MAIN(TestWindowUse)
#include "test_window_use.moc"
