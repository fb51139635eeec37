/*
 * Exercises three picker dialogs through their public calls and through simulated mouse and
 * keyboard input. The grape-variety cases move entries between two lists. The available list is
 * kept in case-insensitive alphabetical order. The selected list keeps arrival order and can be
 * reordered by dragging within itself. The appellation cases build a country, region and
 * appellation tree from a cellar's appellation table, and check when OK is enabled and when Enter
 * or a double-click accepts. Cases that send real input first show the dialog and wait until it is
 * exposed, because focus and item rectangles only exist from then on.
 */
#include "cellar/Cellar.h"
#include "pickers/AppellationPicker.h"
#include "pickers/GrapeVarietiesPicker.h"
#include "pickers/StringListEditor.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using PickerList = GrapeVarietiesPicker::PickerList;

namespace {

// Four distinct entries. They are the starting selected list for the reorder cases and also the
// expected result whenever a drag must leave the order unchanged.
const QStringList kFour = {QStringLiteral("first"), QStringLiteral("second"),
                           QStringLiteral("third"), QStringLiteral("fourth")};

// Finds a list by object name, so these tests depend on the picker keeping the names used at each
// call site; an unknown name yields a null pointer.
QListWidget *List(GrapeVarietiesPicker &picker, const char *name) {
    return picker.findChild<QListWidget *>(QLatin1String(name));
}

// Makes the single entry whose text matches exactly the list's current item, which is what the
// move buttons and drop handlers act on. The size check rejects a text that is missing or appears
// twice.
void SetCurrent(QListWidget *list, const QString &text) {
    const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list->setCurrentItem(items.first());
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void GrapeVarietiesMoveBetweenLists();
    void GrapeVarietiesDoubleClickMoves();
    void GrapeVarietiesDropOnAvailable();
    void GrapeVarietiesReorder_data();
    void GrapeVarietiesReorder();
    void GrapeVarietiesByKeyboard();
    void AppellationPickerClicks();
    void AppellationPickerByKeyboard();
    void AppellationPickerSelectNode();
    void StringListEditorRoundTrip();
};

void TestPickers::GrapeVarietiesMoveBetweenLists() {
    GrapeVarietiesPicker picker;
    QCOMPARE(picker.windowTitle(), QStringLiteral("Grape Varieties Picker"));
    picker.SetAvailableItems({QStringLiteral("Syrah"), QStringLiteral("merlot"),
                              QStringLiteral("Grenache"), QStringLiteral("Cabernet Franc")});
    // The list comes back sorted whatever the insertion order, and without regard to case: the
    // lowercase merlot sorts between Grenache and Syrah rather than after Syrah.
    QCOMPARE(picker.AvailableItems(),
             (QStringList{"Cabernet Franc", "Grenache", "merlot", "Syrah"}));

    // Without a current entry nothing moves.
    picker.RightSpeedButtonClick();
    picker.LeftSpeedButtonClick();
    QCOMPARE(picker.SelectedItems(), QStringList());

    QListWidget *available = List(picker, "AvailableGrapeVarietiesListBox");
    QListWidget *selected = List(picker, "SelectedGrapeVarietiesListBox");
    SetCurrent(available, QStringLiteral("Grenache"));
    picker.RightSpeedButtonClick();
    SetCurrent(available, QStringLiteral("Cabernet Franc"));
    // A drop on the selected list whose source is the available list, with both rows at -1, moves
    // the available list's current entry to the end of the selected list, as the right button did
    // for Grenache; arrival order puts Grenache before Cabernet Franc.
    picker.SelectedGrapeVarietiesListBoxDragDrop(PickerList::Available, -1, -1);
    QCOMPARE(picker.SelectedItems(), (QStringList{"Grenache", "Cabernet Franc"}));
    QCOMPARE(picker.AvailableItems(), (QStringList{"merlot", "Syrah"}));

    // Back to the available list in alphabetical place, not at the end.
    SetCurrent(selected, QStringLiteral("Grenache"));
    picker.LeftSpeedButtonClick();
    QCOMPARE(picker.AvailableItems(), (QStringList{"Grenache", "merlot", "Syrah"}));
    QCOMPARE(picker.SelectedItems(), QStringList{"Cabernet Franc"});
    // After its entry leaves the selected list nothing there is current, so a further left-button
    // click moves nothing until another entry is chosen.
    QCOMPARE(selected->currentRow(), -1);
}

void TestPickers::GrapeVarietiesDoubleClickMoves() {
    GrapeVarietiesPicker picker;
    picker.SetAvailableItems({QStringLiteral("Merlot"), QStringLiteral("Syrah")});
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QListWidget *available = List(picker, "AvailableGrapeVarietiesListBox");
    QVERIFY(available->hasFocus());
    // Row 1 is Syrah because the available list is sorted; its rectangle is only meaningful once
    // the window has been exposed.
    const QPoint syrah = available->visualItemRect(available->item(1)).center();
    // The single click makes Syrah current first, so the double-click acts on it and not on the
    // entry the focus started on.
    QTest::mouseClick(available->viewport(), Qt::LeftButton, {}, syrah);
    QTest::mouseDClick(available->viewport(), Qt::LeftButton, {}, syrah);
    QCOMPARE(picker.SelectedItems(), QStringList{"Syrah"});

    QListWidget *selected = List(picker, "SelectedGrapeVarietiesListBox");
    const QPoint first = selected->visualItemRect(selected->item(0)).center();
    QTest::mouseClick(selected->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(selected->viewport(), Qt::LeftButton, {}, first);
    // Syrah returns to its sorted place after Merlot, not to the end of the list.
    QCOMPARE(picker.AvailableItems(), (QStringList{"Merlot", "Syrah"}));
}

void TestPickers::GrapeVarietiesByKeyboard() {
    GrapeVarietiesPicker picker;
    picker.SetAvailableItems({QStringLiteral("Merlot"), QStringLiteral("Syrah")});
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QListWidget *available = List(picker, "AvailableGrapeVarietiesListBox");
    QListWidget *selected = List(picker, "SelectedGrapeVarietiesListBox");
    auto *right = picker.findChild<QWidget *>(QStringLiteral("RightSpeedButton"));
    auto *left = picker.findChild<QWidget *>(QStringLiteral("LeftSpeedButton"));
    QVERIFY(available->hasFocus());

    // Enter on a list with a selected entry moves it, as a double-click does; the picker stays.
    QTest::keyClick(available, Qt::Key_Space); // selects the entry the focus is on
    // Return only moves an entry when the list has a selected one, so this precondition is checked
    // before Enter is sent.
    QVERIFY(!available->selectedItems().isEmpty());
    QTest::keyClick(available, Qt::Key_Return);
    QVERIFY(picker.isVisible());
    QCOMPARE(picker.SelectedItems(), QStringList{"Merlot"});

    // Tab goes from each list to the button that moves its entries, then on to the other list.
    QTest::keyClick(available, Qt::Key_Down);
    // The Down press made Syrah, the only entry left, current, so the right button reached by Tab
    // has something to move.
    QTest::keyClick(available, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), right);
    QTest::keyClick(right, Qt::Key_Space);
    QCOMPARE(picker.SelectedItems(), (QStringList{"Merlot", "Syrah"}));
    QTest::keyClick(right, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), left);
    QTest::keyClick(left, Qt::Key_Tab);
    // The focus order is available list, right button, left button, selected list; the Shift+Tab
    // below walks it backwards to the left button.
    QCOMPARE(QApplication::focusWidget(), selected);
    // Space selects Merlot, the first entry of the selected list, which the left button then moves
    // back.
    QTest::keyClick(selected, Qt::Key_Space);
    QTest::keyClick(selected, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), left);
    // Enter on a move button moves, it does not close the picker.
    QTest::keyClick(left, Qt::Key_Return);
    QVERIFY(picker.isVisible());
    QCOMPARE(picker.SelectedItems(), QStringList{"Syrah"});
    QCOMPARE(picker.AvailableItems(), QStringList{"Merlot"});

    // Without a selected entry, Enter is OK.
    QTest::keyClick(left, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), selected);
    // Once the left button has moved Merlot, nothing in the selected list is selected, so Return
    // falls through to accepting the dialog.
    QVERIFY(selected->selectedItems().isEmpty());
    QTest::keyClick(selected, Qt::Key_Return);
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Accepted));
}

void TestPickers::GrapeVarietiesDropOnAvailable() {
    // Whichever list the drag started from, a drop on the available list moves the selected
    // list's current entry back.
    for (PickerList source : {PickerList::Available, PickerList::Selected}) {
        GrapeVarietiesPicker picker;
        picker.SetAvailableItems({QStringLiteral("Merlot")});
        picker.SetSelectedItems({QStringLiteral("Syrah"), QStringLiteral("Aligote")});
        // Nothing is current in the selected list yet, so this drop moves nothing, whichever list
        // it started from.
        picker.AvailableGrapeVarietiesListBoxDragDrop(source);
        QCOMPARE(picker.AvailableItems(), QStringList{"Merlot"});
        SetCurrent(List(picker, "SelectedGrapeVarietiesListBox"), QStringLiteral("Aligote"));
        // Aligote goes into its sorted place before Merlot rather than being appended.
        picker.AvailableGrapeVarietiesListBoxDragDrop(source);
        QCOMPARE(picker.AvailableItems(), (QStringList{"Aligote", "Merlot"}));
        QCOMPARE(picker.SelectedItems(), QStringList{"Syrah"});
    }
}

// Each row gives the row pressed, the row dropped on and the order expected. A drop row of -1
// means below the last entry; a press row of -1 means the press hit no entry.
void TestPickers::GrapeVarietiesReorder_data() {
    QTest::addColumn<int>("pressRow");
    QTest::addColumn<int>("dropRow");
    QTest::addColumn<QStringList>("order");

    // Dragging downwards puts the entry after its target: second leaves row 1 and lands after
    // fourth.
    QTest::newRow("second onto fourth")
        << 1 << 3 << QStringList{"first", "third", "fourth", "second"};
    // Dragging upwards puts the entry before its target: fourth lands ahead of second.
    QTest::newRow("fourth onto second")
        << 3 << 1 << QStringList{"first", "fourth", "second", "third"};
    QTest::newRow("below the last entry")
        << 0 << -1 << QStringList{"second", "third", "fourth", "first"};
    // Dropping an entry on its own row, or pressing outside every entry, leaves kFour as it was.
    QTest::newRow("onto itself") << 2 << 2 << kFour;
    QTest::newRow("press not on an entry") << -1 << 1 << kFour;
}

void TestPickers::GrapeVarietiesReorder() {
    QFETCH(int, pressRow);
    QFETCH(int, dropRow);
    QFETCH(QStringList, order);
    GrapeVarietiesPicker picker;
    picker.SetAvailableItems({QStringLiteral("Merlot")});
    picker.SetSelectedItems(kFour);
    // A drag within the selected list must leave the available list untouched, which the last
    // comparison checks.
    picker.SelectedGrapeVarietiesListBoxDragDrop(PickerList::Selected, pressRow, dropRow);
    QCOMPARE(picker.SelectedItems(), order);
    QCOMPARE(picker.AvailableItems(), QStringList{"Merlot"});
}

void TestPickers::AppellationPickerClicks() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"Pommard", "Bourgogne", "France"});
    cellar.Appellations().AppendRow({"Barolo", "Piemonte", "Italy"});
    AppellationPicker picker;
    QCOMPARE(picker.windowTitle(), QStringLiteral("Appellation Picker"));
    // Only the tree member of the builder's result is handed to the picker.
    picker.SetTree(BuildAppellationTree(cellar.Appellations(), {}, {}).tree);
    auto *tree = picker.findChild<QTreeWidget *>(QStringLiteral("AppellationTreeView"));
    auto *ok = picker.findChild<QPushButton *>(QStringLiteral("OKButton"));
    QVERIFY(tree && ok);
    QVERIFY(!ok->isEnabled());
    // These view settings are pinned so that any change to the dialog's setup is caught here.
    QCOMPARE(tree->indentation(), 19);
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    tree->expandAll();
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(tree->hasFocus());

    // Node numbers come from the picker's tree. Item maps a node to its widget item, and the
    // centre lambda turns that item into a point to click.
    const int france = picker.Tree().FindTreeNodeByText(QStringLiteral("France"));
    const int pommard = picker.Tree().FindTreeNodeByText(QStringLiteral("Pommard"));
    const auto centre = [&](int node) { return tree->visualItemRect(picker.Item(node)).center(); };

    // A double-click on a country neither closes the dialog nor enables OK.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre(france));
    // The click before it made France current, so the double-click acts on France; SelectedNode
    // then reports France even though OK stays off.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre(france));
    QVERIFY(picker.isVisible());
    QVERIFY(!ok->isEnabled());
    QCOMPARE(picker.SelectedNode(), france);
    tree->expandAll(); // the double-click folded the country

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre(pommard));
    QVERIFY(ok->isEnabled());
    QCOMPARE(picker.Item(pommard)->data(0, AppellationPicker::kSelectedIndexRole).toInt(), 2);
    // Moving the selection without a click leaves the button as it was.
    picker.SelectNode(france);
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre(france));
    // A real click on a country turns OK off again, unlike the programmatic SelectNode above.
    QVERIFY(!ok->isEnabled());

    // A double-click on an appellation closes the dialog with OK.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre(pommard));
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, centre(pommard));
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.SelectedNode(), pommard);
}

void TestPickers::AppellationPickerByKeyboard() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"Pommard", "Bourgogne", "France"});
    cellar.Appellations().AppendRow({"Barolo", "Piemonte", "Italy"});
    AppellationPicker picker;
    picker.SetTree(BuildAppellationTree(cellar.Appellations(), {}, {}).tree);
    auto *tree = picker.findChild<QTreeWidget *>(QStringLiteral("AppellationTreeView"));
    auto *ok = picker.findChild<QPushButton *>(QStringLiteral("OKButton"));
    tree->expandAll();
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QVERIFY(tree->hasFocus());
    const int bourgogne = picker.Tree().FindTreeNodeByText(QStringLiteral("Bourgogne"));
    const int pommard = picker.Tree().FindTreeNodeByText(QStringLiteral("Pommard"));

    // France, then down to Bourgogne and Pommard: the appellation enables OK.
    QTest::keyClick(tree, Qt::Key_Home);
    // Home makes France current, and a country leaves OK off.
    QVERIFY(!ok->isEnabled());
    // With the tree fully expanded, two Down presses go from France to Bourgogne and then to
    // Pommard.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(picker.SelectedNode(), pommard);
    QVERIFY(ok->isEnabled());
    // Back up to a region: OK goes off and Enter does nothing.
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(picker.SelectedNode(), bourgogne);
    QVERIFY(!ok->isEnabled());
    // Enter on a region is ignored and the dialog stays open.
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(picker.isVisible());
    // Enter on the appellation accepts it.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.SelectedNode(), pommard);
}

void TestPickers::AppellationPickerSelectNode() {
    Cellar cellar;
    cellar.Appellations().AppendRow({"Pauillac", "Bordeaux/Medoc", "France"});
    AppellationPicker picker;
    picker.SetTree(BuildAppellationTree(cellar.Appellations(), {}, {}).tree);
    const int pauillac = picker.Tree().FindTreeNodeByText(QStringLiteral("Pauillac"));
    // The tree starts collapsed, so any expansion seen below comes from SelectNode.
    QVERIFY(!picker.Item(0)->isExpanded());
    picker.SelectNode(pauillac);
    QCOMPARE(picker.SelectedNode(), pauillac);
    // Every ancestor of the selected node is expanded, not only its parent, so the node itself is
    // visible.
    for (int ancestor : picker.Tree().Ancestors(pauillac))
        QVERIFY(picker.Item(ancestor)->isExpanded());
    // -1 clears the selection, and SelectedNode reports -1 for that state.
    picker.SelectNode(-1);
    QCOMPARE(picker.SelectedNode(), -1);
}

void TestPickers::StringListEditorRoundTrip() {
    StringListEditor editor;
    QCOMPARE(editor.windowTitle(), QStringLiteral("String List Editor"));
    editor.SetTitle(QStringLiteral("Countries Editor"));
    QCOMPARE(editor.windowTitle(), QStringLiteral("Countries Editor"));

    // Check-marked lines, blanks and empty lines come back exactly as they went in.
    const QStringList lines = {QStringLiteral("\u221AFrance"), QStringLiteral("Italy"), QString(),
                               QStringLiteral(" \u221A Spain ")};
    // The check mark, the leading and trailing blanks and the empty middle line all survive the
    // round trip unchanged.
    editor.SetLines(lines);
    QCOMPARE(editor.Lines(), lines);

    auto *memo = editor.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    QVERIFY(memo);
    // Lines reads the memo directly, so an edit made there is seen. The trailing newline yields no
    // empty last line: two lines come back, not three.
    memo->setPlainText(QStringLiteral("\u221APortugal\nChile\n"));
    QCOMPARE(editor.Lines(), (QStringList{"\u221APortugal", "Chile"}));
    // An empty list gives an empty result, not one empty line.
    editor.SetLines({});
    QCOMPARE(editor.Lines(), QStringList());
}

QTEST_MAIN(TestPickers)
#include "test_pickers.moc"
