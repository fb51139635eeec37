/*
 * Tests the conversion between CheckListContent and text lines, in which a leading check mark
 * marks a checked item. When the list is sorted, reading lines inserts items in text order. The
 * tests also cover counting items by state and setting one state or all of them.
 */
#include <QTest>

#include "settings/CheckListRoutines.h"

namespace {

using Items = QList<CheckListContent::Item>;

CheckListContent List(const Items &items, bool sorted) {
    CheckListContent content;
    content.items = items;
    content.sorted = sorted;
    return content;
}

// The mark as a one-character string, so it can be joined to names.
const QString kMark = QString(kCheckMark);

} // namespace

// Lets Items, a list of this type, serve as a QTest data column.
Q_DECLARE_METATYPE(CheckListContent::Item)

class TestCheckListText : public QObject {
    Q_OBJECT
private slots:
    void toStrings() {
        // A checked empty item becomes the bare mark, and unchecked names are written as they are.
        const CheckListContent list =
            List({{"Austria", false}, {"France", true}, {"", true}, {"Italy", false}}, true);
        QCOMPARE(CheckListBoxToStrings(list),
                 QStringList({"Austria", kMark + "France", kMark, "Italy"}));
        // Pins the mark's code point, not only how it is used.
        QCOMPARE(kCheckMark.unicode(), char16_t(0x221A));
    }

    void fromStrings_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<Items>("items");

        // Only a leading mark checks an item; a mark after the name stays part of the text.
        QTest::newRow("mark before the name") << QStringList{kMark + "France", "Italy"} << true
                                              << Items{{"France", true}, {"Italy", false}};
        QTest::newRow("mark after the name is text")
            << QStringList{"France" + kMark} << true << Items{{"France" + kMark, false}};
        // Just one leading mark is removed, and the second stays in the name.
        QTest::newRow("only the first mark goes")
            << QStringList{kMark + kMark + "x"} << false << Items{{kMark + "x", true}};
        QTest::newRow("empty lines are empty items")
            << QStringList{"b", "", kMark} << false << Items{{"b", false}, {"", false}, {"", true}};
        // Sorted insertion ignores case, so "austria" comes first, and each item keeps its own
        // check.
        QTest::newRow("sorted insertion keeps each mark")
            << QStringList{kMark + "Spain", "austria", kMark + "France", "Germany"} << true
            << Items{{"austria", false}, {"France", true}, {"Germany", false}, {"Spain", true}};
        QTest::newRow("unsorted keeps the order")
            << QStringList{kMark + "Spain", "austria"} << false
            << Items{{"Spain", true}, {"austria", false}};
        // The two "Bual" lines keep their input order, the unchecked one first.
        QTest::newRow("equal texts keep their order")
            << QStringList{"Bual", kMark + "Bual", "Abouriou"} << true
            << Items{{"Abouriou", false}, {"Bual", false}, {"Bual", true}};
        QTest::newRow("no lines") << QStringList{} << true << Items{};
    }

    void fromStrings() {
        QFETCH(QStringList, lines);
        QFETCH(bool, sorted);
        QFETCH(Items, items);
        // The "Old" item shows that reading replaces every existing item, while the sorted flag is
        // kept.
        CheckListContent list = List({{"Old", true}}, sorted);
        StringsToCheckListBox(lines, list);
        QCOMPARE(list.items, items);
        QCOMPARE(list.sorted, sorted);
    }

    void roundTrip() {
        CheckListContent list = List({}, true);
        ReplaceCheckListItems(list, {"Zweigelt", "Airén", "Bual", "Bual", "Gouais blanc"}, false);
        // Checks item 1 so that the round trip carries at least one mark.
        SetCheckListBoxState(list, 1, Qt::Checked);
        const CheckListContent before = list;
        StringsToCheckListBox(CheckListBoxToStrings(list), list);
        QCOMPARE(list, before);
    }

    void countAndSetStates() {
        CheckListContent list = List({{"a", false}, {"b", true}, {"c", false}}, false);
        QCOMPARE(CountCheckListBoxState(list, Qt::Checked), 1);
        QCOMPARE(CountCheckListBoxState(list, Qt::Unchecked), 2);
        QCOMPARE(CountCheckListBoxState(list, Qt::PartiallyChecked), 0);

        SetCheckListBoxState(list, 2, Qt::Checked);
        QCOMPARE(list.items[2].checked, true);
        QCOMPARE(CountCheckListBoxState(list, Qt::Checked), 2);

        // An index that is not an item's sets them all.
        for (int index : {-1, 3}) {
            // With three items, -1 and 3 are both outside the list, so all items change.
            SetCheckListBoxState(list, index, Qt::Unchecked);
            QCOMPARE(CountCheckListBoxState(list, Qt::Unchecked), 3);
            SetCheckListBoxState(list, index, Qt::Checked);
            QCOMPARE(CountCheckListBoxState(list, Qt::Unchecked), 0);
        }
        SetCheckListBoxState(list, 0, Qt::PartiallyChecked);
        // Items hold only a bool, and PartiallyChecked leaves item 0 unchecked.
        QCOMPARE(list.items[0].checked, false);
    }
};

QTEST_GUILESS_MAIN(TestCheckListText)
#include "test_check_list_text.moc"
