/*
 * Qt Test cases for the statistics window, the consistency check, list export and the statistics
 * list model. The fixture builds a main window over three wines and swaps the prompter's modal
 * runner so that the statistics dialog is shown without an event loop, passed to the test's look
 * function and then closed. A test sets look, queues any prompter answers and triggers an action.
 * It then compares labels, model rows, the messages the prompter recorded and the files written.
 * The look function and the queued answers must be in place before TRIGGER, because the dialog is
 * shown and closed inside that call.
 */
#include "MainWindowFixture.h"
#include "analysis/StatisticsListModel.h"
#include "analysis/StatisticsListView.h"
#include "analysis/StatisticsWindow.h"
#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "settings/Preferences.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Fills every column of a wine with fixed values (Bordeaux, 2015, Red, rating 3, screwcap); only
// producer, country, quantity, appellation and purchase date vary. Sizing the list to
// WineColumn::Count keeps each indexed assignment in range.
void AddWine(Cellar &cellar, const QString &producer, const QString &country,
             const QString &quantity, const QString &appellation = "Margaux",
             const QString &purchased = {}) {
    QStringList cells(WineColumn::Count);
    cells[WineColumn::Producer] = producer;
    cells[WineColumn::Appellation] = appellation;
    cells[WineColumn::Region] = "Bordeaux";
    cells[WineColumn::Country] = country;
    cells[WineColumn::Vintage] = "2015";
    cells[WineColumn::Color] = "Red";
    cells[WineColumn::Quantity] = quantity;
    cells[WineColumn::ClosureType] = "Screwcap";
    cells[WineColumn::Rating] = "3";
    cells[WineColumn::DatePurchased] = purchased;
    cellar.Wines().AppendRow(cells);
}

// A main window over a small cellar; the statistics window is shown without blocking and looked
// at by the test's own function.
struct Fixture : MainWindowFixture {
    // How many times the modal runner ran. A value of 0 means the statistics window was never
    // opened, as when a date fails to parse.
    int shown = 0;
    // No-op by default; each test replaces it before triggering the statistics action.
    std::function<void(StatisticsWindow &)> look = [](StatisticsWindow &) {};

    Fixture() {
        window->Start({});
        window->show();
        // Runs in place of a blocking exec. The cast relies on every dialog run through this
        // prompter in these tests being the statistics window.
        prompter.modalRunner = [this](QDialog &dialog) {
            ++shown;
            dialog.show();
            look(static_cast<StatisticsWindow &>(dialog));
            dialog.close();
            return int(QDialog::Accepted);
        };
        // Three wines, 3 in all with 12 bottles: Clos "A" has 6 and 0 bottles, b Domaine has 6.
        // Only the first has a purchase date, so the start and end dates are both 2019-04-02.
        // "France" and "france" count as two country groups, and the quoted producer name
        // exercises CSV escaping.
        AddWine(Data(), "Clos \"A\"", "France", "6", "Margaux", "2019-04-02");
        AddWine(Data(), "Clos \"A\"", "france", "0");
        AddWine(Data(), "b Domaine", "France", "6");
    }
    // The dialog is still a child of the main window after it closes, so its list models can be
    // read once TRIGGER returns.
    StatisticsWindow &window_() {
        return *window->findChild<StatisticsWindow *>(QStringLiteral("StatisticsWindow"));
    }
    int Progress() const {
        return window->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value();
    }
    int ProgressMaximum() const {
        return window->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->maximum();
    }
};

// Logs the missing name and still returns null, so the test log names the control that was not
// found.
template <typename T> T *Child(QWidget &parent, const char *name) {
    T *child = parent.findChild<T *>(QLatin1String(name));
    if (!child)
        qWarning("no control %s", name);
    return child;
}

QString LabelText(QWidget &window, const char *name) {
    return Child<QLabel>(window, name)->text();
}

// Clicks the centre of the tab so that the page changes through the tab bar, as a user's click
// would.
void ClickTab(QTabWidget *pages, int index) {
    QTabBar *bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void ClickHeader(QTreeView *view, int section) {
    QHeaderView *header = view->header();
    // The horizontal middle of the section in viewport coordinates, at half the header's height.
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// Reads one column in the model's current row order, which is how the sorting checks see the
// order.
QStringList Column(const StatisticsListModel &model, int column) {
    QStringList cells;
    for (const QStringList &row : model.Rows())
        cells.append(row.at(column));
    return cells;
}

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    // An unreadable file yields "(missing)", so the comparison fails with readable text instead of
    // an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestStatisticsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareGuiTestEnvironment(); }
    void statisticsWindowShowsTheResult();
    void countLabelPerPage();
    void headerClickSorts();
    void exportList();
    void exportOtherNames_data();
    void exportOtherNames();
    void unreadableDate();
    void checkWarningsAndSkip();
    void checkWithoutIssue();
    void qtWarningCheckBox();
    void modelTester();
};

void TestStatisticsWindow::statisticsWindowShowsTheResult() {
    // A desktop that writes decimals with a comma.
    QLocale::setDefault(QLocale(QLocale::German));
    Fixture f;
    // The locale is reset once the fixture exists, so only the window's start-up sees German
    // defaults.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(f.window->FormatSettings().decimalSeparator, QLatin1Char(','));
    QStringList seen;
    f.look = [&seen](StatisticsWindow &window) {
        // All labels are read while the dialog is open, before the Close button hides it.
        seen << window.windowTitle() << LabelText(window, "TotalNumberOfWinesLabel")
             << LabelText(window, "TotalNumberOfBottlesLabel")
             << LabelText(window, "StartDateTimeLabel") << LabelText(window, "EndDateTimeLabel")
             << LabelText(window, "StatisticsLabel");
        auto *pages = Child<QTabWidget>(window, "StatisticsPageControl");
        seen << QString::number(pages->currentIndex());
        auto *close = Child<QPushButton>(window, "CloseButton");
        QVERIFY(close->isDefault());
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!window.isVisible());
    };
    TRIGGER(f.Actions().statistics);
    QCOMPARE(f.shown, 1);
    // Producers is the selected page, at index 0. Three wines and 12 bottles; the only dated
    // purchase gives both the start and the end date.
    QCOMPARE(seen, QStringList({"Statistics", "3", "12", "2019-04-02", "2019-04-02",
                                "2 producer(s)", "0"}));
    const StatisticsListModel &producers =
        *f.window_().ListView(StatisticsList::Producers)->ListModel();
    // Clos "A" has 2 of 3 wines (66.67%) and 6 + 0 = 6 of 12 bottles (50.00%). b Domaine has 1 of
    // 3 wines (33.33%) and 6 of 12 bottles (50.00%).
    QCOMPARE(producers.Rows(), QList<QStringList>({{"Clos \"A\"", "2", "66.67", "6", "50.00"},
                                                   {"b Domaine", "1", "33.33", "6", "50.00"}}));
    // The key column and the four number columns at their widths.
    QHeaderView *header = f.window_().ListView(StatisticsList::Regions)->header();
    QCOMPARE(header->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Region"));
    QCOMPARE(header->model()->headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("% Bottles"));
    // The key column is three times as wide as each number column.
    QCOMPARE(QList<int>({header->sectionSize(0), header->sectionSize(1), header->sectionSize(4)}),
             QList<int>({225, 75, 75}));
    QCOMPARE(QStringList({f.window->Remembered().topCountry, f.window->Remembered().topVintage,
                          f.window->Remembered().topColor}),
             QStringList({"France", "2015", "Red"}));
    // The program writes and reads numbers with "." from now on.
    QCOMPARE(f.window->FormatSettings().decimalSeparator, QLatin1Char('.'));
    // The whole run completed without asking or warning anything.
    QVERIFY(f.prompter.asked.isEmpty());

    // Escape closes the window too (Close is also the cancel button).
    f.look = [](StatisticsWindow &window) {
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    };
    // Pressing Escape still counts as one showing of the window.
    TRIGGER(f.Actions().statistics);
    QCOMPARE(f.shown, 2);
}

void TestStatisticsWindow::countLabelPerPage() {
    Fixture f;
    QStringList counts;
    QStringList captions;
    f.look = [&](StatisticsWindow &window) {
        auto *pages = Child<QTabWidget>(window, "StatisticsPageControl");
        // Every tab is clicked in turn, and the shared StatisticsLabel is read after each click.
        // "2 countries" comes from "France" and "france" forming separate groups.
        for (int page = 0; page < pages->count(); ++page) {
            ClickTab(pages, page);
            captions.append(pages->tabText(page));
            counts.append(LabelText(window, "StatisticsLabel"));
        }
        // Leaves the window on the Countries page, so the next run can show that it starts on
        // Producers again.
        ClickTab(pages, 3);
    };
    TRIGGER(f.Actions().statistics);
    QCOMPARE(captions, QStringList({"Producers", "Appellations", "Regions", "Countries", "Vintages",
                                    "Colors"}));
    QCOMPARE(counts, QStringList({"2 producer(s)", "1 appellation(s)", "1 region(s)", "2 countries",
                                  "1 vintage(s)", "1 color(s)"}));

    // One country group: singular. The next run starts on the Producers page again.
    f.Data().Wines().SetCell(1, WineColumn::Country, "France");
    QString producersCount;
    QString countriesCount;
    f.look = [&](StatisticsWindow &window) {
        producersCount = LabelText(window, "StatisticsLabel");
        ClickTab(Child<QTabWidget>(window, "StatisticsPageControl"), 3);
        countriesCount = LabelText(window, "StatisticsLabel");
    };
    TRIGGER(f.Actions().statistics);
    QCOMPARE(producersCount, QStringLiteral("2 producer(s)"));
    // With both spellings now "France" there is a single group, and the label switches to the
    // singular.
    QCOMPARE(countriesCount, QStringLiteral("1 country"));
}

void TestStatisticsWindow::headerClickSorts() {
    Fixture f;
    // Zeta (10 bottles) and alpha (9) make the default sort by Bottles, descending, visible ahead
    // of the two 6-bottle producers.
    AddWine(f.Data(), "Zeta", "Chile", "10");
    AddWine(f.Data(), "alpha", "Chile", "9");
    f.look = [](StatisticsWindow &window) {
        StatisticsListView *view = window.ListView(StatisticsList::Producers);
        const StatisticsListModel &model = *view->ListModel();
        QCOMPARE(Column(model, 0), QStringList({"Zeta", "alpha", "Clos \"A\"", "b Domaine"}));
        QCOMPARE(view->header()->sortIndicatorSection(), int(StatisticsColumn::Bottles));
        ClickHeader(view, StatisticsColumn::Key);
        // The first click on Key sorts ascending and ignores case, so "alpha" and "b Domaine" come
        // before "Clos" and "Zeta".
        QCOMPARE(Column(model, 0), QStringList({"alpha", "b Domaine", "Clos \"A\"", "Zeta"}));
        ClickHeader(view, StatisticsColumn::Key);
        QCOMPARE(Column(model, 0), QStringList({"Zeta", "Clos \"A\"", "b Domaine", "alpha"}));
        ClickHeader(view, StatisticsColumn::Bottles); // another column: ascending, by value
        // The values are compared as numbers: as text, "10" would sort before "6".
        QCOMPARE(Column(model, StatisticsColumn::Bottles), QStringList({"6", "6", "9", "10"}));
    };
    TRIGGER(f.Actions().statistics);
    QCOMPARE(f.shown, 1);
}

void TestStatisticsWindow::exportList() {
    Fixture f;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    f.window->SetCurrentDocumentPath(dir.filePath("cellar.xml"));
    // With this option off, the save request is expected to carry promptOverwrite false.
    f.window->Options().PromptBeforeOverwritingFiles = false;
    const QString target = dir.filePath("producers.csv");
    // A file is already at the target, so the export must move it aside to producers.~csv.
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The queued path answers the save dialog in place of a user.
    f.prompter.fileAnswers.enqueue(target);
    f.look = [](StatisticsWindow &window) {
        // Sorted by another column first: the file is sorted as text all the same.
        ClickHeader(window.ListView(StatisticsList::Producers), StatisticsColumn::Wines);
        QAction *exportAction = Child<QAction>(window, "ProducersExportMenuItem");
        QVERIFY(window.ListView(StatisticsList::Producers)->actions().contains(exportAction));
        QCOMPARE(exportAction->text(), QStringLiteral("Export..."));
        exportAction->trigger();
    };
    TRIGGER(f.Actions().statistics);
    QCOMPARE(f.prompter.TakeAsked(), QStringLiteral("save: Export"));
    const FileDialogRequest &request = f.prompter.fileRequests.first();
    QCOMPARE(request.filters, QStringList({"CSV files (*.csv)", "All files (*.*)"}));
    QCOMPARE(request.defaultSuffix, QStringLiteral("csv"));
    // The dialog opens in the directory of the current document, with no file name proposed.
    QCOMPARE(request.directory, dir.path());
    QVERIFY(request.fileName.isEmpty());
    QVERIFY(!request.promptOverwrite);
    // Each field is quoted, embedded quotes are doubled and lines end in CRLF. Rows follow
    // case-insensitive text order on the key, so "b Domaine" precedes "Clos".
    QCOMPARE(ReadAll(target),
             QByteArray("\"Producer\",\"Wines\",\"% Wines\",\"Bottles\",\"% Bottles\"\r\n"
                        "\"b Domaine\",\"1\",\"33.33\",\"6\",\"50.00\"\r\n"
                        "\"Clos \"\"A\"\"\",\"2\",\"66.67\",\"6\",\"50.00\"\r\n"));
    QCOMPARE(ReadAll(dir.filePath("producers.~csv")), QByteArray("old"));

    // Each list exports its own rows.
    const QString colors = dir.filePath("colors.csv");
    f.prompter.fileAnswers.enqueue(colors);
    f.look = [](StatisticsWindow &window) {
        Child<QAction>(window, "ColorsExportMenuItem")->trigger();
    };
    TRIGGER(f.Actions().statistics);
    QCOMPARE(ReadAll(colors),
             QByteArray("\"Color\",\"Wines\",\"% Wines\",\"Bottles\",\"% Bottles\"\r\n"
                        "\"Red\",\"3\",\"100.00\",\"12\",\"100.00\"\r\n"));
}

void TestStatisticsWindow::exportOtherNames_data() {
    // Every case expects no file at the given path; only the last row expects an error message
    // containing "missing".
    QTest::addColumn<QString>("name"); // empty: the dialog is cancelled
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("error");
    QTest::newRow("cancel") << "" << false << "";
    QTest::newRow("other extension") << "list.txt" << false << "";
    QTest::newRow("upper-case extension") << "list.CSV" << false << "";
    QTest::newRow("unwritable") << "missing/list.csv" << false << "missing";
}

void TestStatisticsWindow::exportOtherNames() {
    QFETCH(QString, name);
    QFETCH(bool, written);
    QFETCH(QString, error);
    Fixture f;
    QTemporaryDir dir;
    // An empty name queues no answer, which stands for a cancelled dialog, and QFile::exists on an
    // empty path is false.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    if (!path.isEmpty())
        f.prompter.fileAnswers.enqueue(path);
    f.look = [](StatisticsWindow &window) {
        Child<QAction>(window, "RegionsExportMenuItem")->trigger();
    };
    TRIGGER(f.Actions().statistics);
    QCOMPARE(QFile::exists(path), written);
    const QString asked = f.prompter.TakeAsked();
    // Only the error row may produce an "error: " prompt; with an empty error, the contains check
    // that follows always passes.
    QCOMPARE(asked.contains(QLatin1String("error: ")), !error.isEmpty());
    QVERIFY2(asked.contains(error), qPrintable(asked));
}

void TestStatisticsWindow::unreadableDate() {
    Fixture f;
    // Month 13 makes the purchase date unparsable.
    AddWine(f.Data(), "Clos C", "Italy", "24", "Chianti", "2019-13-01");
    TRIGGER(f.Actions().statistics);
    QCOMPARE(f.shown, 0);
    // The message joins its lines with \r, and the Cuvee field is empty because AddWine never sets
    // one.
    QCOMPARE(f.prompter.TakeAsked(), QStringLiteral("error: '2019-13-01' is not a valid date.\r"
                                                    "Producer: Clos C\rCuvee: "));
    // The Top values were computed before the dates.
    QCOMPARE(f.window->Remembered().topCountry, QStringLiteral("Italy"));
}

void TestStatisticsWindow::checkWarningsAndSkip() {
    Fixture f;
    // The added appellation gives Pauillac the region Bordeaux/Médoc, while AddWine writes
    // Bordeaux, so the check has a region to correct.
    f.Data().Appellations().AppendRow({"Pauillac", "Bordeaux/Médoc", "France"});
    AddWine(f.Data(), "Clos A", "France", "1", "Pauillac");
    // One answer per warning box: the first is left unchecked and the second is checked, which
    // stops further warnings.
    f.prompter.checkBoxAnswers << false << true;
    TRIGGER(f.Actions().checkConsistency);
    const QString check = QStringLiteral(" [Do not show further warnings during this check]");
    // Three wines name Margaux, one the unknown producer Clos A; after the second box the user
    // asked for no more, and the summary counts all the same.
    QCOMPARE(f.prompter.asked, QStringList({"warning: Unknown appellation : Margaux" + check,
                                            "warning: Unknown appellation : Margaux" + check,
                                            "information: 3 unknown appellations have been found.\r"
                                            "1 region has been fixed."}));
    QVERIFY(f.window->Modified());
    // Four wines and four steps, so the bar reaches its maximum.
    QCOMPARE(f.Progress(), 4);
    QCOMPARE(f.ProgressMaximum(), 4);
    // Row 3 is the Pauillac wine, and its region now matches the appellation table.
    QCOMPARE(f.Data().Wines().Cell(3, WineColumn::Region), QStringLiteral("Bordeaux/Médoc"));
}

void TestStatisticsWindow::checkWithoutIssue() {
    Fixture f;
    f.Data().Wines().Clear();
    f.Data().Appellations().AppendRow({"Margaux", "Bordeaux", "France"});
    f.Data().Producers().AppendRow({"Clos A", "Bordeaux", "France"});
    AddWine(f.Data(), "Clos A", "France", "1");
    // An empty closure type is filled with Natural Cork, yet the document is not marked as
    // modified.
    f.Data().Wines().SetCell(0, WineColumn::ClosureType, QString());
    TRIGGER(f.Actions().checkConsistency);
    QCOMPARE(f.prompter.TakeAsked(),
             QStringLiteral("information: Consistency has been succesfully checked. No issue "
                            "has been found."));
    QCOMPARE(f.Data().Wines().Cell(0, WineColumn::ClosureType), QStringLiteral("Natural Cork"));
    QVERIFY(!f.window->Modified());
}

void TestStatisticsWindow::qtWarningCheckBox() {
    QWidget parent;
    QtPrompter prompter(&parent);
    QString text;
    QString checkText;
    // A zero-delay timer fires inside the message box's own modal loop; it checks the box and then
    // presses OK.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        checkText = box->checkBox()->text();
        QTest::mouseClick(box->checkBox(), Qt::LeftButton);
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // True here means the check box was ticked when OK was pressed.
    QVERIFY(prompter.ShowWarningWithCheckBox("Unknown producer : X", "Do not show"));
    QCOMPARE(text, QStringLiteral("Unknown producer : X"));
    QCOMPARE(checkText, QStringLiteral("Do not show"));
}

void TestStatisticsWindow::modelTester() {
    StatisticsListModel model(StatisticsList::Vintages);
    // The tester checks the model's invariants on each change signal, and any violation fails the
    // test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The rows start sorted by Bottles, descending: 2015 (3 bottles) comes before 2016 (1).
    model.SetRows({{"2015", "1", "50.00", "3", "75.00"}, {"2016", "1", "50.00", "1", "25.00"}},
                  StatisticsColumn::Bottles, false);
    QPersistentModelIndex second = model.index(1, 0);
    // The descending sort by key moves 2016 to the top.
    model.Sort(StatisticsColumn::Key, false, {}, QCollator());
    QCOMPARE(Column(model, 0), QStringList({"2016", "2015"}));
    // The persistent index follows its row from 1 to 0, so the sort updates persistent indexes as
    // it moves rows.
    QCOMPARE(second.row(), 0);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Vintage"));
}

// Creates the application object that the widgets need before any test slot runs.
QTEST_MAIN(TestStatisticsWindow)
#include "test_statistics_window.moc"
