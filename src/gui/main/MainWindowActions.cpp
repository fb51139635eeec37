/*
 * Wires each MainActions entry to its command's handler and lays out the menus and the tool bar
 * from the same action objects. UpdateActionStates computes every action's enabled state and text
 * from the processing mark, busy depth, undo stack, modified mark, row and selection counts and
 * preferences. It covers the main actions and each table's own actions and context menu. Many
 * signals call it, and it does nothing until m_toolBar exists, which CreateMenusAndToolBar sets
 * last during construction.
 */
#include "main/MainWindow.h"

// The window's commands as the user reaches them: the actions wired to the commands, the menus
// and the tool bar, and the one place where every command's state is set.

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

// Same order as in MainWindow.cpp; Commands(kind) and ListView(kind) index by it.
constexpr std::array<CellarTableKind, 3> kTableKinds = {
    CellarTableKind::Wines, CellarTableKind::Producers, CellarTableKind::Appellations};

// Tolerates a null action.
void SetEnabled(QAction *action, bool enabled) {
    if (action)
        action->setEnabled(enabled);
}

} // namespace

void MainWindow::ConnectActions() {
    // The lambdas call through the command pointers when triggered, so CreateCommands must have
    // run. Exit goes through close(), so closeEvent's checks apply.
    const MainActions &a = m_actions;
    connect(a.newDocument, &QAction::triggered, this,
            [this] { m_documents->NewToolButtonClick(); });
    connect(a.open, &QAction::triggered, this, [this] { m_documents->OpenToolButtonClick(); });
    connect(a.save, &QAction::triggered, this, [this] { m_documents->SaveToolButtonClick(); });
    connect(a.saveAs, &QAction::triggered, this, [this] { m_documents->SaveAsToolButtonClick(); });
    connect(a.import, &QAction::triggered, this,
            [this] { m_interchange->ImportToolButtonClick(); });
    connect(a.exportList, &QAction::triggered, this,
            [this] { m_interchange->ExportToolButtonClick(); });
    connect(a.print, &QAction::triggered, this, [this] { m_print->PrintTable(); });
    connect(a.exportPdf, &QAction::triggered, this, [this] { m_print->ExportPdf(); });
    connect(a.exit, &QAction::triggered, this, &QWidget::close);
    // Undone back to the tables as saved or opened, there is nothing to save; every other step
    // leaves something to save. Commands set the mark themselves.
    connect(a.undo, &QAction::triggered, this, [this] {
        m_undo.Undo();
        SetModified(!m_undo.IsClean());
        // The undone or redone step may have changed the counts shown in the status bar.
        UpdateStatusBar();
    });
    connect(a.redo, &QAction::triggered, this, [this] {
        m_undo.Redo();
        SetModified(!m_undo.IsClean());
        UpdateStatusBar();
    });
    // Each change of the stack changes the Undo and Redo texts and enablement.
    connect(&m_undo, &CellarUndoStack::Changed, this, &MainWindow::UpdateActionStates);
    // The Wines page is shown first so the user sees the filtered table. UpdateActionStates later
    // sets the check from the view, which keeps action and view in step.
    connect(a.readyToDrink, &QAction::triggered, this, [this](bool only) {
        ShowPage(CellarTableKind::Wines);
        ListView(CellarTableKind::Wines)->SetReadyToDrinkOnly(only);
    });
    connect(a.resetColumns, &QAction::triggered, this,
            [this] { GetActiveQelListView()->Columns().Reset(); });
    // Every view gets the reset action, while the menu's Reset acts only on the active view.
    for (TQelListView *view : m_views)
        view->Columns().SetResetAction(a.resetColumns);
    Page(CellarTableKind::Wines)->FilterBar()->AddAction(a.readyToDrink);
    connect(a.find, &QAction::triggered, this, &MainWindow::FindToolButtonClick);
    connect(a.sort, &QAction::triggered, this, &MainWindow::SortToolButtonClick);
    connect(a.statistics, &QAction::triggered, this,
            [this] { m_analysis->StatisticsToolButtonClick(); });
    connect(a.checkConsistency, &QAction::triggered, this,
            [this] { m_analysis->CheckConsistencyToolButtonClick(); });
    connect(a.checkForUpdates, &QAction::triggered, this,
            [this] { m_update->CheckforUpdates1Click(); });
    connect(a.releaseNotes, &QAction::triggered, this, &MainWindow::ReleaseNotes1Click);
    connect(a.options, &QAction::triggered, this,
            [this] { m_optionsCommands->OptionsToolButtonClick(); });
    connect(a.about, &QAction::triggered, m_about, &TQelAboutDialog::Execute);
    connect(a.add, &QAction::triggered, this, &MainWindow::AddToolButtonClick);
    // These three go straight to their table's commands whatever page is active, unlike a.add,
    // which follows the active page.
    connect(a.addWine, &QAction::triggered, m_wineCommands, &WineCommands::AddWine);
    connect(a.addProducer, &QAction::triggered, m_producerCommands, &ProducerCommands::AddProducer);
    connect(a.addAppellation, &QAction::triggered, m_appellationCommands,
            &AppellationCommands::AddAppellation);
}

void MainWindow::CreateMenusAndToolBar() {
    // Menus and tool bar share the same action objects, so one setEnabled covers both.
    const MainActions &a = m_actions;
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addActions({a.newDocument, a.open, a.save, a.saveAs});
    file->addSeparator();
    file->addActions({a.import, a.exportList});
    file->addSeparator();
    file->addActions({a.print, a.exportPdf});
    file->addSeparator();
    file->addAction(a.exit);

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    edit->addActions({a.undo, a.redo});

    QMenu *view = menuBar()->addMenu(tr("&View"));
    view->addAction(a.readyToDrink);
    view->addSeparator();
    view->addAction(a.resetColumns);

    QMenu *tools = menuBar()->addMenu(tr("&Tools"));
    tools->addAction(a.find);
    tools->addSeparator();
    QMenu *add = tools->addMenu(QIcon::fromTheme(QStringLiteral("list-add")), tr("&Add"));
    add->addActions({a.addWine, a.addProducer, a.addAppellation});
    tools->addSeparator();
    tools->addActions({a.checkConsistency, a.sort});
    tools->addSeparator();
    tools->addAction(a.statistics);
    tools->addSeparator();
    tools->addAction(a.options);

    QMenu *help = menuBar()->addMenu(tr("&Help"));
    help->addActions({a.releaseNotes, a.checkForUpdates});
    help->addSeparator();
    help->addAction(a.about);

    m_toolBar = addToolBar(tr("Tools"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->addActions({a.newDocument, a.open, a.save, a.saveAs});
    m_toolBar->addSeparator();
    m_toolBar->addActions({a.import, a.exportList});
    m_toolBar->addSeparator();
    m_toolBar->addAction(a.find);
    m_toolBar->addSeparator();
    m_toolBar->addAction(a.add);
    m_toolBar->addSeparator();
    m_toolBar->addActions({a.checkConsistency, a.sort});
    m_toolBar->addSeparator();
    m_toolBar->addAction(a.statistics);
    m_toolBar->addSeparator();
    m_toolBar->addAction(a.options);
    m_toolBar->addSeparator();
    m_toolBar->addActions({a.about, a.exit});
    // The recent lists hang under Open and Import.
    for (const auto &[action, menu] : {std::pair{a.open, static_cast<QMenu *>(m_openHistory)},
                                       {a.import, static_cast<QMenu *>(m_importHistory)}}) {
        // With MenuButtonPopup, the button's main part still triggers Open or Import, and its
        // arrow shows the history list.
        if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action))) {
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

// For example: idle, Producers page, 5 producers, 1 selected. Save As, Find and Sort are on, and
// the Producers actions for properties, derive and locate are on, with add showing the modify
// text. With 2 selected, those three turn off and add shows the add text.
void MainWindow::UpdateActionStates() {
    if (!m_toolBar || m_destroyed)
        return; // still being built, or going away
    const bool idle = !m_processing.Processing();
    // This counts the table's rows. Printing instead uses the view's shown rows, so a filter
    // hiding every row disables printing even though the table has rows.
    const bool pageRows = m_cellar.Table(ActivePage()).RowCount() > 0;
    const MainActions &a = m_actions;
    for (QAction *action :
         {a.newDocument, a.open, a.import, a.exit, a.add, a.addWine, a.addProducer,
          a.addAppellation, a.options, a.releaseNotes, a.checkForUpdates, a.about})
        action->setEnabled(idle);
    a.save->setEnabled(idle && m_modified);
    a.undo->setEnabled(idle && m_undo.CanUndo());
    a.undo->setText(m_undo.CanUndo() ? tr("&Undo %1").arg(m_undo.UndoText()) : tr("&Undo"));
    a.redo->setEnabled(idle && m_undo.CanRedo());
    a.redo->setText(m_undo.CanRedo() ? tr("&Redo %1").arg(m_undo.RedoText()) : tr("&Redo"));
    for (QAction *action : {a.saveAs, a.exportList, a.find, a.checkConsistency, a.sort})
        action->setEnabled(idle && pageRows);
    // Statistics looks at the wines whatever page is active.
    a.statistics->setEnabled(idle && m_cellar.Wines().RowCount() > 0);
    const bool rowsShown = GetActiveQelListView()->ShownRowCount() > 0;
    for (QAction *action : {a.print, a.exportPdf})
        action->setEnabled(idle && rowsShown);
    a.readyToDrink->setEnabled(idle);
    // setChecked does not emit triggered, so this does not re-run the handler.
    a.readyToDrink->setChecked(ListView(CellarTableKind::Wines)->ReadyToDrinkOnly());
    a.resetColumns->setEnabled(idle);

    for (const CellarTableKind kind : kTableKinds) {
        const TableActions &t = Commands(kind).Actions();
        // Counting up to 2 is enough to tell none, one and several.
        const int selected = ListView(kind)->SelectedRowCountUpTo(2);
        const bool rows = m_cellar.Table(kind).RowCount() > 0;
        SetEnabled(t.properties, idle && selected == 1);
        SetEnabled(t.add, idle);
        t.add->setText(selected == 1 ? t.modifyText : t.addText);
        SetEnabled(t.derive, idle && selected == 1);
        SetEnabled(t.find, idle && rows);
        SetEnabled(t.copySummary, idle && selected > 0);
        if (t.locate)
            t.locate->setEnabled(idle && selected == 1);
        SetEnabled(t.clear, idle && rows);
        SetEnabled(t.deleteRows, idle && selected > 0);
        // Qt shows the default action in bold; the same preference that makes double clicks show
        // properties chooses it.
        t.contextMenu->setDefaultAction(
            m_preferences.HandleDoubleClicksAsPropertiesDisplay ? t.properties : t.add);
    }

    // While an import or export runs, menus, shortcuts, drops and sorting wait too.
    menuBar()->setEnabled(idle);
    // The tool bar also waits for every busy period to end, Opening and Saving included, while the
    // menu bar waits only for processing.
    m_toolBar->setEnabled(idle && m_busyDepth == 0);
    setAcceptDrops(idle);
    for (TQelListView *view : m_views)
        view->header()->setSectionsClickable(idle);
    for (TablePage *page : m_tablePages)
        page->FilterBar()->setEnabled(idle);
}
