/*
 * Builds the main window and runs its life from construction to close. The constructor creates the
 * settings store, the three table views with their pages, the progress bar and the status bar. It
 * then makes the command objects, wires the actions, builds the menus, restores the saved state in
 * FormCreate, and sets the first action states. Start loads the preferences and opens the start-up
 * document. The command objects report back through this window as their WindowStatus: document
 * path, modified mark, pages, rows and progress. BeginBusy and EndBusy bracket long work with a
 * wait cursor, the progress bar and, for processing, a mark that blocks every other command.
 */
#include "main/MainWindow.h"

#include "about/MainAboutDialog.h"
#include "about/TQelAboutDialog.h"
#include "analysis/AnalysisCommands.h"
#include "commands/AppellationCommands.h"
#include "commands/DocumentCommands.h"
#include "commands/InterchangeCommands.h"
#include "commands/PrintCommands.h"
#include "commands/ProducerCommands.h"
#include "commands/WineCommands.h"
#include "desktop/WindowRoutines.h"
#include "dialogs/Prompter.h"
#include "options/OptionsCommands.h"
#include "platform/SystemProxy.h"
#include "platform/TQelShellLink.h"
#include "settings/NativeRegistryBackend.h"
#include "settings/TQelRegistryEnhanced.h"
#include "text/TextRoutines.h"
#include "update/UpdateCommands.h"
#include "views/ListViewColumns.h"
#include "views/RecentFilesMenu.h"
#include "views/TQelListView.h"
#include "views/TableFilterBar.h"
#include "views/TablePage.h"
#include "views/WineRowLegend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The application title, shown alone in the caption while no document is open.
QString ApplicationTitle() {
    return QObject::tr("Cuvarium");
}

// The constructor sets this as the store's key before any read or write; the three names below go
// to the store's menu and form-info calls.
const QString kSettingsKey = QStringLiteral("Software\\Korvane\\Cuvarium");
const QString kOpenHistory = QStringLiteral("History Lists\\Open");
const QString kImportHistory = QStringLiteral("History Lists\\Import");
const QString kPlacement = QStringLiteral("FormInfo\\Main Window");

// ActivePage reads this array by tab index, and elsewhere size_t(kind) indexes the per-table
// arrays. So the order must match both the enum's values and the order of the AddTablePage calls.
constexpr std::array<CellarTableKind, 3> kTableKinds = {
    CellarTableKind::Wines, CellarTableKind::Producers, CellarTableKind::Appellations};
// The names under "Columns" of each table's column layout in the settings store.
const std::array<QString, 3> kColumnSettings = {
    QStringLiteral("Wines"), QStringLiteral("Producers"), QStringLiteral("Appellations")};

// The date and number formats of the program: the user's locale, with "-" dates in year-month-
// day order, ":" times and a blank as thousands separator.
CellFormatSettings ProgramFormatSettings() {
    // Only the decimal separator is taken from the locale here; the rest keeps CellFormatSettings'
    // defaults. An empty decimal point falls back to '.'.
    CellFormatSettings settings;
    const QString decimal = QLocale().decimalPoint();
    settings.decimalSeparator = decimal.isEmpty() ? QLatin1Char('.') : decimal.at(0);
    return settings;
}

// While maximized or minimized, geometry() is the temporary frame, so normalGeometry() is stored
// to keep the restored size. The state is stored apart from it so FormCreate can maximize again.
FormPlacement PlacementOf(const QWidget &window) {
    const QRect bounds =
        window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
    FormPlacement placement;
    placement.height = bounds.height();
    placement.left = bounds.x();
    placement.top = bounds.y();
    placement.width = bounds.width();
    placement.state = window.isMaximized()   ? TWindowState::wsMaximized
                      : window.isMinimized() ? TWindowState::wsMinimized
                                             : TWindowState::wsNormal;
    return placement;
}

// QProgressBar takes int, so values are clamped to 0..INT_MAX: a total of 3 000 000 000 becomes
// 2147483647, and a negative value becomes 0.
int ProgressNumber(qint64 value) {
    return int(qBound(qint64(0), value, qint64(INT_MAX)));
}

} // namespace

MainWindow::MainWindow(const MainWindowSetup &setup, QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(ApplicationTitle());
    setAcceptDrops(true);
    // FormCreate later reloads m_folders from the settings and passes this folder along.
    m_folders.programFolder =
        setup.programFolder.isEmpty() ? QApplication::applicationDirPath() : setup.programFolder;
    // A prompter from the setup is only borrowed; otherwise the window makes a QtPrompter and owns
    // it through m_ownPrompter.
    if (setup.prompter) {
        m_prompter = setup.prompter;
    } else {
        m_ownPrompter = std::make_unique<QtPrompter>(this);
        m_prompter = m_ownPrompter.get();
    }
    m_settings = std::make_unique<TQelRegistryEnhanced>(
        setup.settingsBackend ? setup.settingsBackend : CreateNativeRegistryBackend());
    m_settings->SetKey(kSettingsKey);
    // Every view receives this same sorter, so it gets its formats before any view is made.
    m_sorter.SetFormatSettings(ProgramFormatSettings());
    m_actions = CreateMainActions(*this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Tabs are added in enum order, which ShowPage and ActivePage rely on to map tab index to
    // table kind. The suffixes make the object names QelListView1 to QelListView3.
    AddTablePage(CellarTableKind::Wines, QStringLiteral("1"), tr("Wines"));
    AddTablePage(CellarTableKind::Producers, QStringLiteral("2"), tr("Producers"));
    AddTablePage(CellarTableKind::Appellations, QStringLiteral("3"), tr("Appellations"));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setFixedHeight(16);
    m_progressBar->setTextVisible(false);
    // A range of 0..1 at value 0 is an empty bar at rest. BeginBusy for Opening sets 0..0, which
    // QProgressBar shows as a busy indicator.
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_progressBar);
    setCentralWidget(central);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(m_statusLabel, 1);
    // What the colours of the wine rows mean, beside the counts and in their tooltip.
    m_legend = new WineRowLegend(this);
    statusBar()->addPermanentWidget(m_legend);
    m_statusLabel->setToolTip(WineRowLegend::Explanation());
    m_openHistory = new RecentFilesMenu(QStringLiteral("OpenPopupMenu"), this);
    m_importHistory = new RecentFilesMenu(QStringLiteral("ImportPopupMenu"), this);

    // The order matters: the commands need the views and history menus made above, and
    // ConnectActions needs the command objects. CreateMenusAndToolBar sets m_toolBar, and until
    // then UpdateActionStates does nothing.
    CreateCommands();
    ConnectActions();
    CreateMenusAndToolBar();
    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::UpdateActionStates);
    // Tabs can still change while the window is being torn down, hence the m_destroyed guard.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (!m_destroyed)
            m_legend->setVisible(ActivePage() == CellarTableKind::Wines);
    });
    resize(922, 615);
    // FormCreate restores any saved geometry after the default size, so a stored placement
    // overrides 922 by 615.
    FormCreate();
    UpdateActionStates();
}

MainWindow::~MainWindow() {
    // FormDestroy guards itself, so it takes effect only once.
    FormDestroy();
    m_analysis.reset(); // its window is a child of this one
}

void MainWindow::AddTablePage(CellarTableKind kind, const QString &suffix, const QString &title) {
    // The view is built first and handed to its page; both arrays are indexed by kind.
    auto *page =
        new TablePage(CreateListView(kind, QStringLiteral("QelListView") + suffix), suffix, this);
    m_tablePages[size_t(kind)] = page;
    m_pages->addTab(page, title);
}

TQelListView *MainWindow::CreateListView(CellarTableKind kind, const QString &name) {
    // Every view shares the window's sorter and prompter and shows the cellar's table for its
    // kind. Its clicks, double clicks and keys go to the window, which checks the processing mark
    // before passing them to the table's commands.
    auto *view = new TQelListView(m_cellar.Table(kind), m_sorter, *m_prompter, this);
    view->setObjectName(name);
    view->setAccessibleName(kind == CellarTableKind::Wines       ? tr("Wines")
                            : kind == CellarTableKind::Producers ? tr("Producers")
                                                                 : tr("Appellations"));
    connect(view, &TQelListView::RowClicked, this, &MainWindow::QelListView1Click);
    // Sorting from a header becomes an undo step labelled Sort.
    connect(view, &TQelListView::HeaderSorted, this, [this] { m_undo.Commit(tr("Sort")); });
    connect(view, &TQelListView::DoubleClicked, this, [this, kind] { QelListViewDblClick(kind); });
    connect(view, &TQelListView::KeyPressed, this,
            [this, kind](QKeyEvent *event) { QelListViewKeyDown(kind, event); });
    // Commands that follow the selection or the rows change state with them.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::UpdateActionStates);
    // Row counts and selections decide several states, so any change of the model's rows, layout
    // or contents recomputes them.
    const QAbstractItemModel *model = view->model();
    connect(model, &QAbstractItemModel::modelReset, this, &MainWindow::UpdateActionStates);
    connect(model, &QAbstractItemModel::layoutChanged, this, &MainWindow::UpdateActionStates);
    connect(model, &QAbstractItemModel::rowsInserted, this, &MainWindow::UpdateActionStates);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &MainWindow::UpdateActionStates);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, kind, view](const QPoint &at) {
        // While processing, no context menu appears. Otherwise the states are refreshed first, so
        // the menu shows current enablement and the Add or Modify text.
        if (m_processing.Processing())
            return;
        UpdateActionStates();
        Commands(kind).Actions().contextMenu->popup(view->viewport()->mapToGlobal(at));
    });
    m_views[size_t(kind)] = view;
    return view;
}

void MainWindow::CreateCommands() {
    // Every command object gets the same context: cellar, preferences, prompter, sorter, this
    // window as WindowStatus, and undo stack.
    const CommandContext context{m_cellar, m_preferences, *m_prompter, m_sorter, *this, m_undo};
    m_interchange = std::make_unique<InterchangeCommands>(context, *m_importHistory);
    // DocumentCommands takes InterchangeCommands, so that one is made first.
    m_documents =
        std::make_unique<DocumentCommands>(context, *m_openHistory, *m_interchange, m_folders);
    m_analysis = std::make_unique<AnalysisCommands>(context, m_sorter, m_remembered);
    // The install closes the window through its usual close handler, save question included.
    m_update =
        std::make_unique<UpdateCommands>(*m_settings, *m_prompter, [this] { return close(); });
    // The table commands are held as raw pointers and become receivers in ConnectActions.
    // m_tableCommands must stay in enum order because Commands(kind) indexes it.
    m_wineCommands = new WineCommands(context, *ListView(CellarTableKind::Wines), m_remembered);
    m_producerCommands =
        new ProducerCommands(context, *ListView(CellarTableKind::Producers), m_remembered);
    m_appellationCommands =
        new AppellationCommands(context, *ListView(CellarTableKind::Appellations), m_remembered);
    m_tableCommands = {m_wineCommands, m_producerCommands, m_appellationCommands};
    m_print = std::make_unique<PrintCommands>(context, m_views);
    m_optionsCommands = std::make_unique<OptionsCommands>(context, *m_settings, m_folders,
                                                          [this] { ActivateOptions(); });
    // The executable's file name is joined to the program folder, which differs from
    // applicationFilePath when the setup names another folder. For example, folder /tmp/x and
    // executable /usr/bin/app give /tmp/x/app.
    m_about = CreateMainAboutDialog(
        *m_prompter,
        QDir(m_folders.programFolder)
            .filePath(QFileInfo(QApplication::applicationFilePath()).fileName()),
        this);
    connect(m_openHistory, &RecentFilesMenu::EntryClicked, this,
            [this](const QString &path) { m_documents->OpenPopupMenuClick(path); });
    connect(m_importHistory, &RecentFilesMenu::EntryClicked, this,
            [this](const QString &path) { m_interchange->ImportPopupMenuClick(path); });
}

// Runs in the constructor, before Start loads the preferences. A history list missing from the
// store leaves its menu as it is.
void MainWindow::FormCreate() {
    m_cellar.SetAppellationsChanged(false);
    m_pages->setCurrentIndex(0);
    m_remembered = LoadRememberedValues(*m_settings);
    if (const auto entries = m_settings->GetMenu(kOpenHistory))
        m_openHistory->SetEntries(*entries);
    if (const auto entries = m_settings->GetMenu(kImportHistory))
        m_importHistory->SetEntries(*entries);
    m_folders = LoadProgramFolders(*m_settings, m_folders.programFolder);
    for (const CellarTableKind kind : kTableKinds)
        ListView(kind)->Columns().Restore(*m_settings, kColumnSettings[size_t(kind)]);

    const QScreen *screen = QApplication::primaryScreen();
    // With no primary screen, the placement is checked against 1024 by 768.
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    const FormInfoResult placement = m_settings->GetFormInfo(
        kPlacement, PlacementOf(*this), screenSize, true, true, QStringLiteral("TForm1"));
    const FormPlacement &p = placement.placement;
    // A zero width or height leaves the geometry as it is. Of the states, only maximized is
    // reapplied, so a stored minimized window opens normal.
    if (p.width > 0 && p.height > 0)
        setGeometry(p.left, p.top, p.width, p.height);
    if (p.state == TWindowState::wsMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    SetDefaultFont(this, 0);
}

void MainWindow::LoadPreferences() {
    // The reference list paths come from the folders FormCreate loaded. A failed load is reported,
    // and the options are still activated with whatever m_preferences holds.
    const ReferenceListPaths paths{m_folders.Countries(), m_folders.GrapeVarieties()};
    const PreferencesLoadResult result =
        LoadOptionsFromRegistry(m_preferences, *m_settings, paths, GetIEProxy("http"));
    if (!result.ok)
        m_prompter->ShowError(result.message);
    ActivateOptions();
}

void MainWindow::ActivateOptions() {
    // OptionsCommands also gets this method as its callback, so options changed in the dialog take
    // effect the same way.
    m_openHistory->Truncate(m_preferences.RecentlyUsedFileList);
    m_importHistory->Truncate(m_preferences.RecentlyUsedFileList);
    m_update->ActivateOptions(m_preferences);
    UpdateActionStates();
}

void MainWindow::Start(const QStringList &arguments) {
    LoadPreferences();
    QString path;
    // Arguments win. Without them, the last opened file is used only if that preference is on and
    // the file still exists; otherwise the default appellations are imported when their preference
    // is on.
    if (arguments.isEmpty()) {
        const QStringList recent = m_openHistory->Entries();
        if (m_preferences.OpenLastOpenedFileAtStartup && !recent.isEmpty() &&
            QFileInfo(recent.first()).isFile())
            path = recent.first();
        else if (m_preferences.UseDefaultAppellations) {
            m_undo.BeginNewDocument();
            m_interchange->ImportDefaultAppellations(m_folders.DefaultAppellations());
            m_undo.EndNewDocument(true);
        }
    } else {
        // An unquoted path with blanks arrives as several arguments.
        path = arguments.join(QLatin1Char(' '));
    }
    // Shortcuts are followed first, and only a path ending in .xml (any case) is opened. A .lnk
    // that cannot be read, or that points elsewhere, opens nothing. For example, "Cellar.XML"
    // opens.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        if (path.toLower().endsWith(QLatin1String(".lnk"))) {
            TQelShellLink link;
            link.SetFileName(path);
            if (link.Read().ok)
                path = TQelShellLink::LocalTargetPath(link.Target());
        }
        if (path.toLower().endsWith(QLatin1String(".xml")))
            m_documents->OpenXMLFile(path);
    }
    // This runs even when nothing was opened, so the caption and counts are always set.
    UpdateStatusBar();
}

TQelListView *MainWindow::GetActiveQelListView() const {
    return ListView(ActivePage());
}

CellarTableKind MainWindow::ActivePage() const {
    // Any index outside 0..2 reads as Wines, for example -1 when the tab widget has no current
    // page.
    const int page = m_pages->currentIndex();
    return page >= 0 && page < int(kTableKinds.size()) ? kTableKinds[size_t(page)]
                                                       : CellarTableKind::Wines;
}

void MainWindow::ShowPage(CellarTableKind kind) {
    // int(kind) serves as the tab index, which holds because tabs were added in enum order.
    m_pages->setCurrentIndex(int(kind));
    UpdateActionStates();
}

void MainWindow::ShowRow(CellarTableKind kind, int row) {
    ShowPage(kind);
    ListView(kind)->RevealRow(row);
    UpdateStatusBar();
}

void MainWindow::SetModified(bool modified) {
    // Save's enablement follows this mark, so the states are recomputed.
    m_modified = modified;
    UpdateActionStates();
}

void MainWindow::SetStatusText(const QString &text) {
    m_statusLabel->setText(text);
}

QString MainWindow::StatusText() const {
    return m_statusLabel->text();
}

void MainWindow::BeginBusy(BusyKind kind, const QString &statusText) {
    // Calls can nest. m_busyDepth counts them, and the tool bar stays disabled until it is back to
    // zero. Each call pushes an override cursor that EndBusy pops.
    ++m_busyDepth;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetStatusText(statusText);
    // Opening gets a 0..0 busy bar. Saving and Processing get 0..1 until ShowProgress sets the
    // real maximum.
    m_progressBar->setRange(0, kind == BusyKind::Opening ? 0 : 1);
    m_progressBar->setValue(0);
    // The window answers clicks while an import or export runs (to ask whether to stop), but no
    // other command may start in the middle of it.
    if (kind == BusyKind::Processing)
        m_processing.Begin();
    UpdateActionStates();
}

void MainWindow::ShowProgress(qint64 done, qint64 total) {
    // For example, done 50 of total 200 sets maximum 200 and value 50, a quarter-full bar.
    m_progressBar->setMaximum(ProgressNumber(total));
    m_progressBar->setValue(ProgressNumber(done));
}

bool MainWindow::LetWindowAnswer() {
    // While processing, user input is handled too, so a click can ask to stop (see
    // QelListView1Click), and the answer of Continue is returned. Otherwise only non-input events
    // run, and only for a visible window, so it repaints but no second command starts.
    if (m_processing.Processing()) {
        QApplication::processEvents();
        return m_processing.Continue();
    }
    if (isVisible())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

void MainWindow::EndBusy(BusyKind kind) {
    // The kind must match the BeginBusy call. Opening turns the busy bar back into a full 0..1
    // bar, Processing fills the bar and ends the mark, and Saving leaves the bar alone.
    switch (kind) {
    case BusyKind::Opening:
        m_progressBar->setRange(0, 1);
        m_progressBar->setValue(1);
        break;
    case BusyKind::Saving:
        break;
    case BusyKind::Processing:
        m_progressBar->setValue(m_progressBar->maximum());
        m_processing.End();
        break;
    }
    --m_busyDepth;
    // This replaces the busy status text with the counts before the cursor is restored.
    UpdateStatusBar();
    QApplication::restoreOverrideCursor();
}

void MainWindow::UpdateStatusBar() {
    const QString title = ApplicationTitle();
    // For example, a document D:\Cellar\home.xml with 12 wines gives the caption "home.xml - "
    // plus the title. The status text starts with the full path, then "12 wine(s) - " and the
    // other counts.
    setWindowTitle(m_documentPath.isEmpty()
                       ? title
                       : QFileInfo(m_documentPath).fileName() + QStringLiteral(" - ") + title);
    QString text = m_documentPath.isEmpty() ? QString() : m_documentPath + QStringLiteral(" - ");
    text += FormatCount(m_cellar.Wines().RowCount()) + tr(" wine(s) - ") +
            FormatCount(m_cellar.Producers().RowCount()) + tr(" producer(s) - ") +
            FormatCount(m_cellar.Appellations().RowCount()) + tr(" appellation(s)");
    SetStatusText(text);
    // Callers that change rows get fresh action states through this call.
    UpdateActionStates();
}

void MainWindow::keyPressEvent(QKeyEvent *event) {
    // Return or Enter that no view has taken acts as a double click on the active page's view.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QelListViewDblClick(ActivePage());
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::QelListViewKeyDown(CellarTableKind kind, QKeyEvent *event) {
    // While processing, every key is swallowed.
    if (m_processing.Processing()) {
        event->accept();
        return;
    }
    TQelListView *view = ListView(kind);
    const bool rows = view->Table().RowCount() > 0;
    // F3 and Ctrl+F are accepted even on an empty table, so they go no further, but they search
    // only when there are rows.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        if (rows)
            view->FindNext();
        event->accept();
    } else if (event->key() == Qt::Key_F && event->modifiers() == Qt::ControlModifier) {
        if (rows)
            view->Find();
        event->accept();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QelListViewDblClick(kind);
        event->accept();
    } else if (event->key() == Qt::Key_Delete) {
        // Delete is passed on whatever the selection; DeleteSelected decides what to do.
        Commands(kind).DeleteSelected();
        event->accept();
    }
}

void MainWindow::QelListView1Click() {
    // During processing, a click on a view asks whether to stop and, on yes, requests the stop.
    // Otherwise it refreshes the active view's find state.
    if (m_processing.Processing()) {
        if (m_prompter->AskYesNo(tr("Do you want to stop processing?")))
            m_processing.RequestStop();
        return;
    }
    GetActiveQelListView()->FindRefresh();
}

void MainWindow::QelListViewDblClick(CellarTableKind kind) {
    if (!m_processing.Processing())
        Commands(kind).QelListViewDblClick();
}

void MainWindow::AddToolButtonClick() {
    Commands(ActivePage()).AddFromToolBar();
}

void MainWindow::FindToolButtonClick() {
    GetActiveQelListView()->Find();
}

void MainWindow::SortToolButtonClick() {
    Commands(ActivePage()).SortTable();
}

void MainWindow::ReleaseNotes1Click() {
    // Looks for a .txt file named after the executable's base name in the program folder; for
    // example, app.exe gives app.txt. Nothing happens when it is missing.
    const QString notes =
        QDir(m_folders.programFolder)
            .filePath(QFileInfo(QApplication::applicationFilePath()).completeBaseName() +
                      QStringLiteral(".txt"));
    if (QFileInfo(notes).isFile())
        ExecuteFileOrReport(this, *m_prompter, notes);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // Each refusal keeps the window open and stores nothing. The settings are written only after
    // the document question has passed.
    if (m_processing.Processing()) {
        // Closing in the middle of an import would leave it running on a closed window.
        m_processing.RequestStop();
        event->ignore();
        return;
    }
    // Cancel, or a save that was asked for and did not happen, keeps the window open.
    if (!m_documents->SaveBeforeClosing()) {
        event->ignore();
        return;
    }
    SaveRememberedValues(m_remembered, *m_settings);
    m_settings->SetMenu(kImportHistory, m_importHistory->Entries());
    m_settings->SetMenu(kOpenHistory, m_openHistory->Entries());
    m_settings->SetFormInfo(kPlacement, PlacementOf(*this));
    for (const CellarTableKind kind : kTableKinds)
        ListView(kind)->Columns().Store(*m_settings, kColumnSettings[size_t(kind)]);
    event->accept();
}

void MainWindow::FormDestroy() {
    // m_destroyed also stops UpdateActionStates and the tab handler, which can still fire while
    // children are torn down.
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Disconnect the views before the tables go, so no signal reaches a half-destroyed view.
    for (TQelListView *view : m_views)
        view->setModel(nullptr);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    // Any drag carrying URLs is accepted here; remote and unknown files are sorted out on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
    // Only local files are kept, with native separators.
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files.append(QDir::toNativeSeparators(url.toLocalFile()));
    }
    event->acceptProposedAction();
    QelFileDrag1Drop(files);
}

void MainWindow::QelFileDrag1Drop(const QStringList &files) {
    // Paths are handled in order, each one on its own. An XML file replaces the document only if
    // SaveCurrent agrees, so Cancel skips that file, but the later ones still run. DEF and CSV
    // files are imported, and other extensions are skipped. For example, dropping a.csv then b.xml
    // imports a.csv, then asks about saving before opening b.xml.
    for (QString path : files) {
        if (path.toLower().endsWith(QLatin1String(".lnk"))) {
            TQelShellLink link;
            link.SetFileName(path);
            const ShellLinkReadResult read = link.Read();
            if (!read.ok) {
                // A shortcut that cannot be read ends the drop.
                m_prompter->ShowError(read.message);
                return;
            }
            path = TQelShellLink::LocalTargetPath(link.Target());
        }
        const QString extension = QFileInfo(path).suffix().toLower();
        if (extension == QLatin1String("xml")) {
            if (m_documents->SaveCurrent())
                m_documents->OpenXMLFile(path);
        } else if (extension == QLatin1String("def")) {
            m_interchange->ImportFromDEFFile(path);
        } else if (extension == QLatin1String("csv")) {
            m_interchange->ImportFromCSVFile(path);
        }
    }
    UpdateActionStates();
}
