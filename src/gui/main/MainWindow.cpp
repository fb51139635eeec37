#include "main/MainWindow.h"

#include "commands/AppellationCommands.h"
#include "views/CellarTableModel.h"
#include "commands/DocumentCommands.h"
#include "commands/InterchangeCommands.h"
#include "commands/ProducerCommands.h"
#include "dialogs/Prompter.h"
#include "main/RecentFilesMenu.h"
#include "views/TQelListView.h"
#include "desktop/WindowRoutines.h"
#include "commands/WineCommands.h"
#include "settings/NativeRegistryBackend.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemProxy.h"
#include "platform/TQelShellLink.h"
#include "settings/TQelRegistryEnhanced.h"
#include "text/TextRoutines.h"
#include "text/VersionText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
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
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The application title, shown alone in the caption while no document is open.
QString ApplicationTitle() { return QObject::tr("Cuvarium"); }

const QString kSettingsKey = QStringLiteral("Software\\Korvane\\Cuvarium");
const QString kOpenHistory = QStringLiteral("History Lists\\Open");
const QString kImportHistory = QStringLiteral("History Lists\\Import");
const QString kPlacement = QStringLiteral("FormInfo\\Main Window");

// The date and number formats of the program: the user's locale, with "-" dates in year-month-
// day order, ":" times and a blank as thousands separator.
CellFormatSettings ProgramFormatSettings() {
    CellFormatSettings settings;
    const QString decimal = QLocale().decimalPoint();
    settings.decimalSeparator = decimal.isEmpty() ? QLatin1Char('.') : decimal.at(0);
    return settings;
}

FormPlacement PlacementOf(const QWidget &window) {
    const QRect bounds = window.isMaximized() || window.isMinimized() ? window.normalGeometry()
                                                                      : window.geometry();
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

} // namespace

MainWindow::MainWindow(const MainWindowSetup &setup, QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(ApplicationTitle());
    setAcceptDrops(true);
    m_programFolder =
        setup.programFolder.isEmpty() ? QApplication::applicationDirPath() : setup.programFolder;
    if (setup.prompter) {
        m_prompter = setup.prompter;
    } else {
        m_ownPrompter = std::make_unique<QtPrompter>(this);
        m_prompter = m_ownPrompter.get();
    }
    m_settings = std::make_unique<TQelRegistryEnhanced>(
        setup.settingsBackend ? setup.settingsBackend : CreateNativeRegistryBackend());
    m_settings->SetKey(kSettingsKey);
    m_sorter.SetFormatSettings(ProgramFormatSettings());
    m_documents = std::make_unique<DocumentCommands>(*this);
    m_interchange = std::make_unique<InterchangeCommands>(*this);
    m_wineCommands = new WineCommands(*this);
    m_producerCommands = new ProducerCommands(*this);
    m_appellationCommands = new AppellationCommands(*this);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_pages->addTab(CreateListView(CellarTableKind::Wines, QStringLiteral("QelListView1")),
                    tr("Wines"));
    m_pages->addTab(CreateListView(CellarTableKind::Producers, QStringLiteral("QelListView2")),
                    tr("Producers"));
    m_pages->addTab(
        CreateListView(CellarTableKind::Appellations, QStringLiteral("QelListView3")),
        tr("Appellations"));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setFixedHeight(16);
    m_progressBar->setTextVisible(false);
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

    m_openHistory = new RecentFilesMenu(QStringLiteral("OpenPopupMenu"), this);
    m_importHistory = new RecentFilesMenu(QStringLiteral("ImportPopupMenu"), this);
    connect(m_openHistory, &RecentFilesMenu::EntryClicked, this,
            [this](const QString &path) { m_documents->OpenPopupMenuClick(path); });
    connect(m_importHistory, &RecentFilesMenu::EntryClicked, this,
            [this](const QString &path) { m_interchange->ImportPopupMenuClick(path); });

    m_contextMenus = {m_wineCommands->BuildContextMenu(this),
                      m_producerCommands->BuildContextMenu(this),
                      m_appellationCommands->BuildContextMenu(this)};
    CreateActions();
    CreateMenusAndToolBar();
    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::PageControl1Change);
    resize(922, 615);
    FormCreate();
}

MainWindow::~MainWindow() { FormDestroy(); }

TQelListView *MainWindow::CreateListView(CellarTableKind kind, const QString &name) {
    auto *view = new TQelListView(m_cellar.Table(kind), m_sorter, *m_prompter, this);
    view->setObjectName(name);
    view->setAccessibleName(kind == CellarTableKind::Wines       ? tr("Wines")
                            : kind == CellarTableKind::Producers ? tr("Producers")
                                                                 : tr("Appellations"));
    connect(view, &TQelListView::RowClicked, this, &MainWindow::QelListView1Click);
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this, kind] { QelListViewDblClick(kind); });
    connect(view, &TQelListView::KeyPressed, this,
            [this, kind](QKeyEvent *event) { QelListViewKeyDown(kind, event); });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, kind, view](const QPoint &at) {
        if (!m_processing)
            ContextMenu(kind)->popup(view->viewport()->mapToGlobal(at));
    });
    m_views[size_t(kind)] = view;
    return view;
}

QAction *MainWindow::NewAction(const QString &name, const QString &menuText,
                               const QString &caption, const QString &themeIcon, int standardIcon,
                               const QKeySequence &shortcut) {
    const QIcon fallback =
        standardIcon >= 0 ? style()->standardIcon(QStyle::StandardPixmap(standardIcon)) : QIcon();
    auto *action = new QAction(QIcon::fromTheme(themeIcon, fallback), menuText, this);
    action->setObjectName(name);
    action->setIconText(caption);
    action->setToolTip(caption);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    m_actions.insert(name, action);
    return action;
}

QAction *MainWindow::Action(const QString &name) const { return m_actions.value(name); }

void MainWindow::CreateActions() {
    NewAction("NewToolButton", tr("&New"), tr("New"), "document-new", QStyle::SP_FileIcon,
              QKeySequence(Qt::CTRL | Qt::Key_N));
    NewAction("OpenToolButton", tr("&Open..."), tr("Open"), "document-open",
              QStyle::SP_DialogOpenButton, QKeySequence(Qt::CTRL | Qt::Key_O));
    NewAction("SaveToolButton", tr("&Save"), tr("Save"), "document-save",
              QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S));
    NewAction("SaveAsToolButton", tr("Save &As..."), tr("Save As"), "document-save-as",
              QStyle::SP_DriveFDIcon, {});
    NewAction("ImportToolButton", tr("&Import..."), tr("Import"), "document-import",
              QStyle::SP_ArrowDown, {});
    NewAction("ExportToolButton", tr("&Export..."), tr("Export"), "document-export",
              QStyle::SP_ArrowUp, {});
    NewAction("ExitToolButton", tr("E&xit"), tr("Exit"), "application-exit",
              QStyle::SP_DialogCloseButton, {});
    NewAction("FindToolButton", tr("&Find..."), tr("Find"), "edit-find",
              QStyle::SP_FileDialogContentsView, QKeySequence(Qt::CTRL | Qt::Key_F));
    NewAction("AddToolButton", tr("&Add"), tr("Add"), "list-add", QStyle::SP_FileDialogNewFolder,
              {});
    NewAction("AddWine", tr("&Wine"), tr("Wine"), {}, -1, {});
    NewAction("AddProducer", tr("&Producer"), tr("Producer"), {}, -1, {});
    NewAction("AddAppellation", tr("A&ppellation"), tr("Appellation"), {}, -1, {});
    NewAction("CheckConsistencyToolButton", tr("&Check Consistency"), tr("Check Consistency"),
              "tools-check-spelling", QStyle::SP_DialogApplyButton, {});
    NewAction("SortToolButton", tr("S&ort"), tr("Sort"), "view-sort-ascending",
              QStyle::SP_ArrowUp, {});
    NewAction("StatisticsToolButton", tr("S&tatistics..."), tr("Statistics"), "office-chart-bar",
              QStyle::SP_FileDialogDetailedView, {});
    NewAction("OptionsToolButton", tr("O&ptions..."), tr("Options"), "preferences-system",
              QStyle::SP_ComputerIcon, {});
    NewAction("ReleaseNotes1", tr("&Release Notes"), tr("Release Notes"), "help-contents",
              QStyle::SP_DialogHelpButton, QKeySequence(Qt::Key_F1));
    NewAction("CheckforUpdates1", tr("&Check for Updates..."), tr("Check for Updates"),
              "system-software-update", QStyle::SP_BrowserReload, QKeySequence(Qt::Key_F9));
    NewAction("AboutToolButton", tr("&About..."), tr("About"), "help-about",
              QStyle::SP_MessageBoxInformation, {});

    for (const char *name : {"SaveToolButton", "ExportToolButton", "FindToolButton",
                             "CheckConsistencyToolButton", "SortToolButton",
                             "StatisticsToolButton"})
        Action(name)->setEnabled(false);

    connect(Action("NewToolButton"), &QAction::triggered, this,
            [this] { m_documents->NewToolButtonClick(); });
    connect(Action("OpenToolButton"), &QAction::triggered, this,
            [this] { m_documents->OpenToolButtonClick(); });
    connect(Action("SaveToolButton"), &QAction::triggered, this,
            [this] { m_documents->SaveToolButtonClick(); });
    connect(Action("SaveAsToolButton"), &QAction::triggered, this,
            [this] { m_documents->SaveAsToolButtonClick(); });
    connect(Action("ExitToolButton"), &QAction::triggered, this, &MainWindow::ExitToolButtonClick);
    connect(Action("FindToolButton"), &QAction::triggered, this, &MainWindow::FindToolButtonClick);
    connect(Action("SortToolButton"), &QAction::triggered, this, &MainWindow::SortToolButtonClick);
    connect(Action("ReleaseNotes1"), &QAction::triggered, this, &MainWindow::ReleaseNotes1Click);
    connect(Action("AddToolButton"), &QAction::triggered, this, &MainWindow::AddToolButtonClick);
    connect(Action("AddWine"), &QAction::triggered, m_wineCommands, &WineCommands::AddWine);
    connect(Action("AddProducer"), &QAction::triggered, m_producerCommands,
            &ProducerCommands::AddProducer);
    connect(Action("AddAppellation"), &QAction::triggered, m_appellationCommands,
            &AppellationCommands::AddAppellation);
}

QMenu *MainWindow::ContextMenu(CellarTableKind kind) {
    QMenu *menu = m_contextMenus[size_t(kind)];
    switch (kind) {
    case CellarTableKind::Wines:
        m_wineCommands->PrepareContextMenu(menu);
        break;
    case CellarTableKind::Producers:
        m_producerCommands->PrepareContextMenu(menu);
        break;
    case CellarTableKind::Appellations:
        m_appellationCommands->PrepareContextMenu(menu);
        break;
    }
    return menu;
}

void MainWindow::CreateMenusAndToolBar() {
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addActions({Action("NewToolButton"), Action("OpenToolButton"),
                      Action("SaveToolButton"), Action("SaveAsToolButton")});
    file->addSeparator();
    file->addActions({Action("ImportToolButton"), Action("ExportToolButton")});
    file->addSeparator();
    file->addAction(Action("ExitToolButton"));

    QMenu *tools = menuBar()->addMenu(tr("&Tools"));
    tools->addAction(Action("FindToolButton"));
    tools->addSeparator();
    QMenu *add = tools->addMenu(tr("&Add"));
    add->addActions({Action("AddWine"), Action("AddProducer"), Action("AddAppellation")});
    tools->addSeparator();
    tools->addActions({Action("CheckConsistencyToolButton"), Action("SortToolButton")});
    tools->addSeparator();
    tools->addAction(Action("StatisticsToolButton"));
    tools->addSeparator();
    tools->addAction(Action("OptionsToolButton"));

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addActions({Action("ReleaseNotes1"), Action("CheckforUpdates1")});
    help->addSeparator();
    help->addAction(Action("AboutToolButton"));

    m_toolBar = addToolBar(tr("Tools"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->addActions({Action("NewToolButton"), Action("OpenToolButton"),
                           Action("SaveToolButton"), Action("SaveAsToolButton")});
    m_toolBar->addSeparator();
    m_toolBar->addActions({Action("ImportToolButton"), Action("ExportToolButton")});
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action("FindToolButton"));
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action("AddToolButton"));
    m_toolBar->addSeparator();
    m_toolBar->addActions({Action("CheckConsistencyToolButton"), Action("SortToolButton")});
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action("StatisticsToolButton"));
    m_toolBar->addSeparator();
    m_toolBar->addAction(Action("OptionsToolButton"));
    m_toolBar->addSeparator();
    m_toolBar->addActions({Action("AboutToolButton"), Action("ExitToolButton")});
    // The recent lists hang under Open and Import.
    for (const auto &[name, menu] : {std::pair{"OpenToolButton", static_cast<QMenu *>(m_openHistory)},
                                     {"ImportToolButton", static_cast<QMenu *>(m_importHistory)}}) {
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(Action(name)))) {
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

void MainWindow::FormCreate() {
    m_cellar.SetAppellationsChanged(false);
    m_pages->setCurrentIndex(0);
    m_topCountry = m_settings->GetValueDefault("TopCountry", QStringLiteral("France")).toString();
    m_topVintage = m_settings
                       ->GetValueDefault("TopVintage",
                                         QString::number(QDate::currentDate().year()))
                       .toString();
    m_topColor = m_settings->GetValueDefault("TopColor", QStringLiteral("Red")).toString();
    if (const auto entries = m_settings->GetMenu(kOpenHistory))
        m_openHistory->SetEntries(*entries);
    if (const auto entries = m_settings->GetMenu(kImportHistory))
        m_importHistory->SetEntries(*entries);

    const QString version = ExtractVersion(true);
    if (m_settings->GetValueDefault("Version", QString()).toString() != version) {
        m_settings->SetValue("ApplicationPath",
                             WithTrailingSeparator(QDir::toNativeSeparators(m_programFolder)));
        m_settings->SetValue("Version", version);
    }

    const QString commonData = CommonApplicationDataFolder(m_programFolder);
    m_commonDefFilesPath = WithTrailingSeparator(
        m_settings
            ->GetValueDefault("CommonDefFilesPath",
                              QDir::toNativeSeparators(commonData + "Korvane/Common Files"))
            .toString());
    m_defFilesPath = WithTrailingSeparator(
        m_settings
            ->GetValueDefault("DefFilesPath", QDir::toNativeSeparators(commonData + "Korvane/Cuvarium"))
            .toString());

    const QScreen *screen = QApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    const FormInfoResult placement =
        m_settings->GetFormInfo(kPlacement, PlacementOf(*this), screenSize, true, true,
                                QStringLiteral("TForm1"));
    const FormPlacement &p = placement.placement;
    if (p.width > 0 && p.height > 0)
        setGeometry(p.left, p.top, p.width, p.height);
    if (p.state == TWindowState::wsMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    SetDefaultFont(this, 0);
}

void MainWindow::LoadPreferences() {
    const ReferenceListPaths paths{m_commonDefFilesPath + "Countries.def",
                                   m_defFilesPath + "GrapeVarieties.def"};
    const PreferencesLoadResult result =
        LoadOptionsFromRegistry(m_preferences, *m_settings, paths, GetIEProxy("http"));
    if (!result.ok)
        m_prompter->ShowError(result.message);
    ActivateOptions();
}

void MainWindow::ActivateOptions() {
    m_openHistory->Truncate(m_preferences.RecentlyUsedFileList);
    m_importHistory->Truncate(m_preferences.RecentlyUsedFileList);
}

void MainWindow::Start(const QStringList &arguments) {
    LoadPreferences();
    QString path;
    if (arguments.isEmpty()) {
        const QStringList recent = m_openHistory->Entries();
        if (m_preferences.OpenLastOpenedFileAtStartup && !recent.isEmpty() &&
            QFileInfo(recent.first()).isFile())
            path = recent.first();
        else if (m_preferences.UseDefaultAppellations)
            m_interchange->ImportFromDEFFile(m_defFilesPath + "Appellations.def");
    } else {
        // An unquoted path with blanks arrives as several arguments.
        path = arguments.join(QLatin1Char(' '));
    }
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
    UpdateStatusBar();
}

TQelListView *MainWindow::GetActiveQelListView() const {
    const int page = m_pages->currentIndex();
    return page >= 0 && page < int(m_views.size()) ? m_views[size_t(page)] : nullptr;
}

void MainWindow::ShowPage(CellarTableKind kind) { m_pages->setCurrentIndex(int(kind)); }

bool MainWindow::Modified() const { return m_modified; }

// The mark is shown as the enabled state of Save, which follows it except while an import or
// export has every command disabled.
void MainWindow::SetModified(bool modified) {
    m_modified = modified;
    if (m_processing)
        m_enabledBeforeProcessing[Action("SaveToolButton")] = modified;
    else
        Action("SaveToolButton")->setEnabled(modified);
}

void MainWindow::SetStatusText(const QString &text) { m_statusLabel->setText(text); }

QString MainWindow::StatusText() const { return m_statusLabel->text(); }

void MainWindow::SetToolBarEnabled(bool enabled) { m_toolBar->setEnabled(enabled); }

void MainWindow::BeginProcessing(const QString &statusText) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetToolBarEnabled(false);
    // The window answers clicks while the work runs (to ask whether to stop), but no other
    // command may start in the middle of it: menus, shortcuts, drops and sorting wait.
    for (QAction *action : std::as_const(m_actions)) {
        m_enabledBeforeProcessing.insert(action, action->isEnabled());
        action->setEnabled(false);
    }
    menuBar()->setEnabled(false);
    setAcceptDrops(false);
    for (TQelListView *view : m_views)
        view->header()->setSectionsClickable(false);
    SetStatusText(statusText);
    m_processing = true;
    m_stopRequest = false;
    m_cellar.BeginUpdate();
}

bool MainWindow::ProcessPendingEvents() {
    QApplication::processEvents();
    if (m_stopRequest) {
        m_stopRequest = false;
        m_processing = false;
        return false;
    }
    return true;
}

void MainWindow::EndProcessing() {
    for (auto it = m_enabledBeforeProcessing.cbegin(); it != m_enabledBeforeProcessing.cend(); ++it)
        it.key()->setEnabled(it.value());
    m_enabledBeforeProcessing.clear();
    menuBar()->setEnabled(true);
    setAcceptDrops(true);
    for (TQelListView *view : m_views)
        view->header()->setSectionsClickable(true);
    m_cellar.EndUpdate();
    m_progressBar->setValue(m_progressBar->maximum());
    m_processing = false;
    UpdateStatusBar();
    SetToolBarEnabled(true);
    QApplication::restoreOverrideCursor();
}

void MainWindow::UpdateStatusBar() {
    const QString title = ApplicationTitle();
    setWindowTitle(m_documentPath.isEmpty()
                       ? title
                       : QFileInfo(m_documentPath).fileName() + QStringLiteral(" - ") + title);
    QString text = m_documentPath.isEmpty() ? QString() : m_documentPath + QStringLiteral(" - ");
    text += FormatCount(m_cellar.Wines().RowCount()) + tr(" wine(s) - ") +
            FormatCount(m_cellar.Producers().RowCount()) + tr(" producer(s) - ") +
            FormatCount(m_cellar.Appellations().RowCount()) + tr(" appellation(s)");
    SetStatusText(text);
    const TQelListView *active = GetActiveQelListView();
    const bool rows = active && active->Table().RowCount() > 0;
    for (const char *name :
         {"ExportToolButton", "SaveAsToolButton", "CheckConsistencyToolButton", "SortToolButton"})
        SetActionEnabled(name, rows);
    SetActionEnabled("StatisticsToolButton", m_cellar.Wines().RowCount() > 0);
    PageControl1Change();
}

void MainWindow::PageControl1Change() {
    const TQelListView *active = GetActiveQelListView();
    SetActionEnabled("FindToolButton", active && active->Table().RowCount() > 0);
}

void MainWindow::SetActionEnabled(const char *name, bool enabled) {
    QAction *action = Action(QLatin1String(name));
    if (m_processing)
        m_enabledBeforeProcessing[action] = enabled; // applied when the work ends
    else
        action->setEnabled(enabled);
}

void MainWindow::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (GetActiveQelListView()) {
            QelListViewDblClick(GetActiveQelListView()->Table().Kind());
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::QelListViewKeyDown(CellarTableKind kind, QKeyEvent *event) {
    if (m_processing) {
        event->accept();
        return;
    }
    TQelListView *view = ListView(kind);
    const bool rows = view->Table().RowCount() > 0;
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
        switch (kind) {
        case CellarTableKind::Wines:
            m_wineCommands->DeleteWines();
            break;
        case CellarTableKind::Producers:
            m_producerCommands->DeleteProducers();
            break;
        case CellarTableKind::Appellations:
            m_appellationCommands->DeleteAppellations();
            break;
        }
        event->accept();
    }
}

void MainWindow::QelListView1Click() {
    if (m_processing) {
        m_stopRequest = m_prompter->AskYesNo(tr("Do you want to stop processing?"));
        return;
    }
    if (TQelListView *view = GetActiveQelListView())
        view->FindRefresh();
}

void MainWindow::QelListViewDblClick(CellarTableKind kind) {
    if (m_processing)
        return;
    switch (kind) {
    case CellarTableKind::Wines:
        m_wineCommands->QelListViewDblClick();
        break;
    case CellarTableKind::Producers:
        m_producerCommands->QelListViewDblClick();
        break;
    case CellarTableKind::Appellations:
        m_appellationCommands->QelListViewDblClick();
        break;
    }
}

void MainWindow::AddToolButtonClick() {
    const TQelListView *view = GetActiveQelListView();
    if (!view)
        return;
    switch (view->Table().Kind()) {
    case CellarTableKind::Wines:
        m_wineCommands->AddFromToolBar();
        break;
    case CellarTableKind::Producers:
        m_producerCommands->AddFromToolBar();
        break;
    case CellarTableKind::Appellations:
        m_appellationCommands->AddFromToolBar();
        break;
    }
}

void MainWindow::FindToolButtonClick() {
    if (TQelListView *view = GetActiveQelListView())
        view->Find();
}

void MainWindow::SortToolButtonClick() {
    TQelListView *view = GetActiveQelListView();
    if (!view)
        return;
    switch (view->Table().Kind()) {
    case CellarTableKind::Wines:
        SortWines(m_sorter, m_cellar.Wines());
        break;
    case CellarTableKind::Producers:
        SortProducers(m_sorter, m_cellar.Producers());
        break;
    case CellarTableKind::Appellations:
        SortAppellations(m_sorter, m_cellar.Appellations());
        break;
    }
}

void MainWindow::ReleaseNotes1Click() {
    const QString notes = QDir(m_programFolder)
                              .filePath(QFileInfo(QApplication::applicationFilePath())
                                            .completeBaseName() +
                                        QStringLiteral(".txt"));
    if (QFileInfo(notes).isFile())
        ExecuteFile(this, QStringLiteral("open"), notes);
}

void MainWindow::ExitToolButtonClick() { close(); }

void MainWindow::closeEvent(QCloseEvent *event) {
    if (m_processing) {
        // Closing in the middle of an import would leave it running on a closed window.
        m_stopRequest = true;
        event->ignore();
        return;
    }
    // A save that was asked for and did not happen keeps the window open: nothing is lost.
    if (Modified() && m_prompter->AskYesNo(tr("Do you want to save the current file?")) &&
        !m_documents->SaveToolButtonClick()) {
        event->ignore();
        return;
    }
    m_settings->SetValue("TopCountry", m_topCountry);
    m_settings->SetValue("TopVintage", m_topVintage);
    m_settings->SetValue("TopColor", m_topColor);
    m_settings->SetMenu(kImportHistory, m_importHistory->Entries());
    m_settings->SetMenu(kOpenHistory, m_openHistory->Entries());
    m_settings->SetFormInfo(kPlacement, PlacementOf(*this));
    event->accept();
}

void MainWindow::FormDestroy() {
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Disconnect the views before the tables go, so no signal reaches a half-destroyed view.
    for (TQelListView *view : m_views)
        view->setModel(nullptr);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files.append(QDir::toNativeSeparators(url.toLocalFile()));
    }
    event->acceptProposedAction();
    QelFileDrag1Drop(files);
}

void MainWindow::QelFileDrag1Drop(const QStringList &files) {
    for (QString path : files) {
        if (path.toLower().endsWith(QLatin1String(".lnk"))) {
            TQelShellLink link;
            link.SetFileName(path);
            const ShellLinkReadResult read = link.Read();
            if (!read.ok) {
                // The rest of the drop is not handled, as before.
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
        }
        // CSV files are imported by the CSV importer, which comes with its own commands.
    }
    PageControl1Change();
}
