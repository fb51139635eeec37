/*
 * Keeps the recent-file captions in m_entries and rebuilds the whole menu from that list after
 * every change, so the menu's actions always follow the list's order; choosing an action emits
 * EntryClicked with its caption.
 */
#include "views/RecentFilesMenu.h"

#include "settings/RecentFileList.h"

RecentFilesMenu::RecentFilesMenu(const QString &name, QWidget *parent) : QMenu(parent) {
    setObjectName(name);
}

void RecentFilesMenu::SetEntries(const QStringList &entries) {
    m_entries = entries;
    Rebuild();
}

bool RecentFilesMenu::AddRecentFileMenuItem(const QString &fileName, int maximum) {
    const bool added = ::AddRecentFileMenuItem(m_entries, fileName, maximum);
    Rebuild();
    return added;
}

void RecentFilesMenu::RemoveEntry(const QString &caption) {
    m_entries.removeOne(caption);
    Rebuild();
}

void RecentFilesMenu::Truncate(int maximum) {
    TruncateRecentFiles(m_entries, maximum);
    Rebuild();
}

void RecentFilesMenu::Rebuild() {
    // Drops every action before re-adding them, so a rebuild never leaves a stale entry behind.
    clear();
    for (const QString &entry : m_entries) {
        // "&" in a path is shown as it is, not taken as a mnemonic marker.
        QAction *action = addAction(QString(entry).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The lambda captures the unescaped caption by value, so the signal carries the real path
        // and not the doubled-ampersand text.
        connect(action, &QAction::triggered, this, [this, entry] { emit EntryClicked(entry); });
    }
}
