#include "editors/WineEditor.h"

#include "pickers/AppellationPicker.h"
#include "pickers/GrapeVarietiesPicker.h"
#include "dialogs/Prompter.h"
#include "desktop/WindowRoutines.h"
#include "editors/WineEditorDateField.h"
#include "editors/WineEditorUpDown.h"
#include "cellar/AppellationTree.h"
#include "cellar/Cellar.h"
#include "settings/CopyCheckedItems.h"
#include "settings/Preferences.h"
#include "text/LinkText.h"
#include "text/TQelBreakApart.h"
#include "text/TextRoutines.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

const QString kGrapeVarietiesSeparator = QStringLiteral(", ");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
constexpr int kSpinMaximum = 30000;
constexpr int kRatingMaximum = 100;

// Keeps typed characters to digits; pasted text and shortcuts pass, as in a number-only field.
class DigitsOnlyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            for (const QChar c : text) {
                if (c.isPrint() && !c.isDigit())
                    return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

QStringList SortedEntries(QStringList entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const QString &a, const QString &b) { return collator(a, b); });
    return entries;
}

void SetEntries(QComboBox *list, const QStringList &entries) {
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(-1);
}

int FirstEntryIgnoringCase(const QComboBox *list, const QString &text) {
    for (int index = 0; index < list->count(); ++index) {
        if (list->itemText(index).compare(text, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

// The choice of a fixed list, or the blank state when no entry matches.
void ChooseEntry(QComboBox *list, const QString &text) {
    const int index = FirstEntryIgnoringCase(list, text);
    list->setCurrentIndex(index);
    if (index < 0 && list->isEditable())
        list->setEditText(QString());
}

// A whole number as the user sees it in a number field; anything else counts as none.
qlonglong WholeNumber(const QString &text) {
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok ? number : 0;
}

// A date cell as the table holds it: four-digit year, month and day joined by "-".
bool ReadDateCell(const QString &text, QDate &date) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    date = QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    return date.isValid() && date >= QDate(100, 1, 1);
}

QLineEdit *NewTextField(const QString &name, QWidget *parent) {
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

QComboBox *NewList(const QString &name, bool editable, QWidget *parent) {
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    if (editable) {
        list->setInsertPolicy(QComboBox::NoInsert);
        // The dialog completes to the first entry itself, see CompleteTypedText.
        list->setCompleter(nullptr);
    }
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(8);
    return list;
}

// A field with its label above it; extra widgets (a spin control, a button) sit at its right.
QVBoxLayout *LabelledField(QLabel *label, QWidget *field, QWidget *extra = nullptr) {
    label->setBuddy(field);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(label);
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

WineEditor::WineEditor(Cellar &cellar, const Preferences &preferences, Prompter &prompter,
                       QWidget *parent)
    : QDialog(parent), m_cellar(cellar), m_preferences(preferences), m_prompter(prompter),
      m_appellationPicker(new AppellationPicker(this)),
      m_grapeVarietiesPicker(new GrapeVarietiesPicker(this)),
      m_runner([](QDialog &dialog) { return dialog.exec(); }),
      m_linkOpener(
          [this](const QString &link) { ExecuteFile(this, QStringLiteral("open"), link); }) {
    setObjectName(QStringLiteral("WineEditor"));
    CreateControls();
    CreateLayout();
    ConnectControls();
    SetDefaultFont(this, 0);
}

WineEditor::~WineEditor() = default;

void WineEditor::CreateControls() {
    m_producer = NewList(QStringLiteral("ProducerComboBox"), true, this);
    m_cuvee = NewTextField(QStringLiteral("CuveeEdit"), this);
    m_appellation = NewList(QStringLiteral("AppellationComboBox"), true, this);
    m_appellationPickerButton = new QToolButton(this);
    m_appellationPickerButton->setObjectName(QStringLiteral("AppellationPickerSpeedButton"));
    m_appellationPickerButton->setAutoRaise(true);
    m_appellationPickerButton->setFocusPolicy(Qt::NoFocus);
    m_appellationPickerButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    m_appellationPickerButton->setToolTip(tr("Appellation Picker"));
    m_appellationPickerButton->setAccessibleName(tr("Appellation Picker"));
    m_region = NewTextField(QStringLiteral("RegionEdit"), this);
    m_country = NewList(QStringLiteral("CountryComboBox"), false, this);

    m_vintage = NewTextField(QStringLiteral("VintageEdit"), this);
    m_vintageUpDown = new WineEditorUpDown(m_vintage, 0, kSpinMaximum, this);
    m_vintageUpDown->setObjectName(QStringLiteral("VintageUpDown"));
    m_vintageUpDown->setAccessibleName(tr("Vintage"));
    m_color = NewList(QStringLiteral("ColorComboBox"), false, this);
    m_color->addItems({tr("Orange"), tr("Red"), tr("Rose"), tr("White")});
    m_color->setCurrentIndex(1);

    m_grapeVarieties = NewTextField(QStringLiteral("GrapeVarietiesButtonedEdit"), this);
    m_grapeVarietiesButton = m_grapeVarieties->addAction(
        style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    m_grapeVarietiesButton->setObjectName(QStringLiteral("GrapeVarietiesButtonedEditRightButton"));
    m_grapeVarietiesButton->setToolTip(tr("Grape Varieties Picker"));

    m_quantity = NewTextField(QStringLiteral("QuantityEdit"), this);
    m_quantity->setText(QStringLiteral("0"));
    m_quantityUpDown = new WineEditorUpDown(m_quantity, 0, kSpinMaximum, this);
    m_quantityUpDown->setObjectName(QStringLiteral("QuantityUpDown"));
    m_quantityUpDown->setAccessibleName(tr("Quantity"));
    m_volume = NewList(QStringLiteral("VolumeComboBox"), false, this);
    m_volume->addItems({QStringLiteral("37.5"), QStringLiteral("50"), QStringLiteral("75"),
                        QStringLiteral("100"), QStringLiteral("150")});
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
    m_sweetness->setCurrentIndex(-1);

    m_alcoholContent = NewTextField(QStringLiteral("AlcoholContentEdit"), this);
    m_notes = NewTextField(QStringLiteral("NotesEdit"), this);

    m_justOpened = new QPushButton(tr("&Just Opened"), this);
    m_justOpened->setObjectName(QStringLiteral("JustOpenedButton"));
    m_justOpened->setEnabled(false);
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));

    auto *digits = new DigitsOnlyFilter(this);
    for (QLineEdit *field : {m_quantity, m_rating, m_drinkBy})
        field->installEventFilter(digits);
    for (QComboBox *list : {m_producer, m_appellation})
        list->lineEdit()->installEventFilter(this);
    m_sweetness->installEventFilter(this);
    m_notes->installEventFilter(this);

    const std::array<QWidget *, 22> tabOrder = {
        m_producer,    m_cuvee,         m_appellation,       m_region,     m_country,
        m_vintage,     m_color,         m_grapeVarieties,    m_quantity,   m_volume,
        m_closureType, m_datePurchased, m_locationPurchased, m_dateOpened, m_rating,
        m_drinkBy,     m_sweetness,     m_alcoholContent,    m_notes,      m_justOpened,
        m_ok,          m_cancel};
    for (size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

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
    grid->addLayout(
        LabelledField(label(tr("&Appellation :")), m_appellation, m_appellationPickerButton), 1, 0,
        1, 6);
    grid->addLayout(LabelledField(label(tr("&Region :")), m_region), 2, 0, 1, 3);
    grid->addLayout(LabelledField(label(tr("&Country :")), m_country), 2, 3, 1, 3);
    grid->addLayout(LabelledField(label(tr("&Vintage :")), m_vintage, m_vintageUpDown), 3, 0, 1, 3);
    grid->addLayout(LabelledField(label(tr("C&olor :")), m_color), 3, 3, 1, 3);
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
    grid->addLayout(LabelledField(label(tr("No&tes : ")), m_notes), 8, 2, 1, 4);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_justOpened);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(12);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void WineEditor::ConnectControls() {
    connect(m_quantity, &QLineEdit::textChanged, this, &WineEditor::QuantityEditChange);
    connect(m_justOpened, &QPushButton::clicked, this, &WineEditor::JustOpenedButtonClick);
    connect(m_ok, &QPushButton::clicked, this, &WineEditor::AcceptIfValid);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_appellationPickerButton, &QToolButton::clicked, this,
            &WineEditor::AppellationPickerSpeedButtonClick);
    connect(m_grapeVarietiesButton, &QAction::triggered, this,
            &WineEditor::GrapeVarietiesButtonedEditRightButtonClick);
    connect(m_appellation, &QComboBox::activated, this, [this](int index) {
        m_chosenAppellation = index;
        AppellationComboBoxClick();
    });
    for (QComboBox *list : {m_producer, m_appellation}) {
        connect(list->lineEdit(), &QLineEdit::textEdited, this,
                [this, list](const QString &typed) { CompleteTypedText(list, typed); });
    }
}

void WineEditor::SetEditingMode(bool editing) {
    m_editing = editing;
    for (QLineEdit *field : {m_cuvee, m_region, m_vintage, m_grapeVarieties, m_quantity,
                             m_locationPurchased, m_rating, m_drinkBy, m_alcoholContent, m_notes})
        field->setReadOnly(!editing);
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_producer, m_appellation, m_appellationPickerButton, m_country, m_vintageUpDown,
             m_color, m_quantityUpDown, m_volume, m_closureType, m_datePurchased, m_dateOpened,
             m_ratingUpDown, m_sweetness})
        control->setEnabled(editing);
    m_grapeVarietiesButton->setEnabled(editing);
    if (editing)
        QuantityEditChange();
    else
        m_justOpened->setEnabled(false);
    ApplyNotesPointer();
}

void WineEditor::SetJustOpenedVisible(bool visible) {
    m_justOpened->setVisible(visible);
}

void WineEditor::SetOKVisible(bool visible) {
    m_ok->setVisible(visible);
}

void WineEditor::SetCancelDefault(bool cancelDefault) {
    m_ok->setDefault(!cancelDefault);
    m_cancel->setDefault(cancelDefault);
}

void WineEditor::SetNotesHandPointer(bool hand) {
    m_notesHandPointer = hand;
    ApplyNotesPointer();
}

void WineEditor::ApplyNotesPointer() {
    // A line edit resets its pointer when it turns read-only, so the state is applied again.
    if (m_notesHandPointer)
        m_notes->setCursor(Qt::PointingHandCursor);
    else
        m_notes->setCursor(m_notes->isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void WineEditor::SetProducerEntries(const QStringList &entries) {
    SetEntries(m_producer, SortedEntries(entries));
}

void WineEditor::SetAppellationEntries(const QStringList &entries) {
    SetEntries(m_appellation, SortedEntries(entries));
    m_chosenAppellation = -1;
}

void WineEditor::SetCountryEntries(const QStringList &entries) {
    SetEntries(m_country, SortedEntries(entries));
}

void WineEditor::RefillLists() {
    SetProducerEntries(GetListViewCaptions(m_cellar.Producers()));
    SetAppellationEntries(GetListViewCaptions(m_cellar.Appellations()));
    QStringList countries;
    CopyCheckedItems(m_preferences.Countries, countries, true);
    SetCountryEntries(countries);
}

QComboBox *WineEditor::List(int column) const {
    switch (column) {
    case WineColumn::Producer:
        return m_producer;
    case WineColumn::Appellation:
        return m_appellation;
    case WineColumn::Country:
        return m_country;
    case WineColumn::Color:
        return m_color;
    case WineColumn::Volume:
        return m_volume;
    case WineColumn::ClosureType:
        return m_closureType;
    case WineColumn::Sweetness:
        return m_sweetness;
    default:
        return nullptr;
    }
}

WineEditorDateField *WineEditor::DateField(int column) const {
    if (column == WineColumn::DatePurchased)
        return m_datePurchased;
    if (column == WineColumn::DateOpened)
        return m_dateOpened;
    return nullptr;
}

QLineEdit *WineEditor::TextField(int column) const {
    switch (column) {
    case WineColumn::Cuvee:
        return m_cuvee;
    case WineColumn::Region:
        return m_region;
    case WineColumn::Vintage:
        return m_vintage;
    case WineColumn::GrapeVarieties:
        return m_grapeVarieties;
    case WineColumn::Quantity:
        return m_quantity;
    case WineColumn::LocationPurchased:
        return m_locationPurchased;
    case WineColumn::Rating:
        return m_rating;
    case WineColumn::DrinkBy:
        return m_drinkBy;
    case WineColumn::AlcoholContent:
        return m_alcoholContent;
    case WineColumn::Notes:
        return m_notes;
    default:
        return nullptr;
    }
}

QString WineEditor::SetCell(int column, const QString &text) {
    if (WineEditorDateField *field = DateField(column)) {
        if (text.isEmpty()) {
            field->SetHeldDate(QDate::currentDate());
            field->SetBlank(true);
            return QString();
        }
        QDate date;
        if (!ReadDateCell(text, date))
            return tr("'%1' is not a valid date.").arg(text);
        field->SetHeldDate(date);
        field->SetBlank(false);
        return QString();
    }
    if (QLineEdit *field = TextField(column)) {
        field->setText(text);
        return QString();
    }
    if (QComboBox *list = List(column)) {
        if (list->isEditable()) {
            list->setCurrentIndex(-1);
            list->setEditText(text);
            if (list == m_appellation)
                m_chosenAppellation =
                    list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        } else {
            ChooseEntry(list, text);
        }
    }
    return QString();
}

void WineEditor::SelectListEntry(int column, const QString &text) {
    QComboBox *list = List(column);
    if (!list)
        return;
    ChooseEntry(list, text);
    if (list == m_appellation)
        m_chosenAppellation = list->currentIndex();
}

QString WineEditor::Cell(int column) const {
    if (const WineEditorDateField *field = DateField(column)) {
        if (field->IsBlank())
            return QString();
        return NormalizeDate(field->HeldDate().toString(kDateFormat));
    }
    if (const QLineEdit *field = TextField(column))
        return field->text();
    if (const QComboBox *list = List(column))
        return list->isEditable() || list->currentIndex() >= 0 ? list->currentText() : QString();
    return QString();
}

QString WineEditor::SetRowCells(const QStringList &cells, bool listsAsEntries) {
    const auto cell = [&cells](int column) { return cells.value(column); };
    for (int column : {int(WineColumn::DatePurchased), int(WineColumn::DateOpened)}) {
        QDate date;
        if (!cell(column).isEmpty() && !ReadDateCell(cell(column), date))
            return tr("'%1' is not a valid date.").arg(cell(column));
    }
    for (int column = 0; column < WineColumn::Count; ++column) {
        const bool asEntry =
            listsAsEntries && (column == WineColumn::Producer || column == WineColumn::Appellation);
        if (asEntry)
            SelectListEntry(column, cell(column));
        else
            SetCell(column, cell(column));
    }
    return QString();
}

QStringList WineEditor::RowCells() const {
    QStringList cells;
    cells.reserve(WineColumn::Count);
    for (int column = 0; column < WineColumn::Count; ++column)
        cells.append(Cell(column));
    return cells;
}

void WineEditor::SetAddDefaults(const QString &topCountry, const QString &topVintage,
                                const QString &topColor) {
    for (int column = 0; column < WineColumn::Count; ++column)
        SetCell(column, QString());
    if (m_country->count() > 0)
        ChooseEntry(m_country, topCountry);
    SetCell(WineColumn::Vintage, topVintage);
    ChooseEntry(m_color, topColor);
    SetCell(WineColumn::Quantity, QStringLiteral("1"));
    m_volume->setCurrentIndex(2);
    m_closureType->setCurrentIndex(0);
    SetCell(WineColumn::Rating, QStringLiteral("0"));
    m_sweetness->setCurrentIndex(-1);
}

int WineEditor::Execute() {
    return m_runner(*this);
}

bool WineEditor::AcceptIfValid() {
    struct Required {
        int column;
        const char *message;
    };
    static const Required kRequired[] = {
        {WineColumn::Producer, QT_TR_NOOP("The producer value must be non-empty.")},
        {WineColumn::Cuvee, QT_TR_NOOP("The cuvee value must be non-empty.")},
        {WineColumn::Appellation, QT_TR_NOOP("The appellation value must be non-empty.")},
        {WineColumn::Region, QT_TR_NOOP("The region value must be non-empty.")},
        {WineColumn::Country, QT_TR_NOOP("The country value must be non-empty.")},
        {WineColumn::Vintage, QT_TR_NOOP("The vintage value must be non-empty.")},
        {WineColumn::Color, QT_TR_NOOP("The color value must be non-empty.")},
    };
    for (const Required &required : kRequired) {
        if (Cell(required.column).isEmpty()) {
            m_prompter.ShowError(tr(required.message));
            return false;
        }
    }
    accept();
    return true;
}

void WineEditor::QuantityEditChange() {
    m_justOpened->setEnabled(WholeNumber(m_quantity->text()) > 0);
}

void WineEditor::JustOpenedButtonClick() {
    // The number as shown, not the spin control's clamped position, so no bottle is lost.
    const qlonglong quantity = WholeNumber(m_quantity->text());
    if (quantity <= 0)
        return;
    m_dateOpened->SetHeldDate(QDate::currentDate());
    m_dateOpened->SetBlank(false);
    m_quantity->setText(QString::number(quantity - 1));
}

void WineEditor::AppellationComboBoxClick() {
    const CellarTable &appellations = m_cellar.Appellations();
    const int row = appellations.FindListItem(m_appellation->currentText());
    if (row < 0)
        return;
    m_region->setText(appellations.Cell(row, AppellationColumn::Region));
    ChooseEntry(m_country, appellations.Cell(row, AppellationColumn::Country));
}

void WineEditor::CompleteTypedText(QComboBox *list, const QString &typed) {
    // Like the desktop's own completion: none after a deletion or with the caret inside.
    const bool suppressed = m_suppressCompletion;
    m_suppressCompletion = false;
    QLineEdit *edit = list->lineEdit();
    int entry = -1;
    if (!suppressed && !typed.isEmpty() && edit->cursorPosition() == typed.size()) {
        for (int index = 0; index < list->count() && entry < 0; ++index) {
            if (list->itemText(index).startsWith(typed, Qt::CaseInsensitive))
                entry = index;
        }
    }
    if (entry < 0) {
        if (list == m_appellation && !suppressed)
            m_chosenAppellation = -1;
        return;
    }
    const QString text = list->itemText(entry);
    list->setCurrentIndex(entry);
    edit->setText(text);
    edit->setSelection(int(text.size()), -int(text.size() - typed.size()));
    if (list == m_appellation && entry != m_chosenAppellation) {
        m_chosenAppellation = entry;
        AppellationComboBoxClick();
    }
}

void WineEditor::AppellationPickerSpeedButtonClick() {
    const QString appellation = m_appellation->currentText();
    const QString country = Cell(WineColumn::Country);
    int node = -1;
    if (m_appellationPicker->HasNodes() && !m_cellar.AppellationsChanged()) {
        node = m_appellationPicker->Tree().FindTreeNodeByText(appellation.isEmpty() ? country
                                                                                    : appellation);
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        AppellationTreeBuild build =
            BuildAppellationTree(m_cellar.Appellations(), country, appellation);
        node = build.preselected;
        m_appellationPicker->SetTree(std::move(build.tree));
        m_cellar.SetAppellationsChanged(false);
        QApplication::restoreOverrideCursor();
    }
    m_appellationPicker->SelectNode(node);

    if (m_runner(*m_appellationPicker) != QDialog::Accepted)
        return;
    const int chosen = m_appellationPicker->SelectedNode();
    if (!m_appellationPicker->IsAppellationNode(chosen))
        return;
    SetCell(WineColumn::Appellation, m_appellationPicker->Tree().Node(chosen).text);
    AppellationComboBoxClick();
}

void WineEditor::GrapeVarietiesButtonedEditRightButtonClick() {
    QStringList available;
    CopyCheckedItems(m_preferences.GrapeVarieties, available, true);
    QStringList selected;
    TQelBreakApart splitter;
    splitter.SetBaseString(m_grapeVarieties->text());
    splitter.SetBreakString(kGrapeVarietiesSeparator);
    splitter.BreakApart();
    for (const QString &piece : splitter.StringList()) {
        for (qsizetype index = 0; index < available.size(); ++index) {
            if (available[index].compare(piece, Qt::CaseInsensitive) == 0) {
                available.removeAt(index);
                break;
            }
        }
        selected.append(piece);
    }
    m_grapeVarietiesPicker->SetAvailableItems(available);
    m_grapeVarietiesPicker->SetSelectedItems(selected);

    if (m_runner(*m_grapeVarietiesPicker) != QDialog::Accepted)
        return;
    m_grapeVarieties->setText(
        m_grapeVarietiesPicker->SelectedItems().join(kGrapeVarietiesSeparator));
}

void WineEditor::OpenNotesLink() {
    const QString link = FindLinkInText(m_notes->text());
    if (link.isEmpty() || !IsWebAddress(link))
        return;
    m_linkOpener(link);
}

void WineEditor::NotesEditDblClick() {
    OpenNotesLink();
}

void WineEditor::NotesEditClick() {
    if (m_notesHandPointer)
        OpenNotesLink();
}

bool WineEditor::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_sweetness && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        m_sweetness->setCurrentIndex(-1);
        return true;
    }
    if ((watched == m_producer->lineEdit() || watched == m_appellation->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        m_suppressCompletion = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    }
    if (watched == m_notes) {
        // A double-click also delivers its first click, which has opened the link already when
        // the hand pointer is on; the release that ends the double-click is no further click.
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (!m_notesHandPointer)
                NotesEditDblClick();
            m_notesDoubleClicked = true;
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            if (!m_notesDoubleClicked)
                NotesEditClick();
            m_notesDoubleClicked = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void WineEditor::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_producer->isEnabled())
        m_producer->setFocus();
}
