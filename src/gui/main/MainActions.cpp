#include "main/MainActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QStyle>
#include <QWidget>

namespace {

// The desktop theme's icon, else the style's own.
QAction *NewAction(QWidget &window, const char *name, const QString &menuText,
                   const QString &caption, const char *themeIcon, int standardIcon,
                   const QKeySequence &shortcut = {}) {
    const QIcon fallback = standardIcon >= 0
                               ? window.style()->standardIcon(QStyle::StandardPixmap(standardIcon))
                               : QIcon();
    auto *action =
        new QAction(themeIcon ? QIcon::fromTheme(QLatin1String(themeIcon), fallback) : fallback,
                    menuText, &window);
    action->setObjectName(QLatin1String(name));
    action->setIconText(caption);
    action->setToolTip(caption);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

} // namespace

MainActions CreateMainActions(QWidget &window) {
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("MainWindow", text);
    };
    MainActions a;
    a.newDocument = NewAction(window, "NewToolButton", tr("&New"), tr("New"), "document-new",
                              QStyle::SP_FileIcon, QKeySequence(Qt::CTRL | Qt::Key_N));
    a.open = NewAction(window, "OpenToolButton", tr("&Open..."), tr("Open"), "document-open",
                       QStyle::SP_DialogOpenButton, QKeySequence(Qt::CTRL | Qt::Key_O));
    a.save = NewAction(window, "SaveToolButton", tr("&Save"), tr("Save"), "document-save",
                       QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S));
    a.saveAs = NewAction(window, "SaveAsToolButton", tr("Save &As..."), tr("Save As"),
                         "document-save-as", QStyle::SP_DriveFDIcon);
    a.import = NewAction(window, "ImportToolButton", tr("&Import..."), tr("Import"),
                         "document-import", QStyle::SP_ArrowDown);
    a.exportList = NewAction(window, "ExportToolButton", tr("&Export..."), tr("Export"),
                             "document-export", QStyle::SP_ArrowUp);
    a.print = NewAction(window, "Print1", tr("&Print..."), tr("Print"), "document-print", -1,
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    a.exportPdf = NewAction(window, "ExportPdf1", tr("Export P&DF..."), tr("Export PDF"),
                            "application-pdf", -1);
    a.exit = NewAction(window, "ExitToolButton", tr("E&xit"), tr("Exit"), "application-exit",
                       QStyle::SP_DialogCloseButton);
    a.find = NewAction(window, "FindToolButton", tr("&Find..."), tr("Find"), "edit-find",
                       QStyle::SP_FileDialogContentsView, QKeySequence(Qt::CTRL | Qt::Key_F));
    a.add = NewAction(window, "AddToolButton", tr("&Add"), tr("Add"), "list-add",
                      QStyle::SP_FileDialogNewFolder);
    a.addWine = NewAction(window, "AddWine", tr("&Wine"), tr("Wine"), nullptr, -1);
    a.addProducer = NewAction(window, "AddProducer", tr("&Producer"), tr("Producer"), nullptr, -1);
    a.addAppellation =
        NewAction(window, "AddAppellation", tr("A&ppellation"), tr("Appellation"), nullptr, -1);
    a.checkConsistency =
        NewAction(window, "CheckConsistencyToolButton", tr("&Check Consistency"),
                  tr("Check Consistency"), "tools-check-spelling", QStyle::SP_DialogApplyButton);
    a.sort = NewAction(window, "SortToolButton", tr("S&ort"), tr("Sort"), "view-sort-ascending",
                       QStyle::SP_ArrowUp);
    a.statistics = NewAction(window, "StatisticsToolButton", tr("S&tatistics..."), tr("Statistics"),
                             "office-chart-bar", QStyle::SP_FileDialogDetailedView);
    a.readyToDrink = NewAction(window, "ReadyToDrink1", tr("&Ready to Drink"), tr("Ready to Drink"),
                               nullptr, -1);
    a.readyToDrink->setCheckable(true);
    a.readyToDrink->setToolTip(
        tr("Show only the wines with bottles left whose Drink By year has come"));
    a.resetColumns =
        NewAction(window, "ResetColumns1", tr("Reset &Columns"), tr("Reset Columns"), nullptr, -1);
    a.options = NewAction(window, "OptionsToolButton", tr("O&ptions..."), tr("Options"),
                          "preferences-system", QStyle::SP_ComputerIcon);
    a.releaseNotes =
        NewAction(window, "ReleaseNotes1", tr("&Release Notes"), tr("Release Notes"),
                  "help-contents", QStyle::SP_DialogHelpButton, QKeySequence(Qt::Key_F1));
    a.checkForUpdates =
        NewAction(window, "CheckforUpdates1", tr("&Check for Updates..."), tr("Check for Updates"),
                  "system-software-update", QStyle::SP_BrowserReload, QKeySequence(Qt::Key_F9));
    a.about = NewAction(window, "AboutToolButton", tr("&About..."), tr("About"), "help-about",
                        QStyle::SP_MessageBoxInformation);
    return a;
}
