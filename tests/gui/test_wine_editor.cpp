/*
 * Tests the wine editor dialog on its own, without the main window. A Fixture fills a small cellar
 * and preferences, builds the editor over them and a scripted prompter, routes opened links into a
 * list and refills the editor's lists, so each test starts from the same controls. Tests set and
 * read row values by WineColumn through SetCell, Cell, SetRowCells and RowCells, and drive
 * controls found by object name with keys and mouse. They replace the prompter's modal runner to
 * inspect the appellation and grape pickers and to choose their result. Failures come back as the
 * text these setters return, which is empty on success, or as prompter messages starting with
 * "error: ".
 */
#include "ScriptedPrompter.h"
#include "cellar/Cellar.h"
#include "editors/WineEditor.h"
#include "editors/WineEditorDateField.h"
#include "editors/WineEditorUpDown.h"
#include "pickers/AppellationPicker.h"
#include "pickers/GrapeVarietiesPicker.h"
#include "settings/Preferences.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

namespace {

// Turns (text, checked) pairs into check-list items in the given order.
CheckListContent Checks(const QList<std::pair<QString, bool>> &items) {
    CheckListContent content;
    for (const auto &[text, checked] : items)
        content.items.append({text, checked});
    return content;
}

// A wine that passes every check of OK.
const QStringList kWine = {"Clos A",       "Cuvee X",    "Pommard",    "Bourgogne", "France",
                           "2019",         "Red",        "Pinot Noir", "6",         "75",
                           "Natural Cork", "2021-03-05", "Cave B",     "",          "90",
                           "2030",         "Dry",        "13.5",       "Notes"};

// Today's date in the yyyy-MM-dd form in which the editor's date cells are read and written.
const QString kToday = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

// The editor over a small cellar, its options and a scripted prompter.
struct Fixture {
    Cellar cellar;
    Preferences preferences;
    ScriptedPrompter prompter;
    // Declared after the cellar, preferences and prompter it is built on, so those members are
    // initialised before it and destroyed after it.
    WineEditor editor{cellar, preferences, prompter};
    // Addresses handed to the link opener, in call order.
    QStringList opened;

    // Margaux's country is in capitals and Rioja's region holds a slash, so tests can show
    // case-insensitive matching and region text copied as stored. Spain and Grenache are
    // unchecked, so they stay out of the country list and the grape picker's choices.
    Fixture() {
        auto &appellations = cellar.Appellations();
        appellations.AppendRow({"Pommard", "Bourgogne", "France"});
        appellations.AppendRow({"Margaux", "Bordeaux", "FRANCE"});
        appellations.AppendRow({"Barolo", "Piemonte", "Italy"});
        appellations.AppendRow({"Rioja", "Rioja/Alta", "Spain"});
        cellar.Producers().AppendRow({"Clos A"});
        preferences.Countries = Checks({{"Spain", false}, {"Italy", true}, {"France", true}});
        preferences.GrapeVarieties = Checks(
            {{"Cabernet Franc", true}, {"Grenache", false}, {"Merlot", true}, {"Syrah", true}});
        editor.SetLinkOpener([this](const QString &link) { opened.append(link); });
        // Called after the tables and preferences are filled, so the lists are built from them.
        editor.RefillLists();
    }

    // Looks up a child control by object name; the result is null when no child has that name.
    template <class T> T *Control(const char *name) const {
        return editor.findChild<T *>(QLatin1String(name));
    }
};

// The controls in tab order, with the text of the label above each.
const QList<std::pair<const char *, const char *>> kControls = {
    {"ProducerComboBox", "Producer :"},
    {"CuveeEdit", "Cuvee :"},
    {"AppellationComboBox", "Appellation :"},
    {"RegionEdit", "Region :"},
    {"CountryComboBox", "Country :"},
    {"VintageEdit", "Vintage :"},
    {"ColorComboBox", "Color :"},
    {"GrapeVarietiesButtonedEdit", "Grape Varieties :"},
    {"QuantityEdit", "Quantity :"},
    {"VolumeComboBox", "Volume :"},
    {"ClosureTypeComboBox", "Closure Type :"},
    {"DatePurchasedDateTimePicker", "Date Purchased :"},
    {"LocationPurchasedEdit", "Location Purchased : "},
    {"DateOpenedDateTimePicker", "Date Opened :"},
    {"RatingEdit", "Rating :"},
    {"DrinkByEdit", "Drink By :"},
    {"SweetnessComboBox", "Sweetness :"},
    {"AlcoholContentEdit", "Alcohol Content (%) :"},
    {"NotesEdit", "Notes : "},
    {"JustOpenedButton", nullptr},
    {"OKButton", nullptr},
    {"CancelButton", nullptr},
};

// Returns every item text of a combo box, in display order.
QStringList Entries(const QComboBox *list) {
    QStringList entries;
    for (int index = 0; index < list->count(); ++index)
        entries.append(list->itemText(index));
    return entries;
}

} // namespace

class TestWineEditor : public QObject {
    Q_OBJECT
private slots:
    void ControlsLabelsAndTabOrder();
    void FixedListsAndSpinRanges();
    void EditingAndDisplayModes();
    void RowRoundTripKeepsTextsAsShown();
    void ListRules();
    void RequiredFields_data();
    void RequiredFields();
    void JustOpened();
    void BlankDates();
    void BlankDateShownByClickOnText();
    void TypingIntoBlankDate_data();
    void TypingIntoBlankDate();
    void BadDateIsReported();
    void DeleteKeyInSweetness();
    void ChoosingAnAppellation();
    void AppellationPickerBuildsAndReusesTree();
    void AppellationPickerResult();
    void GrapeVarietiesPicker_data();
    void GrapeVarietiesPicker();
    void NotesLink_data();
    void NotesLink();
    void NotesLinkByMouse();
    void NotesLinkTheDesktopCannotOpen();
    void PickerButtonsByKeyboard();
};

// Checks that each listed control exists and that the label whose buddy it is reads the listed
// text once mnemonic ampersands are removed, trailing blanks included. It also checks that Tab
// visits the controls in the listed order.
void TestWineEditor::ControlsLabelsAndTabOrder() {
    Fixture f;
    QList<QWidget *> expected;
    for (const auto &[name, labelText] : kControls) {
        auto *control = f.Control<QWidget>(name);
        QVERIFY2(control, name);
        expected.append(control);
        if (!labelText)
            continue;
        QLabel *label = nullptr;
        // If several labels name the same buddy, the last one found is the one compared.
        for (QLabel *candidate : f.editor.findChildren<QLabel *>()) {
            if (candidate->buddy() == control)
                label = candidate;
        }
        QVERIFY2(label, name);
        QCOMPARE(label->text().remove(QLatin1Char('&')), QString::fromLatin1(labelText));
    }
    QVERIFY(f.Control<WineEditorUpDown>("VintageUpDown"));
    auto *pickerButton = f.Control<QToolButton>("AppellationPickerSpeedButton");
    QVERIFY(pickerButton);
    QCOMPARE(pickerButton->toolTip(), QStringLiteral("Appellation Picker"));
    QCOMPARE(f.Control<QPushButton>("JustOpenedButton")->text().remove('&'),
             QStringLiteral("Just Opened"));

    // Walk the focus chain from the first control: the named ones come in the listed order.
    QList<QWidget *> order;
    QWidget *widget = expected.first();
    // The 200-step cap ends the walk if the chain loops without reaching every named control; the
    // comparison then fails instead of hanging.
    for (int steps = 0; steps < 200 && order.size() < expected.size(); ++steps) {
        QWidget *named = widget;
        // Focus can sit on an inner child, such as a combo box's line edit, so the walk climbs to
        // the nearest listed ancestor.
        while (named && !expected.contains(named))
            named = named->parentWidget();
        // Each control is recorded at its first visit only, since several inner widgets can map to
        // one control.
        if (named && !order.contains(named))
            order.append(named);
        widget = widget->nextInFocusChain();
    }
    QCOMPARE(order, expected);
}

// Checks the fixed combo lists, a new dialog's starting values, the spin ranges and which
// characters each text field accepts from the keyboard.
void TestWineEditor::FixedListsAndSpinRanges() {
    Fixture f;
    QCOMPARE(Entries(f.Control<QComboBox>("ColorComboBox")),
             (QStringList{"Orange", "Red", "Rose", "White"}));
    QCOMPARE(Entries(f.Control<QComboBox>("VolumeComboBox")),
             (QStringList{"37.5", "50", "75", "100", "150"}));
    QCOMPARE(Entries(f.Control<QComboBox>("ClosureTypeComboBox")),
             (QStringList{"Natural Cork", "Synthetic Cork", "Screwcap"}));
    QCOMPARE(Entries(f.Control<QComboBox>("SweetnessComboBox")),
             (QStringList{"Dry", "Medium Dry", "Medium Sweet", "Sweet"}));
    // Starting values of a new dialog; the country list holds the checked countries, sorted.
    QCOMPARE(Entries(f.Control<QComboBox>("CountryComboBox")), (QStringList{"France", "Italy"}));
    QCOMPARE(f.editor.Cell(WineColumn::Color), QStringLiteral("Red"));
    QCOMPARE(f.editor.Cell(WineColumn::Volume), QStringLiteral("75"));
    QCOMPARE(f.editor.Cell(WineColumn::ClosureType), QStringLiteral("Natural Cork"));
    QCOMPARE(f.editor.Cell(WineColumn::Quantity), QStringLiteral("0"));
    QCOMPARE(f.editor.Cell(WineColumn::Rating), QStringLiteral("0"));
    QCOMPARE(f.editor.Cell(WineColumn::Sweetness), QString());
    // With the starting quantity of 0, the Just Opened button is disabled.
    QVERIFY(!f.Control<QPushButton>("JustOpenedButton")->isEnabled());

    for (const auto &[name, maximum] :
         {std::pair{"VintageUpDown", 30000}, std::pair{"QuantityUpDown", 30000},
          std::pair{"RatingUpDown", 100}}) {
        auto *upDown = f.Control<WineEditorUpDown>(name);
        QCOMPARE(upDown->Minimum(), 0);
        QCOMPARE(upDown->Maximum(), maximum);
        // Stepping past either end of the range leaves the text at the bound instead of wrapping.
        upDown->Associate()->setText(QString::number(maximum));
        upDown->StepUp();
        QCOMPARE(upDown->Associate()->text(), QString::number(maximum));
        upDown->Associate()->setText(QStringLiteral("0"));
        upDown->StepDown();
        QCOMPARE(upDown->Associate()->text(), QStringLiteral("0"));
    }
    auto *vintage = f.Control<QLineEdit>("VintageEdit");
    vintage->setText(QStringLiteral("2019"));
    QTest::keyClick(vintage, Qt::Key_Up);
    QCOMPARE(vintage->text(), QStringLiteral("2020"));
    // StepBy moves by any amount: 2020 plus 1000 gives 3020.
    f.Control<WineEditorUpDown>("VintageUpDown")->StepBy(1000);
    QCOMPARE(vintage->text(), QStringLiteral("3020"));

    // Number fields take digits only from the keyboard; Vintage takes anything.
    auto *quantity = f.Control<QLineEdit>("QuantityEdit");
    quantity->clear();
    // Of the typed characters 1, a, 2 and -, only the digits are kept, giving 12.
    QTest::keyClicks(quantity, QStringLiteral("1a2-"));
    QCOMPARE(quantity->text(), QStringLiteral("12"));
    vintage->clear();
    QTest::keyClicks(vintage, QStringLiteral("NV"));
    QCOMPARE(vintage->text(), QStringLiteral("NV"));
}

// In display mode the text fields stay enabled but become read-only. Every other listed control,
// the grape button and Just Opened are disabled, while Cancel stays enabled in both modes.
void TestWineEditor::EditingAndDisplayModes() {
    Fixture f;
    const QStringList textFields = {"CuveeEdit",          "RegionEdit",
                                    "VintageEdit",        "GrapeVarietiesButtonedEdit",
                                    "QuantityEdit",       "LocationPurchasedEdit",
                                    "RatingEdit",         "DrinkByEdit",
                                    "AlcoholContentEdit", "NotesEdit"};
    const QStringList otherControls = {"ProducerComboBox",
                                       "AppellationComboBox",
                                       "AppellationPickerSpeedButton",
                                       "CountryComboBox",
                                       "VintageUpDown",
                                       "ColorComboBox",
                                       "QuantityUpDown",
                                       "VolumeComboBox",
                                       "ClosureTypeComboBox",
                                       "DatePurchasedDateTimePicker",
                                       "DateOpenedDateTimePicker",
                                       "RatingUpDown",
                                       "SweetnessComboBox"};
    auto *grapeButton = f.editor.findChild<QAction *>("GrapeVarietiesButtonedEditRightButton");
    QVERIFY(grapeButton);
    // A quantity above 0 makes the Just Opened button's state follow the mode alone.
    f.editor.SetCell(WineColumn::Quantity, QStringLiteral("2"));

    for (bool editing : {false, true}) {
        f.editor.SetEditingMode(editing);
        QCOMPARE(f.editor.EditingMode(), editing);
        for (const QString &name : textFields) {
            auto *field = f.editor.findChild<QLineEdit *>(name);
            QVERIFY2(field, qPrintable(name));
            QVERIFY2(field->isReadOnly() == !editing, qPrintable(name));
            QVERIFY(field->isEnabled());
        }
        for (const QString &name : otherControls) {
            auto *control = f.editor.findChild<QWidget *>(name);
            QVERIFY2(control, qPrintable(name));
            QVERIFY2(control->isEnabled() == editing, qPrintable(name));
        }
        QCOMPARE(grapeButton->isEnabled(), editing);
        QCOMPARE(f.Control<QPushButton>("JustOpenedButton")->isEnabled(), editing);
        QVERIFY(f.Control<QPushButton>("CancelButton")->isEnabled());
    }

    auto *ok = f.Control<QPushButton>("OKButton");
    auto *cancel = f.Control<QPushButton>("CancelButton");
    auto *justOpened = f.Control<QPushButton>("JustOpenedButton");
    QVERIFY(ok->isDefault() && !cancel->isDefault());
    // Each switch is undone by its opposite call: OK becomes the default again, and both hidden
    // buttons show again.
    f.editor.SetCancelDefault(true);
    f.editor.SetOKVisible(false);
    f.editor.SetJustOpenedVisible(false);
    QVERIFY(!ok->isDefault() && cancel->isDefault());
    QVERIFY(ok->isHidden() && justOpened->isHidden());
    f.editor.SetCancelDefault(false);
    f.editor.SetOKVisible(true);
    f.editor.SetJustOpenedVisible(true);
    QVERIFY(ok->isDefault() && !ok->isHidden() && !justOpened->isHidden());

    // The hand pointer survives a change of mode.
    auto *notes = f.Control<QLineEdit>("NotesEdit");
    f.editor.SetNotesHandPointer(true);
    f.editor.SetEditingMode(false);
    QCOMPARE(notes->cursor().shape(), Qt::PointingHandCursor);
    f.editor.SetNotesHandPointer(false);
    QCOMPARE(notes->cursor().shape(), Qt::ArrowCursor);

    f.editor.SetTitle(QStringLiteral("Wine Properties"));
    QCOMPARE(f.editor.windowTitle(), QStringLiteral("Wine Properties"));
}

// SetRowCells returns empty text on success, and RowCells gives back the same list, so editing
// mode changes no text on the way through.
void TestWineEditor::RowRoundTripKeepsTextsAsShown() {
    Fixture f;
    QCOMPARE(f.editor.SetRowCells(kWine), QString());
    QCOMPARE(f.editor.RowCells(), kWine);

    // Imported texts that are no numbers open as they are and come back unchanged.
    QStringList odd = kWine;
    odd[WineColumn::Vintage] = QStringLiteral("NV");
    odd[WineColumn::Quantity] = QString();
    odd[WineColumn::Rating] = QStringLiteral("n/a");
    odd[WineColumn::Producer] = QStringLiteral("Not Listed");
    odd[WineColumn::Appellation] = QStringLiteral("pommard");
    QCOMPARE(f.editor.SetRowCells(odd), QString());
    QCOMPARE(f.editor.RowCells(), odd);
    // Texts that are not numbers leave the spin positions at 0, and the empty Quantity keeps Just
    // Opened disabled.
    QCOMPARE(f.Control<WineEditorUpDown>("VintageUpDown")->Position(), 0);
    QCOMPARE(f.Control<WineEditorUpDown>("QuantityUpDown")->Position(), 0);
    QVERIFY(!f.Control<QPushButton>("JustOpenedButton")->isEnabled());
    // Stepping from n/a starts at position 0, so the rating becomes 1.
    f.Control<WineEditorUpDown>("RatingUpDown")->StepUp();
    QCOMPARE(f.editor.Cell(WineColumn::Rating), QStringLiteral("1"));

    // As the display mode shows them, producer and appellation must be entries of their lists.
    QCOMPARE(f.editor.SetRowCells(odd, true), QString());
    QCOMPARE(f.editor.Cell(WineColumn::Producer), QString());
    QCOMPARE(f.editor.Cell(WineColumn::Appellation), QStringLiteral("Pommard"));
}

// Checks how fixed lists map text to entries, and what SetAddDefaults fills in.
void TestWineEditor::ListRules() {
    Fixture f;
    // A fixed list chooses its first entry equal ignoring case, else shows blank.
    f.editor.SetCell(WineColumn::Country, QStringLiteral("italy"));
    QCOMPARE(f.editor.Cell(WineColumn::Country), QStringLiteral("Italy"));
    f.editor.SetCell(WineColumn::Country, QStringLiteral("Spain"));
    QCOMPARE(f.editor.Cell(WineColumn::Country), QString());
    // 70 is not among the five volumes, so the field shows blank.
    f.editor.SetCell(WineColumn::Volume, QStringLiteral("70"));
    QCOMPARE(f.editor.Cell(WineColumn::Volume), QString());

    // FRANCE matches the entry France. Purple is not a color entry, so Color stays blank. The
    // other defaults are quantity 1, volume 75, Natural Cork and rating 0, and every other cell is
    // empty.
    f.editor.SetAddDefaults(QStringLiteral("FRANCE"), QStringLiteral("2024"),
                            QStringLiteral("Purple"));
    QStringList expected(WineColumn::Count);
    expected[WineColumn::Country] = QStringLiteral("France");
    expected[WineColumn::Vintage] = QStringLiteral("2024");
    expected[WineColumn::Quantity] = QStringLiteral("1");
    expected[WineColumn::Volume] = QStringLiteral("75");
    expected[WineColumn::ClosureType] = QStringLiteral("Natural Cork");
    expected[WineColumn::Rating] = QStringLiteral("0");
    QCOMPARE(f.editor.RowCells(), expected);
    QVERIFY(f.Control<WineEditorDateField>("DatePurchasedDateTimePicker")->IsBlank());
    // The default quantity of 1 enables Just Opened.
    QVERIFY(f.Control<QPushButton>("JustOpenedButton")->isEnabled());

    // With no country entries the default country cannot show, while a listed color still does.
    f.editor.SetCountryEntries({});
    f.editor.SetAddDefaults(QStringLiteral("France"), QStringLiteral("2024"),
                            QStringLiteral("White"));
    QCOMPARE(f.editor.Cell(WineColumn::Country), QString());
    QCOMPARE(f.editor.Cell(WineColumn::Color), QStringLiteral("White"));
}

// Each row names the columns to empty and the message expected. Fields are checked in the order
// producer, cuvee, appellation, region, country, vintage, color, and only the first empty one is
// reported, so emptying region and cuvee reports cuvee.
void TestWineEditor::RequiredFields_data() {
    QTest::addColumn<QList<int>>("emptied");
    QTest::addColumn<QString>("message");

    QTest::newRow("none") << QList<int>{} << QString();
    QTest::newRow("producer") << QList<int>{WineColumn::Producer}
                              << "The producer value must be non-empty.";
    QTest::newRow("cuvee and region: only the first")
        << QList<int>{WineColumn::Region, WineColumn::Cuvee}
        << "The cuvee value must be non-empty.";
    QTest::newRow("appellation") << QList<int>{WineColumn::Appellation}
                                 << "The appellation value must be non-empty.";
    QTest::newRow("region") << QList<int>{WineColumn::Region}
                            << "The region value must be non-empty.";
    QTest::newRow("country not in the list")
        << QList<int>{WineColumn::Country} << "The country value must be non-empty.";
    QTest::newRow("vintage") << QList<int>{WineColumn::Vintage}
                             << "The vintage value must be non-empty.";
    QTest::newRow("color") << QList<int>{WineColumn::Color} << "The color value must be non-empty.";
    // Grape varieties, quantity, notes, sweetness and date purchased may be empty, and OK still
    // passes.
    QTest::newRow("other fields are not checked")
        << QList<int>{WineColumn::GrapeVarieties, WineColumn::Quantity, WineColumn::Notes,
                      WineColumn::Sweetness, WineColumn::DatePurchased}
        << QString();
}

// Loads kWine with the listed columns emptied, presses OK through AcceptIfValid, then checks the
// outcome, the prompter message and the dialog's result code.
void TestWineEditor::RequiredFields() {
    QFETCH(QList<int>, emptied);
    QFETCH(QString, message);
    Fixture f;
    QStringList cells = kWine;
    for (int column : emptied)
        cells[column].clear();
    // For the country row, Spain is loaded instead of empty text. Because it is unchecked, it
    // shows blank and fails the check all the same.
    if (emptied.contains(WineColumn::Country))
        cells[WineColumn::Country] = QStringLiteral("Spain"); // not a checked country
    // The row loads without error even with required fields empty; only OK checks them.
    QCOMPARE(f.editor.SetRowCells(cells), QString());
    // A blank is content.
    f.editor.SetCell(WineColumn::DrinkBy, QStringLiteral(" "));

    const bool accepted = f.editor.AcceptIfValid();
    QCOMPARE(accepted, message.isEmpty());
    QCOMPARE(f.prompter.TakeAsked(), message.isEmpty() ? QString() : "error: " + message);
    // AcceptIfValid also sets the dialog's result to Accepted or Rejected.
    QCOMPARE(f.editor.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
    // A refused OK leaves everything as entered.
    QCOMPARE(f.editor.Cell(WineColumn::Cuvee), cells[WineColumn::Cuvee]);
}

// When the quantity is above 0, Just Opened takes one bottle off the quantity and stamps today's
// date as the opening date.
void TestWineEditor::JustOpened() {
    Fixture f;
    auto *button = f.Control<QPushButton>("JustOpenedButton");
    QCOMPARE(f.editor.SetRowCells(kWine), QString());
    f.editor.SetCell(WineColumn::Quantity, QStringLiteral("1"));
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.editor.Cell(WineColumn::Quantity), QStringLiteral("0"));
    QCOMPARE(f.editor.Cell(WineColumn::DateOpened), kToday);
    QVERIFY(!button->isEnabled());
    f.editor.SetCell(WineColumn::DateOpened, QString());
    // Called directly with quantity 0, it changes nothing, not even the date.
    f.editor.JustOpenedButtonClick();
    QCOMPARE(f.editor.Cell(WineColumn::Quantity), QStringLiteral("0"));
    QCOMPARE(f.editor.Cell(WineColumn::DateOpened), QString());

    // A count above the spin range still loses exactly one bottle.
    f.editor.SetCell(WineColumn::Quantity, QStringLiteral("40000"));
    f.editor.JustOpenedButtonClick();
    // The result, 39999, is not clamped to the 30000 spin maximum.
    QCOMPARE(f.editor.Cell(WineColumn::Quantity), QStringLiteral("39999"));
    // A quantity that is not a number disables the button.
    f.editor.SetCell(WineColumn::Quantity, QStringLiteral("many"));
    QVERIFY(!button->isEnabled());
}

// A date field can be blank while holding a date underneath. The cell reads empty when the field
// is blank, and yyyy-MM-dd otherwise.
void TestWineEditor::BlankDates() {
    Fixture f;
    auto *field = f.Control<WineEditorDateField>("DatePurchasedDateTimePicker");
    QCOMPARE(f.editor.SetCell(WineColumn::DatePurchased, QString()), QString());
    QVERIFY(field->IsBlank());
    QCOMPARE(field->text(), QString());
    QCOMPARE(f.editor.Cell(WineColumn::DatePurchased), QString());
    // Activating a blank field shows today.
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(f.editor.Cell(WineColumn::DatePurchased), kToday);

    // A short month is accepted and written back zero-padded. 2020 is a leap year, so February 29
    // exists.
    QCOMPARE(f.editor.SetCell(WineColumn::DatePurchased, QStringLiteral("2020-2-29")), QString());
    QCOMPARE(field->text(), QStringLiteral("2020-02-29"));
    QCOMPARE(f.editor.Cell(WineColumn::DatePurchased), QStringLiteral("2020-02-29"));
    // Delete blanks the field; the date underneath stays and shows again on a click.
    field->setFocus();
    // Delete on a focused date field blanks it instead of editing the text.
    QTest::keyClick(field, Qt::Key_Delete);
    QVERIFY(field->IsBlank());
    QCOMPARE(f.editor.Cell(WineColumn::DatePurchased), QString());
    QCOMPARE(field->HeldDate(), QDate(2020, 2, 29));
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(f.editor.Cell(WineColumn::DatePurchased), QStringLiteral("2020-02-29"));

    // A key that would change the date of a blank field shows the field first.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Up);
    QVERIFY(!field->IsBlank());
}

void TestWineEditor::BlankDateShownByClickOnText() {
    // The click lands where the user aims: on the text area, which is the field's line edit.
    Fixture f;
    f.editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    for (const char *name : {"DatePurchasedDateTimePicker", "DateOpenedDateTimePicker"}) {
        auto *field = f.Control<WineEditorDateField>(name);
        field->SetHeldDate(QDate(2021, 3, 5));
        field->SetBlank(true);
        auto *text = field->findChild<QLineEdit *>();
        QVERIFY(text);
        // Clicks the centre of the inner line edit; the held date, not today, then shows.
        QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
        QVERIFY2(!field->IsBlank(), name);
        QCOMPARE(text->text(), QStringLiteral("2021-03-05"));
    }
}

// For year-only input, the expected date keeps the held month and a day capped at 28, matching the
// date the test holds under the blank. For example, typing 2019 on the 31st of a month gives 2019,
// that month, day 28.
void TestWineEditor::TypingIntoBlankDate_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("cell");
    const QDate today = QDate::currentDate();
    QTest::newRow("whole date") << "2024-05-10"
                                << "2024-05-10";
    QTest::newRow("short month and day") << "2024-1-5"
                                         << "2024-01-05";
    QTest::newRow("single-digit month") << "2024-5-31"
                                        << "2024-05-31";
    QTest::newRow("digits only") << "20240510"
                                 << "2024-05-10";
    QTest::newRow("year only")
        << "2019"
        << QDate(2019, today.month(), qMin(today.day(), 28)).toString(QStringLiteral("yyyy-MM-dd"));
}

// Types into a blank field that holds a date. The typed text replaces the blank, and the cell
// reads the resulting date.
void TestWineEditor::TypingIntoBlankDate() {
    QFETCH(QString, typed);
    QFETCH(QString, cell);
    Fixture f;
    f.editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    auto *field = f.Control<WineEditorDateField>("DateOpenedDateTimePicker");
    // Held under the blank: a day every month has, so that the typed year keeps it.
    field->SetHeldDate(QDate(QDate::currentDate().year(), QDate::currentDate().month(),
                             qMin(QDate::currentDate().day(), 28)));
    field->SetBlank(true);
    field->setFocus();
    QTest::keyClicks(field, typed);
    QCOMPARE(f.editor.Cell(WineColumn::DateOpened), cell);
}

// Each bad text is refused with an error quoting it, and the stored 2021-03-05 stays. The bad
// texts are day-first order, a February 30 that no calendar has, a word, and a year-50 date.
void TestWineEditor::BadDateIsReported() {
    Fixture f;
    QCOMPARE(f.editor.SetRowCells(kWine), QString());
    for (const QString &bad : {QStringLiteral("05/03/2021"), QStringLiteral("2021-02-30"),
                               QStringLiteral("yesterday"), QStringLiteral("0050-01-01")}) {
        const QString error = f.editor.SetCell(WineColumn::DatePurchased, bad);
        QVERIFY2(error.contains(bad), qPrintable(error));
        QCOMPARE(f.editor.Cell(WineColumn::DatePurchased), QStringLiteral("2021-03-05"));
    }
    // A row with a bad date changes no control.
    QStringList other = kWine;
    other[WineColumn::Cuvee] = QStringLiteral("Other");
    other[WineColumn::DateOpened] = QStringLiteral("31.12.2020");
    // The whole row is checked before any control changes: the error names the bad date, and even
    // the changed cuvee is not applied.
    QVERIFY(f.editor.SetRowCells(other).contains(QStringLiteral("31.12.2020")));
    QCOMPARE(f.editor.RowCells(), kWine);
}

// The lowercase text picks the Medium Sweet entry. Delete sets index -1, which the cell reads as
// empty.
void TestWineEditor::DeleteKeyInSweetness() {
    Fixture f;
    auto *sweetness = f.Control<QComboBox>("SweetnessComboBox");
    f.editor.SetCell(WineColumn::Sweetness, QStringLiteral("medium sweet"));
    QCOMPARE(f.editor.Cell(WineColumn::Sweetness), QStringLiteral("Medium Sweet"));
    QTest::keyClick(sweetness, Qt::Key_Delete);
    QCOMPARE(sweetness->currentIndex(), -1);
    QCOMPARE(f.editor.Cell(WineColumn::Sweetness), QString());
}

// Entries are sorted, although the table holds Pommard, Margaux, Barolo, Rioja. Choosing or
// completing an appellation fills Region and Country from its row.
void TestWineEditor::ChoosingAnAppellation() {
    Fixture f;
    auto *appellation = f.Control<QComboBox>("AppellationComboBox");
    QCOMPARE(Entries(appellation), (QStringList{"Barolo", "Margaux", "Pommard", "Rioja"}));

    // Picking from the list fills Region and Country (matched ignoring case).
    appellation->setCurrentIndex(1);
    // QComboBox emits activated only on a user's choice, not on setCurrentIndex, so the test emits
    // it itself. Index 1 is Margaux, whose FRANCE matches the France entry.
    emit appellation->activated(1);
    QCOMPARE(f.editor.Cell(WineColumn::Region), QStringLiteral("Bordeaux"));
    QCOMPARE(f.editor.Cell(WineColumn::Country), QStringLiteral("France"));

    // Typing completes to the first entry and counts as picking it.
    f.editor.SetCell(WineColumn::Appellation, QString());
    // bar completes to Barolo with the added olo selected, so the next typed key would replace it.
    QTest::keyClicks(appellation->lineEdit(), QStringLiteral("bar"));
    QCOMPARE(f.editor.Cell(WineColumn::Appellation), QStringLiteral("Barolo"));
    QCOMPARE(appellation->lineEdit()->selectedText(), QStringLiteral("olo"));
    QCOMPARE(f.editor.Cell(WineColumn::Region), QStringLiteral("Piemonte"));
    QCOMPARE(f.editor.Cell(WineColumn::Country), QStringLiteral("Italy"));

    // Typing that matches no entry changes nothing else.
    f.editor.SetCell(WineColumn::Appellation, QString());
    f.editor.SetCell(WineColumn::Region, QStringLiteral("Mine"));
    QTest::keyClicks(appellation->lineEdit(), QStringLiteral("Chablis"));
    QCOMPARE(f.editor.Cell(WineColumn::Appellation), QStringLiteral("Chablis"));
    QCOMPARE(f.editor.Cell(WineColumn::Region), QStringLiteral("Mine"));

    // A country that is not in the list leaves Country blank.
    f.editor.SetCell(WineColumn::Appellation, QString());
    // r completes to Rioja, the only entry beginning with r, and its region is copied with the
    // slash.
    QTest::keyClicks(appellation->lineEdit(), QStringLiteral("r"));
    QCOMPARE(f.editor.Cell(WineColumn::Region), QStringLiteral("Rioja/Alta"));
    QCOMPARE(f.editor.Cell(WineColumn::Country), QString());

    // The producer list completes too.
    auto *producer = f.Control<QComboBox>("ProducerComboBox");
    QTest::keyClicks(producer->lineEdit(), QStringLiteral("clos"));
    QCOMPARE(f.editor.Cell(WineColumn::Producer), QStringLiteral("Clos A"));
    // A deletion is not completed again.
    QTest::keyClick(producer->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(f.editor.Cell(WineColumn::Producer), QStringLiteral("Clos"));
}

// While the picker is open, the runner records the text of its selected node and its node count,
// then cancels. This shows how the tree was built and which node was preselected.
void TestWineEditor::AppellationPickerBuildsAndReusesTree() {
    Fixture f;
    AppellationPicker &picker = f.editor.AppellationPickerDialog();
    QString shownSelection;
    int shownNodes = 0;
    f.prompter.modalRunner = [&](QDialog &dialog) {
        if (&dialog != &picker)
            return int(QDialog::Rejected);
        const int node = picker.SelectedNode();
        shownSelection = node < 0 ? QString() : picker.Tree().Node(node).text;
        shownNodes = picker.Tree().NodeCount();
        return int(QDialog::Rejected);
    };

    // First use: built from the table, the country preselected, the mark cleared.
    QVERIFY(f.cellar.AppellationsChanged());
    f.editor.SetCell(WineColumn::Country, QStringLiteral("Italy"));
    f.editor.AppellationPickerSpeedButtonClick();
    QCOMPARE(shownSelection, QStringLiteral("Italy"));
    QCOMPARE(shownNodes, 13);
    QVERIFY(!f.cellar.AppellationsChanged());
    // The selected node is also selected in the tree widget, not only recorded.
    QVERIFY(picker.Item(picker.SelectedNode())->isSelected());

    // Reused while the mark is clear: the appellation text wins over the country.
    f.cellar.Appellations().AppendRow({"Chianti", "Toscana", "Italy"});
    f.cellar.SetAppellationsChanged(false);
    f.editor.SetCell(WineColumn::Appellation, QStringLiteral("Margaux"));
    f.editor.AppellationPickerSpeedButtonClick();
    QCOMPARE(shownSelection, QStringLiteral("Margaux"));
    QCOMPARE(shownNodes, 13);
    // Every ancestor of the selected node is expanded, so the selection is visible.
    for (int ancestor : picker.Tree().Ancestors(picker.SelectedNode()))
        QVERIFY(picker.Item(ancestor)->isExpanded());

    // The mark set by a new appellation makes the next use rebuild and show it.
    f.cellar.Appellations().AppendRow({"Soave", "Veneto", "Italy"});
    f.editor.SetCell(WineColumn::Appellation, QStringLiteral("Soave"));
    f.editor.AppellationPickerSpeedButtonClick();
    // The rebuild takes in the rows appended since, giving 17 nodes against 13.
    QCOMPARE(shownNodes, 17);
    QCOMPARE(shownSelection, QStringLiteral("Soave"));

    // Neither found: nothing selected.
    f.editor.SetCell(WineColumn::Appellation, QString());
    f.editor.SetCell(WineColumn::Country, QStringLiteral("Spain"));
    // Spain is not in the country list, so the country cell is blank as well.
    f.editor.AppellationPickerSpeedButtonClick();
    QCOMPARE(shownSelection, QString());
}

// The runner selects the node whose text is in choose and returns result, standing in for the
// user.
void TestWineEditor::AppellationPickerResult() {
    Fixture f;
    AppellationPicker &picker = f.editor.AppellationPickerDialog();
    QString choose;
    int result = QDialog::Accepted;
    f.prompter.modalRunner = [&](QDialog &) {
        picker.SelectNode(picker.Tree().FindTreeNodeByText(choose));
        return result;
    };
    f.editor.SetCell(WineColumn::Appellation, QStringLiteral("Mine"));
    f.editor.SetCell(WineColumn::Region, QStringLiteral("Somewhere"));

    // OK on a node that is no appellation, or Cancel, changes nothing.
    choose = QStringLiteral("France");
    f.editor.AppellationPickerSpeedButtonClick();
    choose = QStringLiteral("Barolo");
    result = QDialog::Rejected;
    f.editor.AppellationPickerSpeedButtonClick();
    QCOMPARE(f.editor.Cell(WineColumn::Appellation), QStringLiteral("Mine"));
    QCOMPARE(f.editor.Cell(WineColumn::Region), QStringLiteral("Somewhere"));

    // OK on an appellation takes it with its region and country.
    result = QDialog::Accepted;
    f.editor.AppellationPickerSpeedButtonClick();
    QCOMPARE(f.editor.Cell(WineColumn::Appellation), QStringLiteral("Barolo"));
    QCOMPARE(f.editor.Cell(WineColumn::Region), QStringLiteral("Piemonte"));
    QCOMPARE(f.editor.Cell(WineColumn::Country), QStringLiteral("Italy"));
}

// The text is split at a comma followed by a blank, and empty pieces are dropped. Each piece goes
// to the selected list as typed. The available list holds the checked varieties, without Grenache,
// minus those matched ignoring case.
void TestWineEditor::GrapeVarietiesPicker_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("available");
    QTest::addColumn<QStringList>("selected");

    QTest::newRow("empty") << "" << QStringList{"Cabernet Franc", "Merlot", "Syrah"}
                           << QStringList{};
    QTest::newRow("two names, one unknown")
        << "syrah, Malbec" << QStringList{"Cabernet Franc", "Merlot"}
        << QStringList{"syrah", "Malbec"};
    QTest::newRow("comma without blank is one piece")
        << "Merlot,Syrah" << QStringList{"Cabernet Franc", "Merlot", "Syrah"}
        << QStringList{"Merlot,Syrah"};
    QTest::newRow("empty pieces dropped")
        << ", Merlot, , " << QStringList{"Cabernet Franc", "Syrah"} << QStringList{"Merlot"};
}

// Checks what the picker is opened with, and what OK and Cancel write back.
void TestWineEditor::GrapeVarietiesPicker() {
    QFETCH(QString, text);
    QFETCH(QStringList, available);
    QFETCH(QStringList, selected);
    Fixture f;
    ::GrapeVarietiesPicker &picker = f.editor.GrapeVarietiesPickerDialog();
    // Opening the picker replaces any earlier selection with the pieces of the text.
    picker.SetSelectedItems({QStringLiteral("left over")});
    QStringList shownAvailable, shownSelected;
    int result = QDialog::Rejected;
    f.prompter.modalRunner = [&](QDialog &) {
        shownAvailable = picker.AvailableItems();
        shownSelected = picker.SelectedItems();
        return result;
    };
    f.editor.SetCell(WineColumn::GrapeVarieties, text);
    f.editor.GrapeVarietiesButtonedEditRightButtonClick();
    QCOMPARE(shownAvailable, available);
    QCOMPARE(shownSelected, selected);
    QCOMPARE(f.editor.Cell(WineColumn::GrapeVarieties), text); // Cancel keeps the text

    // OK writes the selected list back in its order.
    result = QDialog::Accepted;
    f.prompter.modalRunner = [&](QDialog &) {
        picker.SetSelectedItems(QStringList{"Syrah"} + selected);
        return result;
    };
    f.editor.GrapeVarietiesButtonedEditRightButtonClick();
    // Written back in the picker's order, joined with a comma and a blank.
    QCOMPARE(f.editor.Cell(WineColumn::GrapeVarieties),
             (QStringList{"Syrah"} + selected).join(QStringLiteral(", ")));
    f.prompter.modalRunner = [&](QDialog &) {
        picker.SetSelectedItems({});
        return result;
    };
    f.editor.GrapeVarietiesButtonedEditRightButtonClick();
    QCOMPARE(f.editor.Cell(WineColumn::GrapeVarieties), QString());
}

// Each row gives the notes, whether the hand pointer is on, whether the action is a double-click,
// and the address expected at the opener, empty for none. Only the first link is considered, and
// only a web address is opened.
void TestWineEditor::NotesLink_data() {
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("hand");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("opened");

    QTest::newRow("double-click opens the word with the link")
        << "tasted, see http://example.com/t1 again" << false << true << "http://example.com/t1";
    QTest::newRow("first of two links")
        << "https://a.example http://b.example" << false << true << "https://a.example";
    QTest::newRow("no link") << "nice wine" << false << true << "";
    QTest::newRow("single click without the hand") << "http://example.com" << false << false << "";
    QTest::newRow("single click with the hand")
        << "http://example.com" << true << false << "http://example.com";
    QTest::newRow("local file is not opened") << "file:///etc/passwd" << true << true << "";
    QTest::newRow("script is not opened") << "javascript://x/%0Aalert(1)" << true << true << "";
    // When the first link is not a web address nothing opens, even though a web address follows.
    QTest::newRow("first link is not a web address")
        << "file:///tmp/a http://example.com" << true << true << "";
}

// Calls the click handlers directly, so neither the mouse nor the mode plays any part.
void TestWineEditor::NotesLink() {
    QFETCH(QString, notes);
    QFETCH(bool, hand);
    QFETCH(bool, doubleClick);
    QFETCH(QString, opened);
    Fixture f;
    f.editor.SetCell(WineColumn::Notes, notes);
    f.editor.SetNotesHandPointer(hand);
    if (doubleClick)
        f.editor.NotesEditDblClick();
    else
        f.editor.NotesEditClick();
    QCOMPARE(f.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
}

// Uses display mode and real mouse events. A single click opens nothing without the hand, and a
// full double-click sequence opens the link once.
void TestWineEditor::NotesLinkByMouse() {
    Fixture f;
    auto *notes = f.Control<QLineEdit>("NotesEdit");
    f.editor.SetCell(WineColumn::Notes, QStringLiteral("see http://example.com"));
    f.editor.SetEditingMode(false);
    QTest::mouseClick(notes, Qt::LeftButton);
    QCOMPARE(f.opened, QStringList());
    // A real double-click: press, release, double-click, release.
    QTest::mouseClick(notes, Qt::LeftButton);
    QTest::mouseDClick(notes, Qt::LeftButton);
    QTest::mouseRelease(notes, Qt::LeftButton);
    QCOMPARE(f.opened, QStringList{"http://example.com"});

    // With the hand pointer one click opens, and a double-click opens once, not again.
    f.opened.clear();
    f.editor.SetNotesHandPointer(true);
    QTest::mouseClick(notes, Qt::LeftButton);
    QCOMPARE(f.opened.size(), 1);
    QTest::mouseClick(notes, Qt::LeftButton);
    QTest::mouseDClick(notes, Qt::LeftButton);
    QTest::mouseRelease(notes, Qt::LeftButton);
    // The click and double-click that follow add exactly one more opening, making 2.
    QCOMPARE(f.opened.size(), 2);
}

void TestWineEditor::NotesLinkTheDesktopCannotOpen() {
    // The desktop's own opener (no test opener installed); the test platform opens nothing.
    Cellar cellar;
    Preferences preferences;
    ScriptedPrompter prompter;
    // A failed opening is reported through the prompter as an error quoting the address.
    WineEditor editor(cellar, preferences, prompter);
    editor.SetCell(WineColumn::Notes, QStringLiteral("see https://cellar.invalid/notes"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::mouseDClick(editor.findChild<QLineEdit *>(QStringLiteral("NotesEdit")), Qt::LeftButton);
    QCOMPARE(
        prompter.TakeAsked(),
        QStringLiteral("error: The address \"https://cellar.invalid/notes\" can't be opened."));
}

// The runner records each dialog's object name and cancels, so the test sees which picker a key
// opened.
void TestWineEditor::PickerButtonsByKeyboard() {
    Fixture f;
    QStringList shown;
    f.prompter.modalRunner = [&shown](QDialog &dialog) {
        shown.append(dialog.objectName());
        return int(QDialog::Rejected);
    };
    f.editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.editor));
    // Sends Tab to whichever widget has focus, and returns the widget that has focus afterwards.
    const auto tab = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };

    // Tab reaches the appellation picker button after the appellation; Enter opens the picker
    // and leaves the editor open.
    f.Control<QWidget>("AppellationComboBox")->setFocus();
    auto *appellationButton = f.Control<QToolButton>("AppellationPickerSpeedButton");
    QCOMPARE(tab(), appellationButton);
    QTest::keyClick(appellationButton, Qt::Key_Return);
    QCOMPARE(shown, QStringList{"AppellationPicker"});
    QVERIFY(f.editor.isVisible());
    // After the picker closes, Tab continues from its button to Region.
    QCOMPARE(tab(), f.Control<QWidget>("RegionEdit"));

    // The button inside the grape varieties field: Space and Enter open the picker.
    f.Control<QWidget>("GrapeVarietiesButtonedEdit")->setFocus();
    QWidget *grapeButton = tab();
    // The widget after the grape field is its inner button, a child of the field.
    QCOMPARE(grapeButton->parentWidget(), f.Control<QWidget>("GrapeVarietiesButtonedEdit"));
    // Space and Enter each open the picker once.
    QTest::keyClick(grapeButton, Qt::Key_Space);
    QTest::keyClick(grapeButton, Qt::Key_Enter);
    QCOMPARE(shown,
             (QStringList{"AppellationPicker", "GrapeVarietiesPicker", "GrapeVarietiesPicker"}));
    QVERIFY(f.editor.isVisible());
    // Tab from the inner button then reaches Quantity.
    QCOMPARE(tab(), f.Control<QWidget>("QuantityEdit"));
}

QTEST_MAIN(TestWineEditor)
#include "test_wine_editor.moc"
