#pragma once

#include <QDialog>

class CheckListBox;
class ClampingSpinBox;
class Prompter;
class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class StringListEditor;
struct Preferences;
struct ProgramFolders;

// "Options": the preferences on four pages, shown from the preferences and read back into them
// only when the user confirms. The check lists are edited in place, through their pop-up menus
// or as text in the string list editor, and reset from the reference lists.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // The reference lists are read from the folders as they are when a Default button is
    // pressed.
    OptionsDialog(Prompter &prompter, const ProgramFolders &folders, QWidget *parent = nullptr);

    // Shows every preference in its control.
    void SetPreferences(const Preferences &preferences);
    // Every control's state; a list length still being typed counts, brought within 0 to 100.
    void GetPreferences(Preferences &preferences);
    void ShowPreferencesPage();

    void PreferencesDefaultButtonClick();
    void CountriesDefaultButtonClick();
    void GrapeVarietiesDefaultButtonClick();
    void CountriesEditButtonClick();
    void GrapeVarietiesEditButtonClick();
    void UseProxyServerCheckBoxClick();
    void UpdateIEButtonClick();
    void UpdateDefaultButtonClick();

protected:
    // OK closes only when the proxy in use has a port that can be used.
    void accept() override;

private:
    struct CheckListPage {
        CheckListBox *list = nullptr;
        QMenu *menu = nullptr;
        QAction *checkAll = nullptr;
        QAction *uncheckAll = nullptr;
    };

    QWidget *CreatePreferencesPage();
    QWidget *CreateCheckListPage(const QString &prefix, const QString &labelName,
                                 const QString &labelText, CheckListPage &page);
    QWidget *CreateUpdatePage();

    void DefaultButtonClick(CheckListBox &list, const QString &path);
    void EditButtonClick(CheckListBox &list, const QString &title);
    // Check All is offered while an item is unchecked, Uncheck All while one is checked.
    void PopupMenuPopup(const CheckListPage &page);
    void SetAllItems(CheckListBox &list, Qt::CheckState state);

    Prompter &m_prompter;
    const ProgramFolders &m_folders;
    StringListEditor *m_stringListEditor = nullptr;

    QTabWidget *m_pages = nullptr;
    QCheckBox *m_handleDoubleClicks = nullptr;
    QCheckBox *m_promptBeforeOverwriting = nullptr;
    QCheckBox *m_autoPopulateProducers = nullptr;
    QCheckBox *m_autoPopulateAppellations = nullptr;
    QCheckBox *m_useDefaultAppellations = nullptr;
    QCheckBox *m_sortOnMultipleColumns = nullptr;
    QCheckBox *m_openLastOpenedFile = nullptr;
    ClampingSpinBox *m_recentlyUsedFileList = nullptr;
    CheckListPage m_countries;
    CheckListPage m_grapeVarieties;
    QCheckBox *m_useProxyServer = nullptr;
    QLineEdit *m_proxyAddress = nullptr;
    QLineEdit *m_proxyPort = nullptr;
};
