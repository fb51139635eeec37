#pragma once

class QAction;
class QWidget;

// The commands of the main window's menus and tool bar, each a named action created once and
// found by its member, never by its text. The object names are the tool bar buttons' and menu
// items' names.
struct MainActions {
    QAction *newDocument = nullptr;
    QAction *open = nullptr;
    QAction *save = nullptr;
    QAction *saveAs = nullptr;
    QAction *import = nullptr;
    QAction *exportList = nullptr;
    QAction *print = nullptr;     // the active table as shown, through the print preview
    QAction *exportPdf = nullptr; // the same into a PDF file
    QAction *exit = nullptr;
    QAction *undo = nullptr; // its text names the step: "Undo Delete 3 Wines"
    QAction *redo = nullptr;
    QAction *find = nullptr;
    QAction *add = nullptr; // the tool bar's Add, for the active page
    QAction *addWine = nullptr;
    QAction *addProducer = nullptr;
    QAction *addAppellation = nullptr;
    QAction *checkConsistency = nullptr;
    QAction *sort = nullptr;
    QAction *statistics = nullptr;
    QAction *readyToDrink = nullptr; // checkable: the Wines table shows the wines to drink now
    QAction *resetColumns = nullptr; // the active table's columns as designed
    QAction *options = nullptr;
    QAction *releaseNotes = nullptr;
    QAction *checkForUpdates = nullptr;
    QAction *about = nullptr;
};

// Creates every action with its name, text, icon and shortcut, owned by the window.
MainActions CreateMainActions(QWidget &window);
