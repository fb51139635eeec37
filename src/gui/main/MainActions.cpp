/*
 * Creates the main window's actions and returns them gathered in a MainActions. Each one is owned
 * by the window and gets an object name, menu text, a short caption used as both icon text and
 * tooltip, a theme icon and an optional shortcut. The function connects no signal and adds no
 * action to a menu or toolbar. A few actions then get their own settings: redo gets two shortcuts,
 * and Ready to Drink becomes a checkable toggle with a longer tooltip.
 */
#include "main/MainActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QWidget>

namespace {

// The icon is the theme's picture of a freedesktop name; the bundled theme
// (desktop/BundledIconTheme.h) stands in for names the desktop's theme lacks.
QAction *NewAction(QWidget &window, const char *name, const QString &menuText,
                   const QString &caption, const char *themeIcon,
                   const QKeySequence &shortcut = {}) {
    // Parenting to the window gives it ownership, so the actions are deleted with it.
    auto *action = new QAction(QIcon::fromTheme(QLatin1String(themeIcon)), menuText, &window);
    action->setObjectName(QLatin1String(name));
    action->setIconText(caption);
    action->setToolTip(caption);
    // A default empty sequence leaves the action with no shortcut at all.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

} // namespace

MainActions CreateMainActions(QWidget &window) {
    // Strings are looked up under the "MainWindow" translation context, so they share translations
    // with that context.
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("MainWindow", text);
    };
    MainActions a;
    a.newDocument = NewAction(window, "NewToolButton", tr("&New"), tr("New"), "document-new",
                              QKeySequence(Qt::CTRL | Qt::Key_N));
    a.open = NewAction(window, "OpenToolButton", tr("&Open..."), tr("Open"), "document-open",
                       QKeySequence(Qt::CTRL | Qt::Key_O));
    a.save = NewAction(window, "SaveToolButton", tr("&Save"), tr("Save"), "document-save",
                       QKeySequence(Qt::CTRL | Qt::Key_S));
    a.saveAs =
        NewAction(window, "SaveAsToolButton", tr("Save &As..."), tr("Save As"), "document-save-as");
    a.import =
        NewAction(window, "ImportToolButton", tr("&Import..."), tr("Import"), "document-import");
    a.exportList =
        NewAction(window, "ExportToolButton", tr("&Export..."), tr("Export"), "document-export");
    a.print = NewAction(window, "Print1", tr("&Print..."), tr("Print"), "document-print",
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    a.exportPdf =
        NewAction(window, "ExportPdf1", tr("Export P&DF..."), tr("Export PDF"), "application-pdf");
    a.exit = NewAction(window, "ExitToolButton", tr("E&xit"), tr("Exit"), "application-exit");
    // Undo takes the platform's standard key sequence; the others use fixed Ctrl combinations.
    a.undo = NewAction(window, "Undo1", tr("&Undo"), tr("Undo"), "edit-undo",
                       QKeySequence(QKeySequence::Undo));
    a.redo = NewAction(window, "Redo1", tr("&Redo"), tr("Redo"), "edit-redo",
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // setShortcuts replaces the single shortcut set above; the first entry, Ctrl+Shift+Z, stays
    // the primary one, and Ctrl+Y is added as a second key for the same action.
    a.redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    a.find = NewAction(window, "FindToolButton", tr("&Find..."), tr("Find"), "edit-find",
                       QKeySequence(Qt::CTRL | Qt::Key_F));
    a.add = NewAction(window, "AddToolButton", tr("&Add"), tr("Add"), "list-add");
    a.addWine = NewAction(window, "AddWine", tr("&Wine"), tr("Wine"), "cuvarium-wine");
    a.addProducer = NewAction(window, "AddProducer", tr("&Producer"), tr("Producer"), "go-home");
    a.addAppellation =
        NewAction(window, "AddAppellation", tr("A&ppellation"), tr("Appellation"), "mark-location");
    a.checkConsistency = NewAction(window, "CheckConsistencyToolButton", tr("&Check Consistency"),
                                   tr("Check Consistency"), "preflight-verifier");
    a.sort = NewAction(window, "SortToolButton", tr("S&ort"), tr("Sort"), "view-sort-ascending");
    a.statistics = NewAction(window, "StatisticsToolButton", tr("S&tatistics..."), tr("Statistics"),
                             "office-chart-bar");
    a.readyToDrink = NewAction(window, "ReadyToDrink1", tr("&Ready to Drink"), tr("Ready to Drink"),
                               "view-filter");
    // A checkable action keeps an on/off state, so Ready to Drink works as a filter toggle rather
    // than a one-shot command.
    a.readyToDrink->setCheckable(true);
    // This longer tooltip replaces the short caption that NewAction put there; the icon text keeps
    // the caption.
    a.readyToDrink->setToolTip(
        tr("Show only the wines with bottles left whose Drink By year has come"));
    a.resetColumns =
        NewAction(window, "ResetColumns1", tr("Reset &Columns"), tr("Reset Columns"), "edit-reset");
    a.options = NewAction(window, "OptionsToolButton", tr("O&ptions..."), tr("Options"),
                          "preferences-system");
    // F1 opens the release notes and F9 checks for updates; neither needs a modifier key.
    a.releaseNotes = NewAction(window, "ReleaseNotes1", tr("&Release Notes"), tr("Release Notes"),
                               "help-contents", QKeySequence(Qt::Key_F1));
    a.checkForUpdates =
        NewAction(window, "CheckforUpdates1", tr("&Check for Updates..."), tr("Check for Updates"),
                  "system-software-update", QKeySequence(Qt::Key_F9));
    a.about = NewAction(window, "AboutToolButton", tr("&About..."), tr("About"), "help-about");
    return a;
}
