#pragma once

#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "commands/CellarUndoStack.h"
#include "commands/WindowStatus.h"
#include "interchange/ProcessingState.h"
#include "main/MainActions.h"
#include "settings/Preferences.h"
#include "settings/ProgramFolders.h"
#include "settings/RememberedValues.h"

#include <QMainWindow>

#include <array>
#include <memory>

class AnalysisCommands;
class AppellationCommands;
class DocumentCommands;
class InterchangeCommands;
class OptionsCommands;
class PrintCommands;
class ProducerCommands;
class Prompter;
class QLabel;
class QProgressBar;
class QTabWidget;
class QToolBar;
class RecentFilesMenu;
class RegistryBackend;
class TableCommands;
class TQelAboutDialog;
class TQelListView;
class TQelRegistryEnhanced;
class TablePage;
class UpdateCommands;
class WineCommands;
class WineRowLegend;

// What the window is built with; tests give an in-memory settings store and a scripted prompter.
struct MainWindowSetup {
    std::shared_ptr<RegistryBackend> settingsBackend; // the native store when empty
    Prompter *prompter = nullptr;                     // Qt's dialogs when empty
    QString programFolder;                            // the executable's folder when empty
};

// The program's window: the three tables on the pages "Wines", "Producers" and "Appellations",
// the tool bar and menus from which every command starts, the progress bar and the status bar.
// The commands live in their own classes, each given what it uses; the window owns the shared
// state, wires the actions to the commands and computes every action's state in one place.
class MainWindow : public QMainWindow, public WindowStatus {
    Q_OBJECT
public:
    explicit MainWindow(const MainWindowSetup &setup = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Loads and applies the preferences, then opens the start-up document: the file named by
    // the arguments (joined by blanks), else the last opened document, else the default
    // appellations. Separate from the constructor so that tests can set things up first.
    void Start(const QStringList &arguments);

    // What a user sees and a test checks.
    Cellar &Data() { return m_cellar; }
    TQelRegistryEnhanced &Settings() const { return *m_settings; }
    Preferences &Options() { return m_preferences; }
    const MainActions &Actions() const { return m_actions; }
    const RememberedValues &Remembered() const { return m_remembered; }
    // The program's date and number formats (the decimal separator of percentages).
    const CellFormatSettings &FormatSettings() const { return m_sorter.FormatSettings(); }
    TQelListView *ListView(CellarTableKind kind) const { return m_views[size_t(kind)]; }
    TablePage *Page(CellarTableKind kind) const { return m_tablePages[size_t(kind)]; }
    TQelListView *GetActiveQelListView() const;
    RecentFilesMenu &RecentDocuments() const { return *m_openHistory; }
    const PrintCommands &Printing() const { return *m_print; }
    RecentFilesMenu &RecentImports() const { return *m_importHistory; }
    QString StatusText() const;

    // WindowStatus
    bool Modified() const override { return m_modified; }
    void SetModified(bool modified) override;
    QString CurrentDocumentPath() const override { return m_documentPath; }
    void SetCurrentDocumentPath(const QString &path) override { m_documentPath = path; }
    void UpdateStatusBar() override;
    void ShowPage(CellarTableKind kind) override;
    CellarTableKind ActivePage() const override;
    void ShowRow(CellarTableKind kind, int row) override;
    QWidget *DialogParent() override { return this; }
    void ShowProgress(qint64 done, qint64 total) override;

    // Applies the preferences that other parts of the window follow (the recent lists' length).
    void ActivateOptions();

protected:
    void BeginBusy(BusyKind kind, const QString &statusText) override;
    bool LetWindowAnswer() override;
    void EndBusy(BusyKind kind) override;

    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();
    void CreateCommands();
    void ConnectActions();
    void CreateMenusAndToolBar();
    TQelListView *CreateListView(CellarTableKind kind, const QString &name);
    // The page of a table: its quick filter above its view.
    void AddTablePage(CellarTableKind kind, const QString &suffix, const QString &title);
    TableCommands &Commands(CellarTableKind kind) const { return *m_tableCommands[size_t(kind)]; }
    // The only place where commands are enabled or disabled: every state follows from the page,
    // the rows, the selections, the modified mark and the processing mark.
    void UpdateActionStates();
    void SetStatusText(const QString &text);
    // Reads and applies the preferences; a reference list that cannot be read is reported.
    void LoadPreferences();

    void QelListView1Click();
    void QelListViewDblClick(CellarTableKind kind);
    void QelListViewKeyDown(CellarTableKind kind, QKeyEvent *event);
    void AddToolButtonClick();
    void FindToolButtonClick();
    void SortToolButtonClick();
    void ReleaseNotes1Click();
    // Opens, imports or skips each dropped path in order (shortcuts are followed first).
    void QelFileDrag1Drop(const QStringList &files);

    Cellar m_cellar;
    CellarUndoStack m_undo{m_cellar};
    CellarSorter m_sorter;
    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter *m_prompter = nullptr;
    std::unique_ptr<TQelRegistryEnhanced> m_settings;
    Preferences m_preferences;
    ProgramFolders m_folders;
    RememberedValues m_remembered;
    ProcessingState m_processing;
    int m_busyDepth = 0;

    QString m_documentPath;
    bool m_modified = false;
    bool m_destroyed = false;

    MainActions m_actions;
    QTabWidget *m_pages = nullptr;
    std::array<TQelListView *, 3> m_views = {};
    std::array<TablePage *, 3> m_tablePages = {};
    WineRowLegend *m_legend = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_statusLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    RecentFilesMenu *m_openHistory = nullptr;
    RecentFilesMenu *m_importHistory = nullptr;

    std::unique_ptr<InterchangeCommands> m_interchange;
    std::unique_ptr<DocumentCommands> m_documents;
    std::unique_ptr<AnalysisCommands> m_analysis;
    std::unique_ptr<UpdateCommands> m_update;
    std::unique_ptr<OptionsCommands> m_optionsCommands;
    std::unique_ptr<PrintCommands> m_print;
    TQelAboutDialog *m_about = nullptr;
    WineCommands *m_wineCommands = nullptr;
    ProducerCommands *m_producerCommands = nullptr;
    AppellationCommands *m_appellationCommands = nullptr;
    std::array<TableCommands *, 3> m_tableCommands = {};
};
