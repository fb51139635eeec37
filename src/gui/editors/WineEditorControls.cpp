/*
 * Creates the wine editor's controls, places them in a fixed-size grid of label-above-field pairs,
 * and connects their signals to the dialog's handlers. CreateControls has to run before
 * CreateLayout and ConnectControls, because both use the member pointers that it fills and that
 * start out null. Each number field gets a spin control that follows its text. Quantity, rating
 * and drink-by refuse typed non-digits. Producer and appellation are editable lists whose typed
 * text the dialog completes itself. Several controls pass their events to the dialog's own
 * eventFilter.
 */
#include "editors/WineEditor.h"

#include "editors/WineEditorDateField.h"
#include "editors/WineEditorUpDown.h"
#include "pickers/AppellationPicker.h"
#include "pickers/GrapeVarietiesPicker.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The dialog's controls, their layout in label-above-field pairs and their connections.

namespace {

// Upper bound of the vintage and quantity spin controls; both run from 0, so an imported vintage
// above this bound still shows as typed but steps from 30000.
constexpr int kSpinMaximum = 30000;
// Rating steps within 0 to 100, so a stepped rating never leaves that range even if the text typed
// does.
constexpr int kRatingMaximum = 100;

// Keeps typed characters to digits; pasted text and shortcuts pass, as in a number-only field.
class DigitsOnlyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // A key press is swallowed as soon as its text holds one printable non-digit, so "a", "-" or
    // "." do nothing; arrows, Backspace and Ctrl shortcuts carry empty or control-character text
    // and pass.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            for (const QChar c : text) {
                // Text from an input method can hold several characters; one non-digit among them
                // refuses the whole press, so "1a" enters nothing.
                if (c.isPrint() && !c.isDigit())
                    return true;
            }
        }
        // Every other event, including the digit key presses that got through, goes on to the
        // field's normal handling.
        return QObject::eventFilter(watched, event);
    }
};

QLineEdit *NewTextField(const QString &name, QWidget *parent) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

// The lists built here differ only in editability; all of them share the same width rule.
QComboBox *NewList(const QString &name, bool editable, QWidget *parent) {
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    if (editable) {
        // Enter in an editable list adds nothing to its entries, so typed text never grows the
        // list that RefillLists fills.
        list->setInsertPolicy(QComboBox::NoInsert);
        // The dialog completes to the first entry itself, see CompleteTypedText.
        list->setCompleter(nullptr);
    }
    // The width follows the minimum of 8 characters rather than the longest entry, so a long
    // producer name does not widen the dialog.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(8);
    return list;
}

// A field with its label above it; extra widgets (a spin control, a button) sit at its right.
QVBoxLayout *LabelledField(QLabel *label, QWidget *field, QWidget *extra = nullptr) {
    // The buddy makes the label's &-letter move focus to the field, for example Alt+P to the
    // producer list.
    label->setBuddy(field);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
    // A lone field sits directly under its label; with an extra widget, the field takes all spare
    // width (stretch 1) and the extra keeps its natural size at the right.
    if (!extra) {
        column->addWidget(field);
        return column;
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(1);
    row->addWidget(field, 1);
    row->addWidget(extra);
    column->addLayout(row);
    return column;
}

} // namespace

// Builds every control as a child of the dialog and gives it its starting value: color Red, volume
// 75, closure Natural Cork, no sweetness, and "0" in quantity and rating. It then adds the key
// filters and the tab order.
void WineEditor::CreateControls() {
    m_producer = NewList(QStringLiteral("ProducerComboBox"), true, this);
    m_cuvee = NewTextField(QStringLiteral("CuveeEdit"), this);
    m_appellation = NewList(QStringLiteral("AppellationComboBox"), true, this);
    m_appellationPickerButton = new QToolButton(this);
    m_appellationPickerButton->setObjectName(QStringLiteral("AppellationPickerSpeedButton"));
    m_appellationPickerButton->setAutoRaise(true);
    m_appellationPickerButton->setFocusPolicy(Qt::TabFocus);
    m_appellationPickerButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    m_appellationPickerButton->setToolTip(tr("Appellation Picker"));
    m_appellationPickerButton->setAccessibleName(tr("Appellation Picker"));
    m_region = NewTextField(QStringLiteral("RegionEdit"), this);
    m_country = NewList(QStringLiteral("CountryComboBox"), false, this);

    // The vintage field starts empty, so its spin control starts at its minimum, 0.
    m_vintage = NewTextField(QStringLiteral("VintageEdit"), this);
    m_vintageUpDown = new WineEditorUpDown(m_vintage, 0, kSpinMaximum, this);
    m_vintageUpDown->setObjectName(QStringLiteral("VintageUpDown"));
    m_vintageUpDown->setAccessibleName(tr("Vintage"));
    m_color = NewList(QStringLiteral("ColorComboBox"), false, this);
    m_color->addItems({tr("Orange"), tr("Red"), tr("Rose"), tr("White")});
    // Index 1 of the list just added is Red.
    m_color->setCurrentIndex(1);

    m_grapeVarieties = NewTextField(QStringLiteral("GrapeVarietiesButtonedEdit"), this);
    m_grapeVarietiesButton = m_grapeVarieties->addAction(
        style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    m_grapeVarietiesButton->setObjectName(QStringLiteral("GrapeVarietiesButtonedEditRightButton"));
    m_grapeVarietiesButton->setToolTip(tr("Grape Varieties Picker"));
    // The field draws the action as a button of its own, which takes no focus unless told.
    for (QToolButton *button : m_grapeVarieties->findChildren<QToolButton *>()) {
        // The button is found by the action it shows; when none matches, the pointer stays null,
        // and every later use below checks for that.
        if (button->defaultAction() == m_grapeVarietiesButton)
            m_grapeVarietiesPickerButton = button;
    }
    if (m_grapeVarietiesPickerButton) {
        m_grapeVarietiesPickerButton->setFocusPolicy(Qt::TabFocus);
        m_grapeVarietiesPickerButton->setAccessibleName(tr("Grape Varieties Picker"));
    }

    m_quantity = NewTextField(QStringLiteral("QuantityEdit"), this);
    // Set before the spin control is built, because WineEditorUpDown takes its starting position
    // from the field's text in its constructor.
    m_quantity->setText(QStringLiteral("0"));
    m_quantityUpDown = new WineEditorUpDown(m_quantity, 0, kSpinMaximum, this);
    m_quantityUpDown->setObjectName(QStringLiteral("QuantityUpDown"));
    m_quantityUpDown->setAccessibleName(tr("Quantity"));
    m_volume = NewList(QStringLiteral("VolumeComboBox"), false, this);
    m_volume->addItems({QStringLiteral("37.5"), QStringLiteral("50"), QStringLiteral("75"),
                        QStringLiteral("100"), QStringLiteral("150")});
    // Index 2 is "75".
    m_volume->setCurrentIndex(2);
    m_closureType = NewList(QStringLiteral("ClosureTypeComboBox"), false, this);
    m_closureType->addItems({tr("Natural Cork"), tr("Synthetic Cork"), tr("Screwcap")});
    m_closureType->setCurrentIndex(0);

    m_datePurchased = new WineEditorDateField(this);
    m_datePurchased->setObjectName(QStringLiteral("DatePurchasedDateTimePicker"));
    m_locationPurchased = NewTextField(QStringLiteral("LocationPurchasedEdit"), this);
    m_dateOpened = new WineEditorDateField(this);
    m_dateOpened->setObjectName(QStringLiteral("DateOpenedDateTimePicker"));

    m_rating = NewTextField(QStringLiteral("RatingEdit"), this);
    m_rating->setText(QStringLiteral("0"));
    m_ratingUpDown = new WineEditorUpDown(m_rating, 0, kRatingMaximum, this);
    m_ratingUpDown->setObjectName(QStringLiteral("RatingUpDown"));
    m_ratingUpDown->setAccessibleName(tr("Rating"));
    m_drinkBy = NewTextField(QStringLiteral("DrinkByEdit"), this);
    m_sweetness = NewList(QStringLiteral("SweetnessComboBox"), false, this);
    m_sweetness->addItems({tr("Dry"), tr("Medium Dry"), tr("Medium Sweet"), tr("Sweet")});
    // Index -1 selects no entry, so sweetness shows blank until one is chosen or set.
    m_sweetness->setCurrentIndex(-1);

    m_alcoholContent = NewTextField(QStringLiteral("AlcoholContentEdit"), this);
    m_notes = NewTextField(QStringLiteral("NotesEdit"), this);

    m_justOpened = new QPushButton(tr("&Just Opened"), this);
    m_justOpened->setObjectName(QStringLiteral("JustOpenedButton"));
    // Just Opened starts disabled; SetJustOpenedVisible and the handlers decide when it is used.
    m_justOpened->setEnabled(false);
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    // With OK as the default button, Enter in a field presses OK; SetCancelDefault can hand that
    // role to Cancel.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));

    // One filter object, owned by the dialog, serves all three digit fields.
    auto *digits = new DigitsOnlyFilter(this);
    for (QLineEdit *field : {m_quantity, m_rating, m_drinkBy})
        field->installEventFilter(digits);
    // Typed keys and clicks on the text go to the list's inner line edit, not to the list, so the
    // dialog watches the line edit.
    for (QComboBox *list : {m_producer, m_appellation})
        list->lineEdit()->installEventFilter(this);
    m_sweetness->installEventFilter(this);
    m_notes->installEventFilter(this);
    m_appellationPickerButton->installEventFilter(this);
    if (m_grapeVarietiesPickerButton)
        m_grapeVarietiesPickerButton->installEventFilter(this);

    // Tab order follows the on-screen reading order; the grape varieties picker button is inserted
    // only when it was found.
    QList<QWidget *> tabOrder = {
        m_producer, m_cuvee,   m_appellation, m_appellationPickerButton, m_region,
        m_country,  m_vintage, m_color,       m_grapeVarieties};
    if (m_grapeVarietiesPickerButton)
        tabOrder.append(m_grapeVarietiesPickerButton);
    tabOrder += {m_quantity,   m_volume,     m_closureType, m_datePurchased, m_locationPurchased,
                 m_dateOpened, m_rating,     m_drinkBy,     m_sweetness,     m_alcoholContent,
                 m_notes,      m_justOpened, m_ok,          m_cancel};
    // setTabOrder links neighbouring pairs, for example producer to cuvee and then cuvee to
    // appellation, so n widgets take n-1 calls.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

// Six columns of equal stretch, each at least 96 pixels wide; a pair spans 3 columns for halves, 2
// for thirds and 6 for the full width. Row 5, for example, has quantity in columns 0-1, volume in
// 2-3 and closure type in 4-5.
void WineEditor::CreateLayout() {
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    for (int column = 0; column < 6; ++column) {
        grid->setColumnMinimumWidth(column, 96);
        grid->setColumnStretch(column, 1);
    }
    const auto label = [this](const QString &text) { return new QLabel(text, this); };

    grid->addLayout(LabelledField(label(tr("&Producer :")), m_producer), 0, 0, 1, 3);
    grid->addLayout(LabelledField(label(tr("C&uvee :")), m_cuvee), 0, 3, 1, 3);
    // Appellation spans the whole row, with its picker button at the right of the list.
    grid->addLayout(
        LabelledField(label(tr("&Appellation :")), m_appellation, m_appellationPickerButton), 1, 0,
        1, 6);
    grid->addLayout(LabelledField(label(tr("&Region :")), m_region), 2, 0, 1, 3);
    grid->addLayout(LabelledField(label(tr("&Country :")), m_country), 2, 3, 1, 3);
    grid->addLayout(LabelledField(label(tr("&Vintage :")), m_vintage, m_vintageUpDown), 3, 0, 1, 3);
    grid->addLayout(LabelledField(label(tr("C&olor :")), m_color), 3, 3, 1, 3);
    // Grape varieties spans the full width; its picker button is drawn inside the field as the
    // action added in CreateControls.
    grid->addLayout(LabelledField(label(tr("&Grape Varieties :")), m_grapeVarieties), 4, 0, 1, 6);
    grid->addLayout(LabelledField(label(tr("&Quantity :")), m_quantity, m_quantityUpDown), 5, 0, 1,
                    2);
    grid->addLayout(LabelledField(label(tr("Vo&lume :")), m_volume), 5, 2, 1, 2);
    grid->addLayout(LabelledField(label(tr("Closure T&ype :")), m_closureType), 5, 4, 1, 2);
    grid->addLayout(LabelledField(label(tr("&Date Purchased :")), m_datePurchased), 6, 0, 1, 2);
    grid->addLayout(LabelledField(label(tr("Locatio&n Purchased : ")), m_locationPurchased), 6, 2,
                    1, 2);
    grid->addLayout(LabelledField(label(tr("Date Op&ened :")), m_dateOpened), 6, 4, 1, 2);
    grid->addLayout(LabelledField(label(tr("Rat&ing :")), m_rating, m_ratingUpDown), 7, 0, 1, 2);
    grid->addLayout(LabelledField(label(tr("Drin&k By :")), m_drinkBy), 7, 2, 1, 2);
    grid->addLayout(LabelledField(label(tr("&Sweetness :")), m_sweetness), 7, 4, 1, 2);
    grid->addLayout(LabelledField(label(tr("Alco&hol Content (%) :")), m_alcoholContent), 8, 0, 1,
                    2);
    // Notes fills the 4 columns left on row 8 after the alcohol content.
    grid->addLayout(LabelledField(label(tr("No&tes : ")), m_notes), 8, 2, 1, 4);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_justOpened);
    // The stretch pushes OK and Cancel to the right edge and leaves Just Opened at the left.
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(12);
    // The dialog is held at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// Binds the signals to their handlers. OK goes through AcceptIfValid rather than accept, so an
// empty required field keeps the dialog open, while Cancel rejects at once.
void WineEditor::ConnectControls() {
    // textChanged also fires when code sets the text, through SetCell or a spin step, so the
    // quantity handler runs for those changes too.
    connect(m_quantity, &QLineEdit::textChanged, this, &WineEditor::QuantityEditChange);
    connect(m_justOpened, &QPushButton::clicked, this, &WineEditor::JustOpenedButtonClick);
    connect(m_ok, &QPushButton::clicked, this, &WineEditor::AcceptIfValid);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_appellationPickerButton, &QToolButton::clicked, this,
            &WineEditor::AppellationPickerSpeedButtonClick);
    connect(m_grapeVarietiesButton, &QAction::triggered, this,
            &WineEditor::GrapeVarietiesButtonedEditRightButtonClick);
    // activated fires only when the user chooses an entry; the index is stored before the handler
    // runs so that AppellationComboBoxClick can see which entry was chosen.
    connect(m_appellation, &QComboBox::activated, this, [this](int index) {
        m_chosenAppellation = index;
        AppellationComboBoxClick();
    });
    // textEdited fires only for text the user types, not for setText, so filling a list from a row
    // never triggers completion.
    for (QComboBox *list : {m_producer, m_appellation}) {
        connect(list->lineEdit(), &QLineEdit::textEdited, this,
                [this, list](const QString &typed) { CompleteTypedText(list, typed); });
    }
}
