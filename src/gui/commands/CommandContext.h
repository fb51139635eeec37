#pragma once

class Cellar;
class CellarSorter;
class Prompter;
class WindowStatus;
struct Preferences;

// What every family of commands works with: the tables, the preferences, the questions to the
// user, the program's sort order and the window's status. Each command class takes this and
// whatever else only it uses.
struct CommandContext {
    Cellar &cellar;
    Preferences &preferences;
    Prompter &prompter;
    const CellarSorter &sorter;
    WindowStatus &window;
};
