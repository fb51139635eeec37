#pragma once

#include "cellar/Cellar.h"
#include "cellar/CellarSorter.h"
#include "settings/Preferences.h"

#include <QMainWindow>

#include <array>
#include <memory>

class AppellationCommands;
class DocumentCommands;
class InterchangeCommands;
class ProducerCommands;
class WineCommands;
class Prompter;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTabWidget;
class QToolBar;
class RecentFilesMenu;
class RegistryBackend;
class TQelListView;
class TQelRegistryEnhanced;

// What the window is built with; tests give an in-memory settings store and a scripted prompter.
struct MainWindowSetup {
    std::shared_ptr<RegistryBackend> settingsBackend; // the native store when empty
    Prompter *prompter = nullptr;                     // Qt's dialogs when empty
    QString programFolder;                            // the executable's folder when empty
};

// The program's window: the three tables on the pages "Wines", "Producers" and "Appellations",
// the tool bar and menus from which every command starts, the progress bar and the status bar.
// The commands of the document and of the tables live in their own classes; the window wires
// them to actions and keeps the state shared by all of them.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(const MainWindowSetup &setup = {}, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Loads and applies the preferences, then opens the start-up document: the file named by
    // the arguments (joined by blanks), else the last opened document, else the default
    // appellations. Separate from the constructor so that tests can set things up first.
    void Start(const QStringList &arguments);

    Cellar &Data() { return m_cellar; }
    const CellarSorter &Sorter() const { return m_sorter; }
    CellarSorter &Sorter() { return m_sorter; }
    Prompter &Prompts() const { return *m_prompter; }
    TQelRegistryEnhanced &Settings() const { return *m_settings; }
    Preferences &Options() { return m_preferences; }
    DocumentCommands &Documents() const { return *m_documents; }
    InterchangeCommands &Interchange() const { return *m_interchange; }
    WineCommands &Wines() const { return *m_wineCommands; }
    ProducerCommands &Producers() const { return *m_producerCommands; }
    AppellationCommands &Appellations() const { return *m_appellationCommands; }
    // The context menu of a table, prepared as it is when it opens.
    QMenu *ContextMenu(CellarTableKind kind);
    RecentFilesMenu &RecentDocuments() const { return *m_openHistory; }
    RecentFilesMenu &RecentImports() const { return *m_importHistory; }
    QProgressBar *ProgressBar1() const { return m_progressBar; }

    TQelListView *ListView(CellarTableKind kind) const { return m_views[size_t(kind)]; }
    // The table view of the active page (every page holds one).
    TQelListView *GetActiveQelListView() const;
    void ShowPage(CellarTableKind kind);

    QString CurrentDocumentPath() const { return m_documentPath; }
    void SetCurrentDocumentPath(const QString &path) { m_documentPath = path; }
    bool Modified() const;
    void SetModified(bool modified);

    QString CommonDefFilesPath() const { return m_commonDefFilesPath; }
    QString DefFilesPath() const { return m_defFilesPath; }
    QString TopCountry() const { return m_topCountry; }
    QString TopVintage() const { return m_topVintage; }
    QString TopColor() const { return m_topColor; }
    const CellFormatSettings &FormatSettings() const { return m_sorter.FormatSettings(); }

    // Long imports and exports: the tool bar is disabled, and a click on a table asks whether
    // to stop. ProcessPendingEvents lets the window answer and returns false on a stop request.
    void BeginProcessing(const QString &statusText);
    bool ProcessPendingEvents();
    void EndProcessing();
    bool Processing() const { return m_processing; }
    void SetStatusText(const QString &text);
    void SetToolBarEnabled(bool enabled);

    void UpdateStatusBar();
    void PageControl1Change();
    void ActivateOptions();
    // Reads and applies the preferences; a reference list that cannot be read is reported.
    void LoadPreferences();

    QAction *Action(const QString &name) const;
    QString StatusText() const;

signals:
    void ProcessingStopped();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

public:
    // Handlers of the window as a whole, public so that tests and the menus reach them alike.
    void QelListView1Click();
    void QelListViewDblClick(CellarTableKind kind);
    void QelListViewKeyDown(CellarTableKind kind, QKeyEvent *event);
    void FindToolButtonClick();
    void AddToolButtonClick();
    void SortToolButtonClick();
    void ReleaseNotes1Click();
    void ExitToolButtonClick();
    // Opens, imports or skips each dropped path in order (shortcuts are followed first).
    void QelFileDrag1Drop(const QStringList &files);

private:
    void FormCreate();
    void SetActionEnabled(const char *name, bool enabled);
    void FormDestroy();
    void CreateActions();
    void CreateMenusAndToolBar();
    TQelListView *CreateListView(CellarTableKind kind, const QString &name);
    QAction *NewAction(const QString &name, const QString &menuText, const QString &caption,
                       const QString &themeIcon, int standardIcon, const QKeySequence &shortcut);

    Cellar m_cellar;
    CellarSorter m_sorter;
    std::unique_ptr<Prompter> m_ownPrompter;
    Prompter *m_prompter = nullptr;
    std::unique_ptr<TQelRegistryEnhanced> m_settings;
    Preferences m_preferences;
    std::unique_ptr<DocumentCommands> m_documents;
    std::unique_ptr<InterchangeCommands> m_interchange;
    WineCommands *m_wineCommands = nullptr;
    ProducerCommands *m_producerCommands = nullptr;
    AppellationCommands *m_appellationCommands = nullptr;
    std::array<QMenu *, 3> m_contextMenus = {};
    RecentFilesMenu *m_openHistory = nullptr;
    RecentFilesMenu *m_importHistory = nullptr;

    QString m_programFolder;
    QString m_documentPath;
    QString m_commonDefFilesPath;
    QString m_defFilesPath;
    QString m_topCountry;
    QString m_topVintage;
    QString m_topColor;
    bool m_modified = false;
    bool m_processing = false;
    QHash<QAction *, bool> m_enabledBeforeProcessing;
    bool m_stopRequest = false;
    bool m_destroyed = false;

    QTabWidget *m_pages = nullptr;
    std::array<TQelListView *, 3> m_views = {};
    QToolBar *m_toolBar = nullptr;
    QLabel *m_statusLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QHash<QString, QAction *> m_actions;
};
