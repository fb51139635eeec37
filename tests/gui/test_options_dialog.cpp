/*
 * Drives the Options dialog through the main window's Tools > Options action with Qt Test, one
 * scenario per test slot. OptionsFixture replaces the prompter's modal runner, so each dialog runs
 * at once: it is shown, handed to the test's callback for that dialog type, and its result is read
 * back. Helper functions find controls by object name, click and type into them, and open the
 * check-list pop-up menus. Each test builds a fresh fixture, runs one or more dialog sessions,
 * then checks the window's Preferences, the stored settings and the messages the prompter
 * collected.
 */
#include "MainWindowFixture.h"
#include "interchange/DefFile.h"
#include "options/CheckListBox.h"
#include "options/OptionsDialog.h"
#include "pickers/StringListEditor.h"
#include "platform/SystemProxy.h"
#include "settings/CheckListRoutines.h"
#include "views/RecentFilesMenu.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Editor lines that begin with this mark stand for checked items; editRoundTrip builds its lines
// with it and compares items against it.
const QString kMark = QString(kCheckMark);

// The main window after start-up, with Tools > Options answered by a test's hands: each run
// gets the dialog shown as the user sees it and says how it ends.
struct OptionsFixture : MainWindowFixture {
    // Called once for each Options dialog shown; RunOptions replaces it before every run.
    std::function<void(OptionsDialog &)> inOptions;
    // Set directly by a test and called for any string list editor opened while an Options dialog
    // is running.
    std::function<void(StringListEditor &)> inEditor;
    // Counts Options dialog showings only, so RunOptions can prove its action really opened the
    // dialog.
    int shown = 0;

    // An empty settings pointer is passed on unchanged; defaultButtons passes a backend it filled
    // in advance.
    explicit OptionsFixture(std::shared_ptr<MemoryRegistryBackend> settings = {})
        : MainWindowFixture(false, std::move(settings)) {
        // Replaces the modal loop, so a dialog runs synchronously inside the call that opened it,
        // and nested editors come back through this same runner.
        prompter.modalRunner = [this](QDialog &dialog) {
            // Shown first so visibility, focus, geometry and mouse clicks behave as for a real
            // window.
            dialog.show();
            if (auto *options = qobject_cast<OptionsDialog *>(&dialog)) {
                ++shown;
                if (inOptions)
                    inOptions(*options);
            } else if (auto *editor = qobject_cast<StringListEditor *>(&dialog)) {
                if (inEditor)
                    inEditor(*editor);
            }
            // A dialog still visible after the callback was never closed, so the run reports it as
            // Rejected; otherwise result() holds whatever OK or Cancel set when the dialog closed.
            const int result = dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
            // Hiding leaves each dialog closed when the runner returns, even when the callback
            // left it open.
            dialog.hide();
            return result;
        };
        // Started only after the runner is in place, so any dialog raised during start-up also
        // goes through it.
        window->Start({});
    }

    // Tools > Options, run to its end.
    bool RunOptions(std::function<void(OptionsDialog &)> steps) {
        inOptions = std::move(steps);
        // If the action opens no dialog, shown stays at before and the run returns false, which
        // each test then rejects with QVERIFY.
        const int before = shown;
        window->Actions().options->trigger();
        return shown == before + 1;
    }
};

// Logs the missing name before returning null, so a failing test says which control it could not
// find.
template <typename T> T *Find(QWidget &dialog, const char *name) {
    T *child = dialog.findChild<T *>(QLatin1String(name));
    if (!child)
        qWarning("no control %s", name);
    return child;
}

void Click(QWidget &dialog, const char *button) {
    QTest::mouseClick(Find<QAbstractButton>(dialog, button), Qt::LeftButton);
}

// Object names are the prefix plus a fixed suffix, for example "Countries" gives
// "CountriesCheckListBox".
CheckListBox *List(QWidget &dialog, const QString &prefix) {
    return dialog.findChild<CheckListBox *>(prefix + QStringLiteral("CheckListBox"));
}

// Right-clicks the list and returns its pop-up menu as it shows.
QMenu *PopUp(QWidget &dialog, const QString &prefix) {
    CheckListBox *list = List(dialog, prefix);
    // (5, 5) lies inside the viewport, so the event is a right-click on the list's items area.
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    // Sent synchronously, so the menu already exists when it is looked up by name on the next
    // line.
    QApplication::sendEvent(list->viewport(), &event);
    return dialog.findChild<QMenu *>(prefix + QStringLiteral("PopupMenu"));
}

// Actions are found by object name anywhere under the dialog, such as "CountriesCheckAll".
QAction *MenuItem(QWidget &dialog, const QString &name) {
    return dialog.findChild<QAction *>(name);
}

void ChooseFromMenu(QMenu *menu, QAction *item) {
    // Clicks the centre of the item's own rectangle within the menu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// Focus first so the key presses reach the field.
void TypeInto(QWidget *field, const QString &text) {
    field->setFocus();
    // Select all, then Delete, so the typed text replaces the old value instead of being added to
    // it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Keeps only the captions in list order, for comparisons that ignore check marks.
QStringList Texts(const CheckListContent &content) {
    QStringList texts;
    for (const auto &item : content.items)
        texts << item.text;
    return texts;
}

} // namespace

class TestOptionsDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        PrepareGuiTestEnvironment();
        // Clears proxy variables so no test sees a proxy from the environment;
        // proxyEditsFollowTheCheckBox sets one itself only around the calls that read it.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "no_proxy"})
            qunsetenv(name);
    }

    void controlsAndInitialStates();
    void listLength_data();
    void listLength();
    void preferencesDefaultResetsOnlyTheLength();
    void cancelRestoresStoredCheckMarks();
    void popupMenus_data();
    void popupMenus();
    void defaultButtons();
    void editRoundTrip();
    void proxyEditsFollowTheCheckBox();
    void unusablePortRefused();
};

// Checks names, captions, tab order, label buddies and the first values the dialog shows on a
// fresh start.
void TestOptionsDialog::controlsAndInitialStates() {
    OptionsFixture f;
    const Preferences &preferences = f.window->Options();
    QVERIFY(f.RunOptions([&preferences](OptionsDialog &d) {
        QCOMPARE(d.objectName(), QStringLiteral("TForm2"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Options"));
        auto *pages = Find<QTabWidget>(d, "PageControl1");
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("PreferencesTabSheet"));
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i)
            tabs << pages->tabText(i) + ":" + pages->widget(i)->objectName();
        QCOMPARE(tabs,
                 QStringList({"Preferences:PreferencesTabSheet", "Countries:CountriesTabSheet",
                              "Grape Varieties:GrapeVarietiesTabSheet", "Update:UpdateTabSheet"}));

        const QList<std::pair<const char *, QString>> boxes = {
            {"HandleDoubleClicksAsPropertiesDisplayCheckBox",
             "Handle double-clicks as properties display"},
            {"PromptBeforeOverwritingFilesCheckBox", "Prompt before overwriting files"},
            {"AutoPopulateProducersCheckBox", "Auto populate producers"},
            {"AutoPopulateAppellationsCheckBox", "Auto populate appellations"},
            {"UseDefaultAppellationsCheckBox", "Use default appellations"},
            {"SortDataOnMultipleColumnsCheckBox", "Sort data on multiple columns"},
            {"OpenLastOpenedFileAtStartupCheckBox", "Open last opened file at startup"}};
        // Each pair holds an object name and its caption; the checked state is compared against
        // the fixture's stored values.
        for (const auto &[name, caption] : boxes) {
            auto *box = Find<QCheckBox>(d, name);
            QCOMPARE(box->text(), caption);
            // The fixture stores the default appellations as off; every other one is on.
            QCOMPARE(box->isChecked(), QLatin1String(name) != "UseDefaultAppellationsCheckBox");
        }
        // The list length starts at 5 and is kept within 0 to 100.
        auto *length = Find<QSpinBox>(d, "RecentlyUsedFileListEdit");
        QCOMPARE(length->value(), 5);
        QCOMPARE(length->minimum(), 0);
        QCOMPARE(length->maximum(), 100);
        QCOMPARE(Find<QLabel>(d, "Label11")->buddy(), length);
        QCOMPARE(Find<QLabel>(d, "Label11")->text(), QStringLiteral("&Recently used file list :"));

        // Both lists hold their reference list as first loaded, every item checked.
        for (const auto &[prefix, label, content] :
             {std::tuple{"Countries", "Label2", preferences.Countries},
              std::tuple{"GrapeVarieties", "Label1", preferences.GrapeVarieties}}) {
            // Each label's buddy must be its own list, and each list must show the stored
            // reference content unchanged.
            CheckListBox *list = List(d, prefix);
            QCOMPARE(Find<QLabel>(d, label)->buddy(), list);
            QCOMPARE(list->Content(), content);
            // More than 200 items shows the full reference list was loaded, not a short stub.
            QVERIFY(content.items.size() > 200);
            QCOMPARE(CountCheckListBoxState(content, Qt::Unchecked), 0);
            QCOMPARE(
                Find<QPushButton>(d, qPrintable(prefix + QStringLiteral("EditButton")))->text(),
                QStringLiteral("&Edit..."));
        }
        QVERIFY(Texts(List(d, "Countries")->Content()).contains("France"));
        QVERIFY(Texts(List(d, "GrapeVarieties")->Content()).contains("Pinot Noir"));
        QCOMPARE(MenuItem(d, "CountriesCheckAll")->text(), QStringLiteral("Check All"));
        QCOMPARE(MenuItem(d, "GrapeVarietiesUncheckAll")->text(), QStringLiteral("Uncheck All"));

        // With the proxy unused, the address is empty, the port is 80 and both edits are disabled.
        auto *proxy = Find<QCheckBox>(d, "UseProxyServerCheckBox");
        QCOMPARE(proxy->text(), QStringLiteral("Use proxy server for web update"));
        QVERIFY(!proxy->isChecked());
        auto *address = Find<QLineEdit>(d, "ProxyAddressEdit");
        auto *port = Find<QLineEdit>(d, "ProxyPortEdit");
        QCOMPARE(address->text(), QString());
        QCOMPARE(port->text(), QStringLiteral("80"));
        QVERIFY(!address->isEnabled());
        QVERIFY(!port->isEnabled());
        QCOMPARE(Find<QLabel>(d, "Label10")->buddy(), address);
        QCOMPARE(Find<QLabel>(d, "Label19")->buddy(), port);
        QCOMPARE(Find<QPushButton>(d, "UpdateIEButton")->text(), QStringLiteral("System"));
        QCOMPARE(Find<QPushButton>(d, "OKButton")->text(), QStringLiteral("OK"));
        QVERIFY(Find<QPushButton>(d, "OKButton")->isDefault());
        QCOMPARE(Find<QPushButton>(d, "CancelButton")->text(), QStringLiteral("Cancel"));
        // Cancel closes the dialog; the run still counts as one showing.
        Click(d, "CancelButton");
    }));
}

// Each row is typed text and the length then stored. "150" and "99999999999" both end at the
// maximum of 100; in "3x" the letter is not taken, leaving 3.
void TestOptionsDialog::listLength_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("length");
    QTest::newRow("lowered") << "2" << 2;
    QTest::newRow("none") << "0" << 0;
    QTest::newRow("above the range") << "150" << 100;
    QTest::newRow("far above") << "99999999999" << 100;
    QTest::newRow("letters are not taken") << "3x" << 3;
}

void TestOptionsDialog::listLength() {
    QFETCH(QString, typed);
    QFETCH(int, length);
    OptionsFixture f;
    // Five entries, so lengths below five visibly cut the lists.
    const QStringList five = {f.Path("1.xml"), f.Path("2.xml"), f.Path("3.xml"), f.Path("4.xml"),
                              f.Path("5.xml")};
    f.window->RecentDocuments().SetEntries(five);
    f.window->RecentImports().SetEntries(five);
    QVERIFY(f.RunOptions([&typed](OptionsDialog &d) {
        TypeInto(Find<QSpinBox>(d, "RecentlyUsedFileListEdit"), typed);
        Click(d, "OKButton");
    }));
    // OK stores the length both in Options and under the settings key.
    QCOMPARE(f.window->Options().RecentlyUsedFileList, length);
    QCOMPARE(f.window->Settings().GetValue("Options\\RecentlyUsedFileList").toInt(), length);
    // Both history lists are cut at once.
    QCOMPARE(f.window->RecentDocuments().Entries(), five.mid(0, length));
    QCOMPARE(f.window->RecentImports().Entries(), five.mid(0, length));

    // Raising the length again brings nothing back.
    QVERIFY(f.RunOptions([](OptionsDialog &d) {
        TypeInto(Find<QSpinBox>(d, "RecentlyUsedFileListEdit"), "5");
        Click(d, "OKButton");
    }));
    // Dropped entries are gone for good: after length 2, raising the length to 5 still leaves two
    // entries.
    QCOMPARE(f.window->RecentDocuments().Entries(), five.mid(0, length));
}

// The page's Default button restores the length of 5 but leaves the check box the user just turned
// off as it is.
void TestOptionsDialog::preferencesDefaultResetsOnlyTheLength() {
    OptionsFixture f;
    QVERIFY(f.RunOptions([](OptionsDialog &d) {
        TypeInto(Find<QSpinBox>(d, "RecentlyUsedFileListEdit"), "9");
        Click(d, "PromptBeforeOverwritingFilesCheckBox");
        Click(d, "PreferencesDefaultButton");
        QCOMPARE(Find<QSpinBox>(d, "RecentlyUsedFileListEdit")->value(), 5);
        QVERIFY(!Find<QCheckBox>(d, "PromptBeforeOverwritingFilesCheckBox")->isChecked());
        Click(d, "OKButton");
    }));
    QCOMPARE(f.window->Options().RecentlyUsedFileList, 5);
    QVERIFY(!f.window->Options().PromptBeforeOverwritingFiles);
    // The turned-off box is stored as the integer 0.
    QCOMPARE(f.window->Settings().GetValue("Options\\PromptBeforeOverwritingFiles").toInt(), 0);
}

void TestOptionsDialog::cancelRestoresStoredCheckMarks() {
    OptionsFixture f;
    // OK stores the lists as they are: every country checked.
    QVERIFY(f.RunOptions([](OptionsDialog &d) { Click(d, "OKButton"); }));
    // Taken after an OK so the comparison below starts from stored marks.
    const QStringList stored = f.window->Options().CheckedCountries();
    QVERIFY(stored.contains("France"));

    QVERIFY(f.RunOptions([](OptionsDialog &d) {
        CheckListBox *list = List(d, "Countries");
        // Switching to the Countries tab makes the list visible, so it can take focus and key
        // presses.
        Find<QTabWidget>(d, "PageControl1")->setCurrentWidget(list->parentWidget());
        // indexOf returns a qsizetype; it is cast to int for setCurrentRow and item indexing.
        const int france = int(Texts(list->Content()).indexOf("France"));
        list->setFocus();
        list->setCurrentRow(france);
        QTest::keyClick(list, Qt::Key_Space); // unchecks it
        QVERIFY(!list->Content().items[france].checked);
        // The other list is changed through its pop-up menu, so Cancel has to restore both lists.
        QMenu *menu = PopUp(d, "GrapeVarieties");
        ChooseFromMenu(menu, MenuItem(d, "GrapeVarietiesUncheckAll"));
        QVERIFY(List(d, "GrapeVarieties")->Content().items.first().checked == false);
        Click(d, "PromptBeforeOverwritingFilesCheckBox");
        Click(d, "CancelButton");
    }));
    // After Cancel the stored marks and the check box are unchanged, and the prompter got no
    // message.
    QCOMPARE(f.window->Options().CheckedCountries(), stored);
    QVERIFY(f.window->Options().CheckedGrapeVarieties().contains("Pinot Noir"));
    QVERIFY(f.window->Options().PromptBeforeOverwritingFiles);
    QCOMPARE(f.prompter.TakeAsked(), QString());

    // The next showing starts from the restored marks.
    QVERIFY(f.RunOptions([](OptionsDialog &d) {
        // Zero unchecked countries shows the dialog was refilled from the stored marks, not from
        // the cancelled edits.
        QCOMPARE(CountCheckListBoxState(List(d, "Countries")->Content(), Qt::Unchecked), 0);
        Click(d, "CancelButton");
    }));
}

// The same pop-up behaviour is tested for each list prefix.
void TestOptionsDialog::popupMenus_data() {
    QTest::addColumn<QString>("prefix");
    QTest::newRow("countries") << "Countries";
    QTest::newRow("grape varieties") << "GrapeVarieties";
}

void TestOptionsDialog::popupMenus() {
    QFETCH(QString, prefix);
    OptionsFixture f;
    QVERIFY(f.RunOptions([&prefix](OptionsDialog &d) {
        QAction *checkAll = MenuItem(d, prefix + "CheckAll");
        QAction *uncheckAll = MenuItem(d, prefix + "UncheckAll");
        CheckListBox *list = List(d, prefix);
        // Everything checked: only Uncheck All.
        QMenu *menu = PopUp(d, prefix);
        // The menu shows with Check All enabled only if something is unchecked, and Uncheck All
        // enabled only if something is checked.
        QVERIFY(menu->isVisible());
        QVERIFY(!checkAll->isEnabled());
        QVERIFY(uncheckAll->isEnabled());
        ChooseFromMenu(menu, uncheckAll);
        QCOMPARE(CountCheckListBoxState(list->Content(), Qt::Checked), 0);

        // Nothing checked: only Check All.
        menu = PopUp(d, prefix);
        QVERIFY(checkAll->isEnabled());
        QVERIFY(!uncheckAll->isEnabled());
        // Closed without choosing, so the list stays all unchecked for the next step.
        menu->hide();

        // One checked: both.
        list->setFocus();
        // Space on row 3 checks exactly one item, which enables both menu items.
        list->setCurrentRow(3);
        QTest::keyClick(list, Qt::Key_Space);
        menu = PopUp(d, prefix);
        QVERIFY(checkAll->isEnabled());
        QVERIFY(uncheckAll->isEnabled());
        ChooseFromMenu(menu, checkAll);
        QCOMPARE(CountCheckListBoxState(list->Content(), Qt::Unchecked), 0);
        Click(d, "OKButton");
    }));
    const Preferences &p = f.window->Options();
    // After Check All and OK, the number of checked names stored equals the list's full item
    // count.
    QCOMPARE(prefix == "Countries" ? p.CheckedCountries().size() : p.CheckedGrapeVarieties().size(),
             prefix == "Countries" ? p.Countries.items.size() : p.GrapeVarieties.items.size());
}

// Default buttons reload lists from reference files: Countries from a file the test writes, Grape
// Varieties from a file that is absent.
void TestOptionsDialog::defaultButtons() {
    // Reference lists of the test's own: countries in a folder, no grape varieties file at all.
    QTemporaryDir lists;
    auto backend = std::make_shared<MemoryRegistryBackend>();
    {
        // CommonDefFilesPath points at the temporary folder holding Countries.def; DefFilesPath
        // points at a folder that is never created.
        TQelRegistryEnhanced store(backend);
        store.SetKey("Software\\Korvane\\Cuvarium");
        store.SetValue("CommonDefFilesPath", lists.path());
        store.SetValue("DefFilesPath", lists.filePath("missing"));
        // Lists stored once, so that start-up does not look for the files.
        Preferences saved;
        saved.Countries.items = {{"Atlantis", false}, {"Utopia", true}};
        saved.GrapeVarieties.items = {{"Grenache", true}};
        // Saved lists hold different names, so the comparisons below show which source each list
        // came from.
        SaveOptionsToRegistry(saved, store);
    }
    QFile countries(lists.filePath("Countries.def"));
    QVERIFY(countries.open(QIODevice::WriteOnly));
    // Three CRLF-terminated lines. The expected "france", "Italy", "Spain" is a sort that ignores
    // case; a case-sensitive sort would put "france" last.
    countries.write("Spain\r\nfrance\r\nItaly\r\n");
    countries.close();

    OptionsFixture f(backend);
    // Nothing is reported at start-up, since the lists come from the stored settings.
    QCOMPARE(f.prompter.TakeAsked(), QString());
    QVERIFY(f.RunOptions([](OptionsDialog &d) {
        Click(d, "CountriesDefaultButton");
        const CheckListContent content = List(d, "Countries")->Content();
        QCOMPARE(Texts(content), QStringList({"france", "Italy", "Spain"}));
        QCOMPARE(CountCheckListBoxState(content, Qt::Unchecked), 0);

        // With no Grape Varieties file, the list keeps its stored item and mark.
        Click(d, "GrapeVarietiesDefaultButton");
        QCOMPARE(List(d, "GrapeVarieties")->Content().items,
                 QList<CheckListContent::Item>({{"Grenache", true}}));
        Click(d, "OKButton");
    }));
    // The failed load is reported once as an error that names the missing file, and the dialog
    // carries on.
    const QString asked = f.prompter.TakeAsked();
    QVERIFY2(asked.startsWith("error: ") && asked.contains("GrapeVarieties.def"),
             qPrintable(asked));
    // The rest of the dialog went on: the new countries are stored.
    QCOMPARE(f.window->Options().CheckedCountries(), QStringList({"france", "Italy", "Spain"}));
    QCOMPARE(f.window->Options().CheckedGrapeVarieties(), QStringList({"Grenache"}));
}

// The editor shows one line per item, checked items prefixed with kMark; its lines come back as
// sorted items.
void TestOptionsDialog::editRoundTrip() {
    OptionsFixture f;
    QStringList shownLines;
    QString title;
    f.inEditor = [&](StringListEditor &editor) {
        title = editor.windowTitle();
        shownLines = editor.Lines();
        auto *memo = editor.findChild<QPlainTextEdit *>("Memo1");
        // Spain and Atlantis start with the mark and come back checked; France has none; Italy's
        // mark is not at the start, so it stays in the text and Italy is unchecked.
        memo->setPlainText(kMark + "Spain\nFrance\n" + kMark + "Atlantis\nItaly" + kMark + "\n\n");
        QTest::mouseClick(editor.findChild<QPushButton *>("OKButton"), Qt::LeftButton);
    };
    QVERIFY(f.RunOptions([](OptionsDialog &d) {
        Click(d, "CountriesEditButton");
        Click(d, "OKButton");
    }));
    QCOMPARE(title, QStringLiteral("Countries Editor"));
    QVERIFY(shownLines.size() > 200);
    QVERIFY(shownLines.contains(kMark + "France"));
    // The first line is Afghanistan with its mark, so the reference list arrives sorted and fully
    // checked.
    QCOMPARE(shownLines.first(), kMark + "Afghanistan");

    // Sorted, with the marks where the lines put them; the last empty line is an empty item.
    const QList<CheckListContent::Item> expected = {{"", false},
                                                    {"Atlantis", true},
                                                    {"France", false},
                                                    {"Italy" + kMark, false},
                                                    {"Spain", true}};
    // The empty item sorts ahead of every name.
    QCOMPARE(f.window->Options().Countries.items, expected);
    QCOMPARE(f.window->Options().CheckedCountries(), QStringList({"Atlantis", "Spain"}));

    // Cancel in the editor changes nothing; the grape varieties get their own title.
    f.inEditor = [&](StringListEditor &editor) {
        title = editor.windowTitle();
        editor.findChild<QPlainTextEdit *>("Memo1")->setPlainText("Nothing");
        QTest::mouseClick(editor.findChild<QPushButton *>("CancelButton"), Qt::LeftButton);
    };
    const auto before = f.window->Options().GrapeVarieties;
    QVERIFY(f.RunOptions([](OptionsDialog &d) {
        Click(d, "GrapeVarietiesEditButton");
        Click(d, "OKButton");
    }));
    QCOMPARE(title, QStringLiteral("Grape Varieties Editor"));
    QCOMPARE(f.window->Options().GrapeVarieties, before);
}

// The address and port edits are enabled only while the check box is on; the System and Default
// buttons refill all three.
void TestOptionsDialog::proxyEditsFollowTheCheckBox() {
    OptionsFixture f;
    qputenv("http_proxy", "http://proxy.example.org:3128");
    // The expected system proxy is read with the same variable set that the System button will
    // see.
    const SystemProxy system = GetIEProxy("http");
    qunsetenv("http_proxy");
    QVERIFY(f.RunOptions([&system](OptionsDialog &d) {
        auto *use = Find<QCheckBox>(d, "UseProxyServerCheckBox");
        auto *address = Find<QLineEdit>(d, "ProxyAddressEdit");
        auto *port = Find<QLineEdit>(d, "ProxyPortEdit");
        Click(d, "UseProxyServerCheckBox");
        QVERIFY(use->isChecked());
        QVERIFY(address->isEnabled() && port->isEnabled());
        Click(d, "UseProxyServerCheckBox");
        QVERIFY(!address->isEnabled() && !port->isEnabled());

        // The system's proxy, as the desktop reports it.
        qputenv("http_proxy", "http://proxy.example.org:3128");
        // The variable is set only for this click and removed right after, so no later test sees
        // it.
        Click(d, "UpdateIEButton");
        qunsetenv("http_proxy");
        QCOMPARE(use->isChecked(), system.useProxy);
        QCOMPARE(address->text(), system.address);
        QCOMPARE(port->text(), QString::number(system.port));
        QCOMPARE(address->isEnabled(), system.useProxy);

        // Digits only in the port.
        TypeInto(port, "80a8-0");
        QCOMPARE(port->text(), QStringLiteral("8080"));

        // The page's Default button puts back the fresh-start values and disables both edits.
        Click(d, "UpdateDefaultButton");
        QVERIFY(!use->isChecked());
        QCOMPARE(address->text(), QString());
        QCOMPARE(port->text(), QStringLiteral("80"));
        QVERIFY(!address->isEnabled() && !port->isEnabled());
        Click(d, "CancelButton");
    }));
    // Fails the test if the environment's proxy was never picked up, since every comparison above
    // would then also hold for the defaults.
    QVERIFY2(system.useProxy, "the environment's proxy was not seen");
}

// With the proxy on, OK refuses any port outside 1 to 65535, reports it, keeps the dialog open and
// moves to the Update tab.
void TestOptionsDialog::unusablePortRefused() {
    OptionsFixture f;
    int refusals = 0;
    QVERIFY(f.RunOptions([&refusals](OptionsDialog &d) {
        Click(d, "UseProxyServerCheckBox");
        QTest::keyClicks(Find<QLineEdit>(d, "ProxyAddressEdit"), "proxy.example.org");
        // 70000 is above the range, 0 is below it, and an empty field is no number; each one
        // should keep the dialog visible.
        for (const QString &port : {"70000", "0", ""}) {
            TypeInto(Find<QLineEdit>(d, "ProxyPortEdit"), port);
            Click(d, "OKButton");
            if (d.isVisible())
                ++refusals;
        }
        QCOMPARE(Find<QTabWidget>(d, "PageControl1")->currentWidget()->objectName(),
                 QStringLiteral("UpdateTabSheet"));
        // 65535 is the top of the range and is accepted, closing the dialog.
        TypeInto(Find<QLineEdit>(d, "ProxyPortEdit"), "65535");
        Click(d, "OKButton");
    }));
    QCOMPARE(refusals, 3);
    const QString message = "error: The proxy port must be a number from 1 to 65535.";
    // TakeAsked returns every message collected since it was last called, joined by newlines: here
    // three refusals, one per port.
    QCOMPARE(f.prompter.TakeAsked(), QStringList({message, message, message}).join('\n'));
    // The port is stored as text.
    QCOMPARE(f.window->Settings().GetValue("Options\\ProxyPort").toString(),
             QStringLiteral("65535"));
    QVERIFY(f.window->Options().UseProxyServer);

    // Without a proxy in use the port is not looked at.
    QVERIFY(f.RunOptions([](OptionsDialog &d) {
        // The proxy was stored as on, so this click turns it off, and OK then closes the dialog
        // without checking the out-of-range port.
        TypeInto(Find<QLineEdit>(d, "ProxyPortEdit"), "99999");
        Click(d, "UseProxyServerCheckBox");
        Click(d, "OKButton");
        QVERIFY(!d.isVisible());
    }));
    QCOMPARE(f.prompter.TakeAsked(), QString());
}

// Creates the application and runs each private slot in order, including every data row.
QTEST_MAIN(TestOptionsDialog)
#include "test_options_dialog.moc"
