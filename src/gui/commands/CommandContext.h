#pragma once

class Cellar;
class CellarSorter;
class CellarUndoStack;
class Prompter;
class WindowStatus;
struct Preferences;

// What every family of commands works with: the tables, the preferences, the questions to the
// user, the program's sort order, the window's status and the undo steps (a command that changes
// the tables commits them as one step named after it). Each command class takes this and
// whatever else only it uses.
struct CommandContext {
    Cellar &cellar;
    Preferences &preferences;
    Prompter &prompter;
    const CellarSorter &sorter;
    WindowStatus &window;
    CellarUndoStack &undo;
};
