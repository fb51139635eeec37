#pragma once

#include <QString>

class MainWindow;

// Imports and exports of the text lists, around the core importers: the busy state, the
// progress bar and the stop question, the recent-imports list and the messages.
class InterchangeCommands {
public:
    explicit InterchangeCommands(MainWindow &window) : m_window(window) {}

    void ImportFromDEFFile(const QString &path);
    void ExportToDEFFile(const QString &path);
    // A click on an entry of the recent-imports menu.
    void ImportPopupMenuClick(const QString &path);

private:
    MainWindow &m_window;
};
