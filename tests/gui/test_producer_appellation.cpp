/*
 * Drives the producer and appellation editors through a main-window fixture. The fixture's modal
 * runner records each shown dialog's title and answers it with a script that tests can replace.
 * Tests fire commands through the window's actions. A script may inspect the editor and click OK
 * itself before returning a dialog result, so the whole exchange happens inside one trigger call.
 * Each editor is looked up as a child of the window. It is created on first use by triggering its
 * show command with recording off, so creating it leaves no title behind.
 */
#include "MainWindowFixture.h"
#include "editors/AppellationEditor.h"
#include "editors/ProducerEditor.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include <functional>

namespace {

// A main window with three wines, their producers and appellations, and a few checked
// countries. The editors are answered by a script.
struct Fixture : MainWindowFixture {
    // Titles are appended in the order the dialogs ran, so tests compare either the whole list or
    // its last entry.
    QStringList shownTitles; // every editor shown, by title
    // The default script closes every dialog as if cancelled, so a command that shows an editor
    // changes nothing unless a test installs another script.
    std::function<int(QDialog &)> answer = [](QDialog &) { return int(QDialog::Rejected); };
    // While false, the runner records nothing and rejects at once; EditorOf relies on this to
    // create an editor without running a script.
    bool recording = true;

    Fixture() {
        window->Start({});
        window->show();
        // Only Italy, France and Chile are checked. The unchecked Spain and the unchecked
        // lowercase france let tests show that editors offer only checked countries, as Chile,
        // France, Italy.
        window->Options().Countries.items = {{"Italy", true},
                                             {"france", false},
                                             {"France", true},
                                             {"Spain", false},
                                             {"Chile", true}};
        // Each dialog the window runs through the prompter arrives here, so a script answers
        // synchronously inside the triggering call.
        prompter.modalRunner = [this](QDialog &dialog) {
            if (!recording)
                return int(QDialog::Rejected);
            shownTitles.append(dialog.windowTitle());
            return answer(dialog);
        };

        Cellar &cellar = Data();
        cellar.Wines().AppendRow({"Clos A", "", "Margaux", "Bordeaux", "France"});
        cellar.Wines().AppendRow({"Clos A", "", "Chablis", "Burgundy", "France"});
        cellar.Wines().AppendRow({"Clos B", "", "Margaux", "Bordeaux", "France"});
        // The last argument is the row's reference count: Clos B 1, Clos A 2, Clos C 0, matching
        // how many of the three wines name each producer.
        cellar.Producers().AppendRow({"Clos B", "Bordeaux", "France", "Ann", "see http://b.test"},
                                     1);
        cellar.Producers().AppendRow({"Clos A", "Burgundy", "Italy", "", ""}, 2);
        cellar.Producers().AppendRow({"Clos C", "Rioja", "Spain", "", ""}, 0);
        // Margaux is named by two wines and Chablis by one, hence the counts 2 and 1.
        cellar.Appellations().AppendRow({"Margaux", "Bordeaux", "France"}, 2);
        cellar.Appellations().AppendRow({"Chablis", "Burgundy", "France"}, 1);
        // Cleared so that tests can see whether a later command sets the appellations-changed
        // mark.
        cellar.SetAppellationsChanged(false);
    }

    // The table's editor, created by the first command that shows it.
    template <class Editor> Editor &EditorOf(const char *name, QAction *showIt) {
        // The first call triggers the show command with recording off. Later calls find the
        // existing child, so one editor object serves every command in a test.
        if (!window->findChild<Editor *>(QLatin1String(name))) {
            recording = false;
            showIt->trigger();
            recording = true;
        }
        return *window->findChild<Editor *>(QLatin1String(name));
    }
    ProducerEditor &producerEditor() {
        return EditorOf<ProducerEditor>("ProducerEditor", Actions().addProducer);
    }
    AppellationEditor &appellationEditor() {
        return EditorOf<AppellationEditor>("AppellationEditor", Actions().addAppellation);
    }
    TQelListView *view(CellarTableKind kind) { return View(kind); }
    void select(CellarTableKind kind, const QList<int> &rows) { Select(kind, rows); }
    // Reads cells from the cellar table itself, not the view, so the sort checks below show that
    // the table's own row order changes.
    QStringList row(CellarTableKind kind, int r) { return Data().Table(kind).RowCells(r); }
    // Enter on a table: what a double-click does, on the selection as it is.
    void pressEnter(CellarTableKind kind) { QTest::keyClick(view(kind), Qt::Key_Return); }
};

// On failure, warns with the control's name, so the test log points at the missing control; the
// result is returned either way.
template <typename T> T *Child(QWidget &parent, const char *name) {
    T *child = parent.findChild<T *>(QLatin1String(name));
    if (!child)
        qWarning("no control %s", name);
    return child;
}

// The names of the controls that Tab visits from the first one, the first one included.
QStringList FocusChain(QWidget *first, int count) {
    QStringList names;
    QWidget *widget = first;
    // Asking for one name more than there are controls makes the last name repeat the first, which
    // shows that the chain closes into a loop.
    while (names.size() < count) {
        names.append(widget->objectName());
        // Widgets that take no focus or have no object name are stepped over, so labels and
        // unnamed internal parts do not appear in the list.
        do
            widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty());
    }
    return names;
}

// Returns the text of the first label whose buddy is the field, accelerator ampersand included, or
// an empty string when no label has it as buddy.
QString BuddyText(QWidget &dialog, QWidget *field) {
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->buddy() == field)
            return label->text();
    }
    return QString();
}

} // namespace

class TestProducerAppellation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareGuiTestEnvironment(); }
    void editorControls();
    void requiredFields_data();
    void requiredFields();
    void addProducer();
    void modifyProducer();
    void modifyWithUncheckedCountry();
    void producerProperties();
    void propertiesReferenceLine_data();
    void propertiesReferenceLine();
    void notesLink();
    void appellationAddModifyProperties();
    void deleteAndClear();
    void contextMenu_data();
    void contextMenu();
    void toolBarAndDoubleClick();
};

void TestProducerAppellation::editorControls() {
    Fixture f;
    ProducerEditor &producer = f.producerEditor();
    QCOMPARE(producer.objectName(), QStringLiteral("ProducerEditor"));
    QCOMPARE(producer.parentWidget(), f.window.get());
    // Eight names for seven controls: the eighth repeats ProducerEdit, so Tab from Cancel wraps to
    // the first field.
    QCOMPARE(FocusChain(Child<QWidget>(producer, "ProducerEdit"), 8),
             QStringList({"ProducerEdit", "RegionEdit", "CountryComboBox", "WinemakersEdit",
                          "NotesEdit", "OKButton", "CancelButton", "ProducerEdit"}));
    const QList<std::pair<const char *, QString>> producerLabels = {
        {"ProducerEdit", "&Producer :"},
        {"RegionEdit", "&Region :"},
        {"CountryComboBox", "&Country :"},
        {"WinemakersEdit", "&Winemakers :"},
        {"NotesEdit", "&Notes : "}};
    // Each label's buddy is checked, so the Alt accelerator in its text lands on the matching
    // field.
    for (const auto &[name, text] : producerLabels)
        QCOMPARE(BuddyText(producer, Child<QWidget>(producer, name)), text);
    // Before any row is shown, the reference line reads zero bottles.
    QCOMPARE(Child<QLabel>(producer, "ReferenceCountLabel")->text(),
             QStringLiteral("Producer referenced by 0 bottle(s)"));
    QCOMPARE(Child<QPushButton>(producer, "OKButton")->text(), QStringLiteral("OK"));
    QCOMPARE(Child<QPushButton>(producer, "CancelButton")->text(), QStringLiteral("Cancel"));
    // With OK as the default button, Enter in a text field submits the dialog.
    QVERIFY(Child<QPushButton>(producer, "OKButton")->isDefault());
    // The combo box is not editable, so only a listed country can be chosen.
    QVERIFY(!Child<QComboBox>(producer, "CountryComboBox")->isEditable());

    AppellationEditor &appellation = f.appellationEditor();
    QCOMPARE(appellation.objectName(), QStringLiteral("AppellationEditor"));
    QCOMPARE(FocusChain(Child<QWidget>(appellation, "AppellationEdit"), 6),
             QStringList({"AppellationEdit", "RegionEdit", "CountryComboBox", "OKButton",
                          "CancelButton", "AppellationEdit"}));
    QCOMPARE(BuddyText(appellation, Child<QWidget>(appellation, "AppellationEdit")),
             QStringLiteral("&Appellation :"));
    QCOMPARE(BuddyText(appellation, Child<QWidget>(appellation, "RegionEdit")),
             QStringLiteral("&Region :"));
    QCOMPARE(BuddyText(appellation, Child<QWidget>(appellation, "CountryComboBox")),
             QStringLiteral("&Country :"));
    QCOMPARE(Child<QLabel>(appellation, "ReferenceCountLabel")->text(),
             QStringLiteral("Appellation referenced by 0 bottle(s)"));

    // Shown, each dialog puts the focus on its first field, in every mode.
    for (QDialog *dialog :
         {static_cast<QDialog *>(&producer), static_cast<QDialog *>(&appellation)}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTRY_VERIFY(dialog->focusWidget() != nullptr);
        // The focused widget's name ends in Edit and is not RegionEdit, which leaves only the
        // dialog's first text field.
        QVERIFY(dialog->focusWidget()->objectName().endsWith("Edit"));
        QVERIFY(dialog->focusWidget()->objectName() != "RegionEdit");
        // Rejecting hides each dialog so that the next one is tested on its own.
        dialog->reject();
    }
}

void TestProducerAppellation::requiredFields_data() {
    QTest::addColumn<bool>("appellation");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("countries");
    QTest::addColumn<QString>("message"); // empty: accepted

    // The countries offered by the combo box; an empty list leaves no valid choice.
    const QStringList some = {"France", "Italy"};
    QTest::newRow("producer empty") << false << QStringList{"", "", ""} << some
                                    << "error: The producer value must be non-empty.";
    QTest::newRow("producer region empty") << false << QStringList{"Clos D", "", "France"} << some
                                           << "error: The region value must be non-empty.";
    QTest::newRow("producer country blank") << false << QStringList{"Clos D", "Loire", ""} << some
                                            << "error: The country value must be non-empty.";
    // With no country offered, the typed France cannot be chosen, so the country counts as empty.
    QTest::newRow("producer no countries checked")
        << false << QStringList{"Clos D", "Loire", "France"} << QStringList{}
        << "error: The country value must be non-empty.";
    // Fields made only of spaces pass the emptiness check, and the lowercase italy is accepted
    // against the offered Italy.
    QTest::newRow("producer blanks pass")
        << false << QStringList{" ", "   ", "italy"} << some << QString();
    QTest::newRow("appellation empty") << true << QStringList{"", "", ""} << some
                                       << "error: The appellation value must be non-empty.";
    QTest::newRow("appellation region empty") << true << QStringList{"Pauillac", "", ""} << some
                                              << "error: The region value must be non-empty.";
    QTest::newRow("appellation country blank")
        << true << QStringList{"Pauillac", "Bordeaux", ""} << some
        << "error: The country value must be non-empty.";
    QTest::newRow("appellation complete")
        << true << QStringList{"Pauillac", "Bordeaux", "France"} << some << QString();
}

void TestProducerAppellation::requiredFields() {
    QFETCH(bool, appellation);
    QFETCH(QStringList, values);
    QFETCH(QStringList, countries);
    QFETCH(QString, message);
    // The editor is built without a window and on its own prompter, so the error text can be read
    // back with TakeAsked.
    ScriptedPrompter prompter;
    std::unique_ptr<QDialog> dialog;
    bool accepted = false;
    if (appellation) {
        auto *editor = new AppellationEditor(prompter);
        dialog.reset(editor);
        editor->SetCountries(countries);
        editor->SetValues(values);
        // Forcing Rejected first means that an Accepted result afterwards can only have come from
        // OKButtonClick.
        editor->setResult(QDialog::Rejected);
        accepted = editor->OKButtonClick();
    } else {
        auto *editor = new ProducerEditor(prompter);
        dialog.reset(editor);
        editor->SetCountries(countries);
        // The producer editor takes five values; winemakers and notes are not required, so they
        // are left empty.
        editor->SetValues(values + QStringList{"", ""});
        editor->setResult(QDialog::Rejected);
        accepted = editor->OKButtonClick();
    }
    // An empty expected message means that no prompt was shown at all.
    QCOMPARE(prompter.TakeAsked(), message);
    QCOMPARE(accepted, message.isEmpty());
    QCOMPARE(dialog->result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void TestProducerAppellation::addProducer() {
    Fixture f;
    ProducerEditor &editor = f.producerEditor();
    // Sorting first lets the test check that an added row is placed by the table's last sort
    // rather than appended.
    f.view(CellarTableKind::Producers)->Sort(0, true); // Clos A, Clos B, Clos C
    QCOMPARE(f.row(CellarTableKind::Producers, 0).first(), QStringLiteral("Clos A"));
    // Because the script must return an int, the checks sit in an inner void lambda; a failing
    // QVERIFY returns from that lambda, and the script still returns a result.
    f.answer = [&](QDialog &) {
        // Add mode: editable, blank texts, the top country, no reference line, OK the default.
        [&] {
            QVERIFY(editor.IsEditable());
            QVERIFY(!Child<QLineEdit>(editor, "NotesEdit")->isReadOnly());
            QVERIFY(Child<QComboBox>(editor, "CountryComboBox")->isEnabled());
            QVERIFY(Child<QLabel>(editor, "ReferenceCountLabel")->isHidden());
            QVERIFY(!Child<QPushButton>(editor, "OKButton")->isHidden());
            QVERIFY(Child<QPushButton>(editor, "OKButton")->isDefault());
            QVERIFY(!Child<QPushButton>(editor, "CancelButton")->isDefault());
            QVERIFY(!editor.NotesHandPointer());
            // Only checked countries are offered, sorted, and without the unchecked lowercase
            // france.
            QCOMPARE(editor.Countries(), QStringList({"Chile", "France", "Italy"}));
            QCOMPARE(editor.Values(), QStringList({"", "", "France", "", ""}));
        }();
        // Wines already name "Clos A"; a producer added here still starts at 0.
        editor.SetValues({"Aaa", "Loire", "chile", "Bea", "notes"});
        return editor.OKButtonClick() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    TRIGGER(f.Actions().addProducer);
    QCOMPARE(f.shownTitles, QStringList({"Add Producer"}));
    // Adding a producer marks the document modified, but not the appellations.
    QVERIFY(f.window->Modified());
    QVERIFY(!f.window->Data().AppellationsChanged());
    QCOMPARE(f.window->Data().Producers().RowCount(), 4);
    // Re-sorted with the table's last sort.
    QCOMPARE(f.row(CellarTableKind::Producers, 0),
             QStringList({"Aaa", "Loire", "Chile", "Bea", "notes"}));
    QCOMPARE(f.window->Data().Producers().ReferenceCount(0), 0);
    // The status text counts the new row: 3 + 1 = 4 producers.
    QVERIFY(f.window->StatusText().contains("4 producer(s)"));

    // Cancel changes nothing; with no country checked the list stays blank.
    f.window->SetModified(false);
    // Replaces the country options with one unchecked entry, so the editor has nothing to offer.
    f.window->Options().Countries.items = {{"France", false}};
    f.answer = [&](QDialog &) {
        [&] {
            QVERIFY(editor.Countries().isEmpty());
            QCOMPARE(editor.Country(), QString());
        }();
        return int(QDialog::Rejected);
    };
    TRIGGER(f.Actions().addProducer);
    QVERIFY(!f.window->Modified());
    QCOMPARE(f.window->Data().Producers().RowCount(), 4);
    // Cancel ends the command without any prompt.
    QVERIFY(f.prompter.asked.isEmpty());
}

void TestProducerAppellation::modifyProducer() {
    Fixture f;
    ProducerEditor &editor = f.producerEditor();
    f.select(CellarTableKind::Producers, {1}); // Clos A, count 2
    f.answer = [&](QDialog &) {
        [&] {
            QVERIFY(editor.IsEditable());
            QVERIFY(Child<QLabel>(editor, "ReferenceCountLabel")->isHidden());
            // Modify fills the editor from the selected row in column order: producer, region,
            // country, winemakers, notes.
            QCOMPARE(editor.Values(), QStringList({"Clos A", "Burgundy", "Italy", "", ""}));
        }();
        editor.SetProducer("Clos Z");
        editor.SetWinemakers("Zoe");
        return editor.OKButtonClick() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    TRIGGER(f.Actions().addProducer);
    QCOMPARE(f.shownTitles, QStringList({"Modify Producer"}));
    QVERIFY(f.window->Modified());
    // Modify replaces the row in place, so the count stays at 3.
    QCOMPARE(f.window->Data().Producers().RowCount(), 3);
    QCOMPARE(f.row(CellarTableKind::Producers, 1),
             QStringList({"Clos Z", "Burgundy", "Italy", "Zoe", ""}));
    // The renamed producer keeps its count; the wines keep the old name.
    QCOMPARE(f.window->Data().Producers().ReferenceCount(1), 2);
    QCOMPARE(f.window->Data().Wines().Cell(0, 0), QStringLiteral("Clos A"));
    // The old name is no longer found among the producers.
    QCOMPARE(f.window->Data().Producers().FindListItem("Clos A"), -1);

    // Two rows selected: Add, not Modify.
    f.select(CellarTableKind::Producers, {0, 1});
    // With two rows selected, the editor opens blank, as for Add.
    f.answer = [&](QDialog &) {
        [&] { QCOMPARE(editor.Producer(), QString()); }();
        return int(QDialog::Rejected);
    };
    TRIGGER(f.Actions().addProducer);
    QCOMPARE(f.shownTitles.last(), QStringLiteral("Add Producer"));
}

void TestProducerAppellation::modifyWithUncheckedCountry() {
    Fixture f;
    ProducerEditor &editor = f.producerEditor();
    f.select(CellarTableKind::Producers, {2}); // Clos C of Spain, which is not checked
    bool accepted = true;
    f.answer = [&](QDialog &) {
        // A stored country that is not checked is not offered, so the combo box opens empty and OK
        // must refuse.
        [&] { QCOMPARE(editor.Country(), QString()); }();
        accepted = editor.OKButtonClick();
        return int(QDialog::Rejected); // the user gives up
    };
    TRIGGER(f.Actions().addProducer);
    QVERIFY(!accepted);
    QCOMPARE(f.prompter.TakeAsked(), QStringLiteral("error: The country value must be non-empty."));
    // The row keeps Spain because the dialog was cancelled after OK was refused.
    QCOMPARE(f.row(CellarTableKind::Producers, 2).at(2), QStringLiteral("Spain"));
    QVERIFY(!f.window->Modified());
}

void TestProducerAppellation::producerProperties() {
    Fixture f;
    ProducerEditor &editor = f.producerEditor();
    QVERIFY(!f.Action("Properties2")->isEnabled()); // nothing selected: nothing to show

    f.select(CellarTableKind::Producers, {0}); // Clos B, count 1, notes with a web link
    f.answer = [&](QDialog &) {
        [&] {
            // In Properties mode every field is read-only, the combo box is disabled, the
            // reference line is shown, OK is hidden and Cancel is the default, so Enter closes.
            QVERIFY(!editor.IsEditable());
            for (const char *name : {"ProducerEdit", "RegionEdit", "WinemakersEdit", "NotesEdit"})
                QVERIFY2(Child<QLineEdit>(editor, name)->isReadOnly(), name);
            QVERIFY(!Child<QComboBox>(editor, "CountryComboBox")->isEnabled());
            QVERIFY(!Child<QLabel>(editor, "ReferenceCountLabel")->isHidden());
            QVERIFY(Child<QPushButton>(editor, "OKButton")->isHidden());
            QVERIFY(Child<QPushButton>(editor, "CancelButton")->isDefault());
            QVERIFY(!Child<QPushButton>(editor, "OKButton")->isDefault());
            QCOMPARE(editor.Values(),
                     QStringList({"Clos B", "Bordeaux", "France", "Ann", "see http://b.test"}));
            // Notes that contain a web address switch the notes field to the hand pointer.
            QVERIFY(editor.NotesHandPointer());
            QCOMPARE(Child<QLineEdit>(editor, "NotesEdit")->cursor().shape(),
                     Qt::PointingHandCursor);
            // One of the three wines names Clos B: 1 / 3 gives 33.33% with two decimals.
            QCOMPARE(editor.ReferenceLine(),
                     QStringLiteral("Producer referenced by 1 bottle(s) [33.33%]"));
        }();
        // An edit made in Properties mode is dropped even when the dialog returns Accepted, as the
        // row and modified checks show.
        editor.SetProducer("changed in the dialog");
        return int(QDialog::Accepted);
    };
    TRIGGER(f.Action("Properties2"));
    QCOMPARE(f.shownTitles, QStringList({"Producer Properties"}));
    QCOMPARE(f.row(CellarTableKind::Producers, 0).first(), QStringLiteral("Clos B"));
    QVERIFY(!f.window->Modified());

    // Notes without a web address keep the normal pointer; Add / Modify always resets it.
    f.select(CellarTableKind::Producers, {1});
    f.answer = [&](QDialog &) {
        [&] {
            QVERIFY(!editor.NotesHandPointer());
            QCOMPARE(Child<QLineEdit>(editor, "NotesEdit")->cursor().shape(), Qt::IBeamCursor);
        }();
        return int(QDialog::Rejected);
    };
    TRIGGER(f.Action("Properties2"));
    // Clos B's notes set the hand pointer in Properties. Add or Modify afterwards must restore the
    // text cursor.
    f.select(CellarTableKind::Producers, {0});
    // Runs with the previous step's script, which rejects, so nothing changes.
    TRIGGER(f.Actions().addProducer);
    QCOMPARE(Child<QLineEdit>(editor, "NotesEdit")->cursor().shape(), Qt::IBeamCursor);
    // After Properties, Add shows the editable dialog again without the reference line.
    QVERIFY(editor.IsEditable());
    QVERIFY(Child<QLabel>(editor, "ReferenceCountLabel")->isHidden());
    QVERIFY(!Child<QPushButton>(editor, "OKButton")->isHidden());
}

void TestProducerAppellation::propertiesReferenceLine_data() {
    // Columns: the producer row to show, whether to empty the wine table first, the separator the
    // locale should give, and the expected line.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("clearWines");
    QTest::addColumn<QChar>("decimal");
    QTest::addColumn<QString>("line");

    // Clos B has 1 of 3 wines, so 33.33%; Clos A below has 2 of 3, so 66.666... rounds to 66.67%.
    QTest::newRow("one of three") << 0 << false << QChar('.')
                                  << "Producer referenced by 1 bottle(s) [33.33%]";
    QTest::newRow("two of three") << 1 << false << QChar('.')
                                  << "Producer referenced by 2 bottle(s) [66.67%]";
    QTest::newRow("desktop comma")
        << 1 << false << QChar(',') << "Producer referenced by 2 bottle(s) [66,67%]";
    // Clos C has 0 of 3, still written with two decimals as 0.00%.
    QTest::newRow("none of three")
        << 2 << false << QChar('.') << "Producer referenced by 0 bottle(s) [0.00%]";
    // With no wines, Clos A's stored count stays 2, but the percentage is written as a bare 0%
    // with no decimals.
    QTest::newRow("no wines at all")
        << 1 << true << QChar(',') << "Producer referenced by 0 bottle(s) [0%]";
}

void TestProducerAppellation::propertiesReferenceLine() {
    QFETCH(int, row);
    QFETCH(bool, clearWines);
    QFETCH(QChar, decimal);
    QFETCH(QString, line);
    // The program writes percentages with the desktop's decimal separator.
    QLocale::setDefault(decimal == QLatin1Char(',') ? QLocale(QLocale::German)
                                                    : QLocale(QLocale::English));
    // German gives the comma and English the point. The default applies only while the fixture is
    // built, yet the expected line still uses the chosen separator.
    Fixture f;
    // Restoring C keeps the changed default from reaching later test functions.
    QLocale::setDefault(QLocale::c());
    if (clearWines) {
        f.window->Data().Wines().Clear(); // the counts are left as they were
        QCOMPARE(f.window->Data().Producers().ReferenceCount(row), 2);
    }
    f.select(CellarTableKind::Producers, {row});
    TRIGGER(f.Action("Properties2"));
    QCOMPARE(f.shownTitles, QStringList({"Producer Properties"}));
    QCOMPARE(f.producerEditor().ReferenceLine(), line);
}

void TestProducerAppellation::notesLink() {
    ScriptedPrompter prompter;
    ProducerEditor editor(prompter);
    QStringList opened;
    // The opener is replaced by one that only records, so the cases can check exactly which links
    // would be opened.
    editor.SetLinkOpener([&opened](const QString &link) { opened.append(link); });

    // Only web addresses are opened: notes come from documents and imports.
    const QList<std::pair<QString, QString>> cases = {
        {"visit https://clos.test/a?b=1 soon", "https://clos.test/a?b=1"},
        {"HTTP://CLOS.TEST", "HTTP://CLOS.TEST"},
        {"file:///usr/bin/xterm", ""},
        {"smb://server/share/run.exe", ""},
        {"javascript://%0aalert(1)", ""},
        {"no link at all", ""},
        {"http://", ""},
        {"", ""}};
    // Each case checks the extractor and the double-click together. Other schemes, a scheme with
    // nothing after it and empty notes yield no link. An uppercase scheme is accepted and kept as
    // written.
    for (const auto &[notes, link] : cases) {
        QCOMPARE(ProducerEditor::WebLinkInNotes(notes), link);
        opened.clear();
        editor.SetNotes(notes);
        editor.NotesEditDblClick();
        QCOMPARE(opened, link.isEmpty() ? QStringList() : QStringList{link});
    }

    // A single click opens only with the hand pointer.
    editor.SetNotes("see http://a.test");
    opened.clear();
    // With the hand pointer off, a single click must not open the link.
    editor.SetNotesHandPointer(false);
    editor.NotesEditClick();
    QVERIFY(opened.isEmpty());
    editor.SetNotesHandPointer(true);
    editor.NotesEditClick();
    QCOMPARE(opened, QStringList({"http://a.test"}));

    // Through the mouse: a double-click opens the link once, whatever the pointer.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *notes = Child<QLineEdit>(editor, "NotesEdit");
    // The test expects exactly one opening from this whole click, double-click and release
    // sequence, with the hand pointer either on or off.
    const auto doubleClick = [notes] {
        QTest::mouseClick(notes, Qt::LeftButton);
        QTest::mouseDClick(notes, Qt::LeftButton);
        QTest::mouseRelease(notes, Qt::LeftButton);
    };
    for (bool hand : {true, false}) {
        editor.SetNotesHandPointer(hand);
        opened.clear();
        doubleClick();
        QCOMPARE(opened, QStringList({"http://a.test"}));
        opened.clear();
        QTest::mouseClick(notes, Qt::LeftButton);
        // A lone click opens once with the hand pointer and not at all without it.
        QCOMPARE(opened.size(), hand ? 1 : 0);
    }
    editor.reject();

    // With the desktop's own opener, a link it cannot open is reported with its address (the
    // test platform opens nothing).
    ProducerEditor desktopEditor(prompter);
    // This editor keeps its default opener, so the failure goes through the prompter, with the
    // address quoted in the message.
    desktopEditor.SetNotes("see https://clos.invalid/");
    desktopEditor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&desktopEditor));
    QTest::mouseDClick(Child<QLineEdit>(desktopEditor, "NotesEdit"), Qt::LeftButton);
    QCOMPARE(prompter.TakeAsked(),
             QStringLiteral("error: The address \"https://clos.invalid/\" can't be opened."));
}

void TestProducerAppellation::appellationAddModifyProperties() {
    Fixture f;
    AppellationEditor &editor = f.appellationEditor();
    f.answer = [&](QDialog &) {
        [&] {
            QVERIFY(editor.IsEditable());
            QVERIFY(Child<QLabel>(editor, "ReferenceCountLabel")->isHidden());
            QVERIFY(Child<QPushButton>(editor, "OKButton")->isDefault());
            // Add opens with appellation and region blank and France chosen.
            QCOMPARE(editor.Values(), QStringList({"", "", "France"}));
        }();
        editor.SetValues({"Pauillac", "Bordeaux", "France"});
        return editor.OKButtonClick() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    TRIGGER(f.Actions().addAppellation);
    QCOMPARE(f.shownTitles.last(), QStringLiteral("Add Appellation"));
    // The new appellation goes in after the two existing rows, at row 2, with a count of 0.
    QCOMPARE(f.row(CellarTableKind::Appellations, 2),
             QStringList({"Pauillac", "Bordeaux", "France"}));
    QCOMPARE(f.window->Data().Appellations().ReferenceCount(2), 0);
    QVERIFY(f.window->Modified());
    // Unlike adding a producer, adding an appellation sets the appellations-changed mark as well
    // as the modified mark.
    QVERIFY(f.window->Data().AppellationsChanged());
    QVERIFY(f.window->StatusText().contains("3 appellation(s)"));

    // Modify keeps the count; Cancel sets no mark.
    f.window->SetModified(false);
    f.window->Data().SetAppellationsChanged(false);
    f.select(CellarTableKind::Appellations, {0});
    // Cancel on Modify leaves both marks clear.
    f.answer = [&](QDialog &) { return int(QDialog::Rejected); };
    TRIGGER(f.Actions().addAppellation);
    QCOMPARE(f.shownTitles.last(), QStringLiteral("Modify Appellation"));
    QVERIFY(!f.window->Modified());
    QVERIFY(!f.window->Data().AppellationsChanged());
    f.answer = [&](QDialog &) {
        [&] { QCOMPARE(editor.Values(), QStringList({"Margaux", "Bordeaux", "France"})); }();
        editor.SetRegion("Bordeaux/Medoc");
        return editor.OKButtonClick() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    TRIGGER(f.Actions().addAppellation);
    QCOMPARE(f.row(CellarTableKind::Appellations, 0),
             QStringList({"Margaux", "Bordeaux/Medoc", "France"}));
    // Margaux keeps its count of 2 after the region change.
    QCOMPARE(f.window->Data().Appellations().ReferenceCount(0), 2);
    QVERIFY(f.window->Modified());
    QVERIFY(f.window->Data().AppellationsChanged());

    f.window->SetModified(false);
    f.window->Data().SetAppellationsChanged(false);
    f.answer = [&](QDialog &) {
        [&] {
            QVERIFY(!editor.IsEditable());
            QVERIFY(!Child<QComboBox>(editor, "CountryComboBox")->isEnabled());
            QVERIFY(Child<QPushButton>(editor, "OKButton")->isHidden());
            QVERIFY(Child<QPushButton>(editor, "CancelButton")->isDefault());
            // Margaux is named by 2 of the 3 wines: 66.67%.
            QCOMPARE(editor.ReferenceLine(),
                     QStringLiteral("Appellation referenced by 2 bottle(s) [66.67%]"));
        }();
        return int(QDialog::Accepted);
    };
    TRIGGER(f.Action("Properties3"));
    QCOMPARE(f.shownTitles.last(), QStringLiteral("Appellation Properties"));
    // Properties sets neither mark, even when the dialog is accepted.
    QVERIFY(!f.window->Modified());
    QVERIFY(!f.window->Data().AppellationsChanged());
}

void TestProducerAppellation::deleteAndClear() {
    Fixture f;
    Cellar &cellar = f.window->Data();
    // The Delete key with nothing selected: nothing removed, the document is still marked
    // modified.
    QTest::keyClick(f.view(CellarTableKind::Producers), Qt::Key_Delete);
    // With nothing selected, all three producer rows remain.
    QCOMPARE(cellar.Producers().RowCount(), 3);
    QVERIFY(f.window->Modified());
    QTest::keyClick(f.view(CellarTableKind::Appellations), Qt::Key_Delete);
    QCOMPARE(cellar.Appellations().RowCount(), 2);
    // The same key on the appellation table sets the appellations-changed mark although nothing is
    // removed.
    QVERIFY(cellar.AppellationsChanged());

    f.window->SetModified(false);
    // Rows 0 and 2 are Clos B and Clos C. Deleting both leaves Clos A, with its count of 2, at row
    // 0.
    f.select(CellarTableKind::Producers, {0, 2});
    TRIGGER(f.Action("Delete2"));
    QCOMPARE(cellar.Producers().RowCount(), 1);
    QCOMPARE(f.row(CellarTableKind::Producers, 0).first(), QStringLiteral("Clos A"));
    QCOMPARE(cellar.Producers().ReferenceCount(0), 2);
    QVERIFY(f.window->Modified());
    QVERIFY(f.window->StatusText().contains("1 producer(s)"));
    // The wines that named a removed producer stay as they were.
    QCOMPARE(cellar.Wines().Cell(2, 0), QStringLiteral("Clos B"));
    QCOMPARE(cellar.Wines().RowCount(), 3);

    cellar.SetAppellationsChanged(false);
    // Row 1 is Chablis, so Margaux is what remains.
    f.select(CellarTableKind::Appellations, {1});
    TRIGGER(f.Action("Delete3"));
    QCOMPARE(cellar.Appellations().RowCount(), 1);
    QCOMPARE(f.row(CellarTableKind::Appellations, 0).first(), QStringLiteral("Margaux"));
    QVERIFY(cellar.AppellationsChanged());

    f.window->SetModified(false);
    cellar.SetAppellationsChanged(false);
    // Clearing producers marks the document but not the appellations.
    TRIGGER(f.Action("Clear2"));
    QCOMPARE(cellar.Producers().RowCount(), 0);
    QVERIFY(f.window->Modified());
    QVERIFY(!cellar.AppellationsChanged());
    QCOMPARE(cellar.Appellations().RowCount(), 1);
    f.window->SetModified(false);
    // Clearing appellations sets both marks and leaves the three wines.
    TRIGGER(f.Action("Clear3"));
    QCOMPARE(cellar.Appellations().RowCount(), 0);
    QVERIFY(f.window->Modified());
    QVERIFY(cellar.AppellationsChanged());
    QCOMPARE(cellar.Wines().RowCount(), 3);
    // The status line lists wines, producers and appellations, separated by dashes.
    QCOMPARE(f.window->StatusText(),
             QStringLiteral("3 wine(s) - 0 producer(s) - 0 appellation(s)"));
}

void TestProducerAppellation::contextMenu_data() {
    QTest::addColumn<bool>("appellations");
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<bool>("doubleClickProperties");
    QTest::addColumn<QString>("addText");
    QTest::addColumn<QString>("enabled"); // Properties, Add, Find, Clear, Delete as 0/1
    QTest::addColumn<QString>("defaultItem");

    // Nothing selected: Properties and Delete are off, Add, Find and Clear are on, and Properties
    // stays the default item because the option is on.
    QTest::newRow("producers, none selected") << false << false << QList<int>{} << true << "Add"
                                              << "01110"
                                              << "Properties2";
    QTest::newRow("producers, one selected") << false << false << QList<int>{1} << true << "Modify"
                                             << "11111"
                                             << "Properties2";
    // Two rows selected: Properties is off and Delete is on. With the option off, Add is the
    // default item and reads Add, not Modify.
    QTest::newRow("producers, two selected, add is default")
        << false << false << QList<int>{0, 2} << false << "Add"
        << "01111"
        << "Add2";
    // On an empty table only Add is enabled.
    QTest::newRow("producers, empty table") << false << true << QList<int>{} << false << "Add"
                                            << "01000"
                                            << "Add2";
    // One appellation selected with the option off: the Add item reads Modify and is the default.
    QTest::newRow("appellations, one selected")
        << true << false << QList<int>{0} << false << "Modify"
        << "11111"
        << "Add3";
    // With the option on, Properties is the default item even when it is disabled on an empty
    // table.
    QTest::newRow("appellations, empty table") << true << true << QList<int>{} << true << "Add"
                                               << "01000"
                                               << "Properties3";
}

void TestProducerAppellation::contextMenu() {
    QFETCH(bool, appellations);
    QFETCH(bool, emptyTable);
    QFETCH(QList<int>, selected);
    QFETCH(bool, doubleClickProperties);
    QFETCH(QString, addText);
    QFETCH(QString, enabled);
    QFETCH(QString, defaultItem);
    Fixture f;
    const CellarTableKind kind =
        appellations ? CellarTableKind::Appellations : CellarTableKind::Producers;
    // The table is cleared before selecting, so an empty table has nothing to select.
    if (emptyTable)
        f.window->Data().Table(kind).Clear();
    f.window->Options().HandleDoubleClicksAsPropertiesDisplay = doubleClickProperties;
    f.select(kind, selected);
    const QString suffix = appellations ? "3" : "2";
    // The context-menu key opens the table's menu.
    f.window->ShowPage(kind);
    // A keyboard-reason context-menu event sent to the viewport opens the table's popup, as the
    // menu key would; its global position is derived from the same local point.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                              f.view(kind)->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(f.view(kind)->viewport(), &request);
    auto *menu = f.window->findChild<QMenu *>("PopupMenu" + suffix);
    QVERIFY(menu && menu->isVisible());
    // Hidden at once so that its actions can be read without leaving a popup open.
    menu->hide();
    const QStringList names = {"Properties", "Add", "Find", "Clear", "Delete"};
    const QStringList texts = {"Properties", addText, "Find...", "Clear", "Delete"};
    QString states;
    for (int i = 0; i < names.size(); ++i) {
        auto *action = menu->findChild<QAction *>(names.at(i) + suffix);
        QVERIFY2(action, qPrintable(names.at(i)));
        QCOMPARE(action->text(), texts.at(i));
        // Builds a 0/1 string in the same item order as the data column.
        states += action->isEnabled() ? '1' : '0';
    }
    QCOMPARE(states, enabled);
    QVERIFY(menu->defaultAction());
    QCOMPARE(menu->defaultAction()->objectName(), defaultItem);

    // The items run their commands.
    if (!emptyTable && !selected.isEmpty()) {
        const int rows = f.window->Data().Table(kind).RowCount();
        TRIGGER(menu->findChild<QAction *>("Delete" + suffix));
        // Delete removes exactly the selected rows.
        QCOMPARE(f.window->Data().Table(kind).RowCount(), rows - int(selected.size()));
    }
    // Add shows the editor once; since Delete showed no dialog, one title is recorded in all.
    TRIGGER(menu->findChild<QAction *>("Add" + suffix));
    QCOMPARE(f.shownTitles.size(), 1);
}

void TestProducerAppellation::toolBarAndDoubleClick() {
    Fixture f;
    // The tool bar's Add always adds; the menu's Add modifies the one selected row.
    f.select(CellarTableKind::Producers, {1});
    // The tool bar's Add acts on the page that is shown, so the page is switched first.
    f.window->ShowPage(CellarTableKind::Producers);
    TRIGGER(f.Actions().add);
    QCOMPARE(f.shownTitles.last(), QStringLiteral("Add Producer"));
    // The tool bar's Add clears the selection before adding.
    QVERIFY(f.view(CellarTableKind::Producers)->SelectedRows().isEmpty());
    f.select(CellarTableKind::Producers, {1});
    TRIGGER(f.Actions().addProducer);
    QCOMPARE(f.shownTitles.last(), QStringLiteral("Modify Producer"));
    f.select(CellarTableKind::Appellations, {0});
    f.window->ShowPage(CellarTableKind::Appellations);
    TRIGGER(f.Actions().add);
    QCOMPARE(f.shownTitles.last(), QStringLiteral("Add Appellation"));

    // Double-click: Properties with the option on, else Add / Modify by the selection.
    f.shownTitles.clear();
    f.select(CellarTableKind::Producers, {1});
    f.select(CellarTableKind::Appellations, {0, 1});
    // The option is on here, so Enter on each table shows Properties; on the appellation table
    // that means the first selected row's properties.
    f.pressEnter(CellarTableKind::Producers);
    f.pressEnter(CellarTableKind::Appellations); // several rows: the first one's properties
    f.window->Options().HandleDoubleClicksAsPropertiesDisplay = false;
    f.pressEnter(CellarTableKind::Producers);
    f.pressEnter(CellarTableKind::Appellations); // two rows selected: Add, not Modify
    QCOMPARE(f.shownTitles, QStringList({"Producer Properties", "Appellation Properties",
                                         "Modify Producer", "Add Appellation"}));
    f.window->Options().HandleDoubleClicksAsPropertiesDisplay = true;
    f.view(CellarTableKind::Producers)->clearSelection();
    f.pressEnter(CellarTableKind::Producers); // nothing selected: nothing shown
    // Still four titles: no editor was shown.
    QCOMPARE(f.shownTitles.size(), 4);
}

QTEST_MAIN(TestProducerAppellation)
#include "test_producer_appellation.moc"
