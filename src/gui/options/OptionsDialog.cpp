/*
 * Builds the four-page options dialog and moves preferences between its controls and a Preferences
 * value. The constructor creates every page and wires each button and menu to its handler.
 * SetPreferences fills the controls, and GetPreferences copies them back. The two check-list pages
 * share one builder and one set of handlers, told apart by which CheckListPage member they
 * receive. They change a list by reading its content, editing that copy and calling SetContent
 * again. The proxy fields are enabled only while the proxy check box is on, and accept refuses to
 * close on an unusable port.
 */
#include "options/OptionsDialog.h"

#include "desktop/WindowRoutines.h"
#include "dialogs/Prompter.h"
#include "interchange/DefFile.h"
#include "options/CheckListBox.h"
#include "options/ClampingSpinBox.h"
#include "pickers/StringListEditor.h"
#include "platform/SystemInformation.h"
#include "platform/SystemProxy.h"
#include "settings/CheckListRoutines.h"
#include "settings/Preferences.h"
#include "settings/ProgramFolders.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Used both when the page is built and by its Default button, so the two always agree.
constexpr int kDefaultListLength = 5;
constexpr int kHighestPort = 65535;

QCheckBox *NewCheckBox(const char *name, const QString &text, QWidget *parent) {
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton *NewButton(const QString &name, const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Without auto-default, a focused button does not take the Enter key, so Enter still goes to
    // the OK button.
    button->setAutoDefault(false);
    return button;
}

QLabel *NewLabel(const QString &name, const QString &text, QWidget *buddy, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// A port the update check can connect through: 1 to 65535.
bool UsablePort(const QString &text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    // For example, "8080" passes, while "0", "70000" and an empty text fail; the empty text fails
    // because toInt reports not ok.
    return ok && port >= 1 && port <= kHighestPort;
}

} // namespace

OptionsDialog::OptionsDialog(Prompter &prompter, const ProgramFolders &folders, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_folders(folders) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(tr("Options"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // The tab under the mouse is highlighted.
    m_pages->tabBar()->setAttribute(Qt::WA_Hover);
    // The Preferences tab must stay first, because ShowPreferencesPage selects index 0.
    m_pages->addTab(CreatePreferencesPage(), tr("Preferences"));
    // The member itself is passed, not a copy, because CreateCheckListPage compares its address
    // with m_countries to pick the handlers.
    m_pages->addTab(CreateCheckListPage(QStringLiteral("Countries"), QStringLiteral("Label2"),
                                        tr("&Countries :"), m_countries),
                    tr("Countries"));
    m_pages->addTab(CreateCheckListPage(QStringLiteral("GrapeVarieties"), QStringLiteral("Label1"),
                                        tr("&Grape Varieties :"), m_grapeVarieties),
                    tr("Grape Varieties"));
    m_pages->addTab(CreateUpdatePage(), tr("Update"));
    // Together with SetFixedSize below, the dialog takes its layout's size hint and cannot be
    // resized by the user.
    m_pages->setMinimumSize(419, 270);

    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *cancel = NewButton(QStringLiteral("CancelButton"), tr("Cancel"), this);
    // accept is virtual, so this connection runs the overriding OptionsDialog::accept with its
    // port check.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    SetDefaultFont(this, 0);
}

QWidget *OptionsDialog::CreatePreferencesPage() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("PreferencesTabSheet"));
    m_handleDoubleClicks = NewCheckBox("HandleDoubleClicksAsPropertiesDisplayCheckBox",
                                       tr("Handle double-clicks as properties display"), page);
    m_promptBeforeOverwriting = NewCheckBox("PromptBeforeOverwritingFilesCheckBox",
                                            tr("Prompt before overwriting files"), page);
    m_autoPopulateProducers =
        NewCheckBox("AutoPopulateProducersCheckBox", tr("Auto populate producers"), page);
    m_autoPopulateAppellations =
        NewCheckBox("AutoPopulateAppellationsCheckBox", tr("Auto populate appellations"), page);
    m_useDefaultAppellations =
        NewCheckBox("UseDefaultAppellationsCheckBox", tr("Use default appellations"), page);
    m_sortOnMultipleColumns =
        NewCheckBox("SortDataOnMultipleColumnsCheckBox", tr("Sort data on multiple columns"), page);
    m_openLastOpenedFile = NewCheckBox("OpenLastOpenedFileAtStartupCheckBox",
                                       tr("Open last opened file at startup"), page);

    m_recentlyUsedFileList = new ClampingSpinBox(page);
    m_recentlyUsedFileList->setObjectName(QStringLiteral("RecentlyUsedFileListEdit"));
    m_recentlyUsedFileList->setRange(0, 100);
    m_recentlyUsedFileList->setSingleStep(1);
    // The range 0 to 100 is what GetPreferences relies on when it reads a value still being typed.
    m_recentlyUsedFileList->setValue(kDefaultListLength);
    m_recentlyUsedFileList->setMinimumWidth(60);
    auto *label = NewLabel(QStringLiteral("Label11"), tr("&Recently used file list :"),
                           m_recentlyUsedFileList, page);
    auto *defaultButton =
        NewButton(QStringLiteral("PreferencesDefaultButton"), tr("&Default"), page);
    connect(defaultButton, &QPushButton::clicked, this,
            &OptionsDialog::PreferencesDefaultButtonClick);

    auto *length = new QHBoxLayout;
    length->addWidget(label);
    length->addWidget(m_recentlyUsedFileList);
    length->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(defaultButton);
    auto *layout = new QVBoxLayout(page);
    for (QCheckBox *box : {m_handleDoubleClicks, m_promptBeforeOverwriting, m_autoPopulateProducers,
                           m_autoPopulateAppellations, m_useDefaultAppellations,
                           m_sortOnMultipleColumns, m_openLastOpenedFile}) {
        // Every check box starts checked until SetPreferences sets its real state.
        box->setChecked(true);
        layout->addWidget(box);
    }
    layout->addSpacing(6);
    layout->addLayout(length);
    layout->addStretch();
    layout->addLayout(bottom);
    return page;
}

QWidget *OptionsDialog::CreateCheckListPage(const QString &prefix, const QString &labelName,
                                            const QString &labelText, CheckListPage &page) {
    auto *sheet = new QWidget(this);
    sheet->setObjectName(prefix + QStringLiteral("TabSheet"));
    page.list = new CheckListBox(sheet);
    page.list->setObjectName(prefix + QStringLiteral("CheckListBox"));
    auto *label = NewLabel(labelName, labelText, page.list, sheet);

    // The menu is a child of the list, so it is destroyed with it.
    page.menu = new QMenu(page.list);
    page.menu->setObjectName(prefix + QStringLiteral("PopupMenu"));
    page.checkAll = page.menu->addAction(tr("Check All"));
    page.checkAll->setObjectName(prefix + QStringLiteral("CheckAll"));
    page.uncheckAll = page.menu->addAction(tr("Uncheck All"));
    page.uncheckAll->setObjectName(prefix + QStringLiteral("UncheckAll"));
    page.list->setContextMenuPolicy(Qt::CustomContextMenu);
    CheckListBox *list = page.list;
    QMenu *menu = page.menu;
    // For a scroll area the requested position is in viewport coordinates, so it is mapped from
    // the viewport and not from the list.
    connect(list, &QWidget::customContextMenuRequested, this,
            [list, menu](const QPoint &at) { menu->popup(list->viewport()->mapToGlobal(at)); });
    // The page reference points to a member of this dialog, and this dialog is the connection's
    // context. The enabled state of both actions is refreshed each time, just before the menu
    // shows.
    connect(menu, &QMenu::aboutToShow, this, [this, &page] { PopupMenuPopup(page); });
    connect(page.checkAll, &QAction::triggered, this,
            [this, list] { SetAllItems(*list, Qt::Checked); });
    connect(page.uncheckAll, &QAction::triggered, this,
            [this, list] { SetAllItems(*list, Qt::Unchecked); });

    auto *edit = NewButton(prefix + QStringLiteral("EditButton"), tr("&Edit..."), sheet);
    auto *defaultButton =
        NewButton(prefix + QStringLiteral("DefaultButton"), tr("&Default"), sheet);
    // Any page other than m_countries gets the grape varieties handlers.
    const bool countries = &page == &m_countries;
    connect(edit, &QPushButton::clicked, this,
            countries ? &OptionsDialog::CountriesEditButtonClick
                      : &OptionsDialog::GrapeVarietiesEditButtonClick);
    connect(defaultButton, &QPushButton::clicked, this,
            countries ? &OptionsDialog::CountriesDefaultButtonClick
                      : &OptionsDialog::GrapeVarietiesDefaultButtonClick);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(edit);
    buttons->addWidget(defaultButton);
    buttons->addStretch();
    auto *layout = new QGridLayout(sheet);
    layout->addWidget(label, 0, 0);
    layout->addWidget(page.list, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
    return sheet;
}

QWidget *OptionsDialog::CreateUpdatePage() {
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("UpdateTabSheet"));
    m_useProxyServer =
        NewCheckBox("UseProxyServerCheckBox", tr("Use proxy server for web update"), page);
    m_proxyAddress = new QLineEdit(page);
    m_proxyAddress->setObjectName(QStringLiteral("ProxyAddressEdit"));
    // The validator allows only digits, including an empty text, and the length is capped at ten.
    // A value such as "99999" can still be typed, and the range is checked only in accept.
    m_proxyPort = new QLineEdit(QStringLiteral("80"), page);
    m_proxyPort->setObjectName(QStringLiteral("ProxyPortEdit"));
    m_proxyPort->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_proxyPort));
    m_proxyPort->setMaxLength(10);
    m_proxyPort->setMaximumWidth(100);
    auto *addressLabel =
        NewLabel(QStringLiteral("Label10"), tr("Proxy &address :"), m_proxyAddress, page);
    auto *portLabel = NewLabel(QStringLiteral("Label19"), tr("Proxy &port :"), m_proxyPort, page);

    // Windows takes the proxy from Internet Explorer's settings; elsewhere it is the desktop's.
    const bool windows = CurrentOperatingSystem().family == OperatingSystemFamily::Windows;
    auto *systemButton =
        NewButton(QStringLiteral("UpdateIEButton"), windows ? tr("IE") : tr("System"), page);
    auto *defaultButton = NewButton(QStringLiteral("UpdateDefaultButton"), tr("&Default"), page);
    // toggled fires only when the state changes, which is why the explicit calls further down are
    // still needed.
    connect(m_useProxyServer, &QCheckBox::toggled, this,
            &OptionsDialog::UseProxyServerCheckBoxClick);
    connect(systemButton, &QPushButton::clicked, this, &OptionsDialog::UpdateIEButtonClick);
    connect(defaultButton, &QPushButton::clicked, this, &OptionsDialog::UpdateDefaultButtonClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(systemButton);
    buttons->addWidget(defaultButton);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_useProxyServer);
    layout->addSpacing(6);
    layout->addWidget(addressLabel);
    layout->addWidget(m_proxyAddress);
    layout->addWidget(portLabel);
    layout->addWidget(m_proxyPort);
    layout->addStretch();
    layout->addLayout(buttons);
    // The new check box starts unchecked and no toggled signal is sent, so this call disables the
    // address and port fields from the start.
    UseProxyServerCheckBoxClick();
    return page;
}

void OptionsDialog::SetPreferences(const Preferences &p) {
    m_handleDoubleClicks->setChecked(p.HandleDoubleClicksAsPropertiesDisplay);
    m_promptBeforeOverwriting->setChecked(p.PromptBeforeOverwritingFiles);
    m_autoPopulateProducers->setChecked(p.AutoPopulateProducers);
    m_autoPopulateAppellations->setChecked(p.AutoPopulateAppellations);
    m_useDefaultAppellations->setChecked(p.UseDefaultAppellations);
    m_sortOnMultipleColumns->setChecked(p.SortDataOnMultipleColumns);
    m_openLastOpenedFile->setChecked(p.OpenLastOpenedFileAtStartup);
    m_recentlyUsedFileList->setValue(p.RecentlyUsedFileList);
    m_countries.list->SetContent(p.Countries);
    m_grapeVarieties.list->SetContent(p.GrapeVarieties);
    m_useProxyServer->setChecked(p.UseProxyServer);
    m_proxyAddress->setText(p.ProxyAddress);
    m_proxyPort->setText(p.ProxyPort);
    // If the stored flag equals the box's current state, setChecked emits nothing, so the fields
    // are enabled or disabled here directly.
    UseProxyServerCheckBoxClick();
}

void OptionsDialog::GetPreferences(Preferences &p) {
    // This commits text still being typed through validate and fixup; e.g. "250" becomes 100.
    // Without it, value() would return the last committed number.
    m_recentlyUsedFileList->interpretText();
    p.HandleDoubleClicksAsPropertiesDisplay = m_handleDoubleClicks->isChecked();
    p.PromptBeforeOverwritingFiles = m_promptBeforeOverwriting->isChecked();
    p.AutoPopulateProducers = m_autoPopulateProducers->isChecked();
    p.AutoPopulateAppellations = m_autoPopulateAppellations->isChecked();
    p.UseDefaultAppellations = m_useDefaultAppellations->isChecked();
    p.SortDataOnMultipleColumns = m_sortOnMultipleColumns->isChecked();
    p.OpenLastOpenedFileAtStartup = m_openLastOpenedFile->isChecked();
    p.RecentlyUsedFileList = m_recentlyUsedFileList->value();
    p.Countries = m_countries.list->Content();
    p.GrapeVarieties = m_grapeVarieties.list->Content();
    p.UseProxyServer = m_useProxyServer->isChecked();
    p.ProxyAddress = m_proxyAddress->text();
    // The port stays as text. When the proxy is off, accept does not check it, so any digit text,
    // even an empty one, is stored.
    p.ProxyPort = m_proxyPort->text();
}

void OptionsDialog::ShowPreferencesPage() {
    m_pages->setCurrentIndex(0);
}

void OptionsDialog::accept() {
    // The port is checked only while the proxy is in use.
    if (m_useProxyServer->isChecked() && !UsablePort(m_proxyPort->text())) {
        m_prompter.ShowError(tr("The proxy port must be a number from 1 to 65535."));
        // The port field's parent is the Update page, which is the widget added as that tab, so
        // this switches to it.
        m_pages->setCurrentWidget(m_proxyPort->parentWidget());
        m_proxyPort->setFocus();
        m_proxyPort->selectAll();
        // Returning without QDialog::accept keeps the dialog open and the modal run going.
        return;
    }
    QDialog::accept();
}

void OptionsDialog::PreferencesDefaultButtonClick() {
    // Only the list length is reset; the check boxes keep their state.
    m_recentlyUsedFileList->setValue(kDefaultListLength);
}

void OptionsDialog::CountriesDefaultButtonClick() {
    DefaultButtonClick(*m_countries.list, m_folders.Countries());
}

void OptionsDialog::GrapeVarietiesDefaultButtonClick() {
    DefaultButtonClick(*m_grapeVarieties.list, m_folders.GrapeVarieties());
}

// The reference list is read from the path as the folders give it at the time of the click.
void OptionsDialog::DefaultButtonClick(CheckListBox &list, const QString &path) {
    QString error;
    const QStringList names = ReadNameList(path, &error);
    if (!error.isEmpty()) {
        // The list keeps its items.
        m_prompter.ShowError(error);
        return;
    }
    // The names are applied to a copy of the list's current content, so its sorted flag goes back
    // through SetContent along with them.
    CheckListContent content = list.Content();
    ReplaceCheckListItems(content, names, true);
    list.SetContent(content);
}

void OptionsDialog::CountriesEditButtonClick() {
    EditButtonClick(*m_countries.list, tr("Countries Editor"));
}

void OptionsDialog::GrapeVarietiesEditButtonClick() {
    EditButtonClick(*m_grapeVarieties.list, tr("Grape Varieties Editor"));
}

void OptionsDialog::EditButtonClick(CheckListBox &list, const QString &title) {
    // The editor is built on first use and then reused by both lists, so the title and lines are
    // set again on every call.
    if (!m_stringListEditor)
        m_stringListEditor = new StringListEditor(this);
    m_stringListEditor->SetTitle(title);
    m_stringListEditor->SetLines(CheckListBoxToStrings(list.Content()));
    // If the editor is closed any other way than OK, the list is left as it was.
    if (m_prompter.RunModal(*m_stringListEditor) != QDialog::Accepted)
        return;
    CheckListContent content = list.Content();
    // The current content is read again after the editor closes, and the edited lines are applied
    // onto that copy.
    StringsToCheckListBox(m_stringListEditor->Lines(), content);
    list.SetContent(content);
}

void OptionsDialog::PopupMenuPopup(const CheckListPage &page) {
    const CheckListContent content = page.list->Content();
    // Both counts come from one snapshot of the content. For example, with three items all
    // checked, Check All is disabled and Uncheck All is enabled.
    page.checkAll->setEnabled(CountCheckListBoxState(content, Qt::Unchecked) > 0);
    page.uncheckAll->setEnabled(CountCheckListBoxState(content, Qt::Checked) > 0);
}

void OptionsDialog::SetAllItems(CheckListBox &list, Qt::CheckState state) {
    CheckListContent content = list.Content();
    // The change is made on the content copy and then shown through SetContent, which keeps the
    // current row.
    SetCheckListBoxState(content, -1, state);
    list.SetContent(content);
}

void OptionsDialog::UseProxyServerCheckBoxClick() {
    const bool enabled = m_useProxyServer->isChecked();
    m_proxyAddress->setEnabled(enabled);
    m_proxyPort->setEnabled(enabled);
}

void OptionsDialog::UpdateIEButtonClick() {
    const SystemProxy proxy = GetIEProxy(QStringLiteral("http"));
    m_useProxyServer->setChecked(proxy.useProxy);
    m_proxyAddress->setText(proxy.address);
    // The port from the system setting is always written out as a number. A value outside 1 to
    // 65535 would then be refused by accept while the proxy is in use.
    m_proxyPort->setText(QString::number(proxy.port));
    UseProxyServerCheckBoxClick();
}

void OptionsDialog::UpdateDefaultButtonClick() {
    // These are the same states the Update page starts with: unchecked, an empty address and port
    // 80.
    m_useProxyServer->setChecked(false);
    m_proxyAddress->clear();
    m_proxyPort->setText(QStringLiteral("80"));
    // setChecked(false) emits nothing if the box was already off, so the fields are disabled
    // explicitly here.
    UseProxyServerCheckBoxClick();
}
