#pragma once

#include <QMenu>
#include <QStringList>

// A recent-files list shown as a drop-down menu: the entries, most recent first, each opening
// or importing its file again when chosen.
class RecentFilesMenu : public QMenu {
    Q_OBJECT
public:
    explicit RecentFilesMenu(const QString &name, QWidget *parent = nullptr);

    const QStringList &Entries() const { return m_entries; }
    void SetEntries(const QStringList &entries);
    // Adds or promotes the file (AddRecentFileMenuItem); false without a file name.
    bool AddRecentFileMenuItem(const QString &fileName, int maximum);
    void RemoveEntry(const QString &caption);
    void Truncate(int maximum);

signals:
    void EntryClicked(const QString &caption);

private:
    void Rebuild();

    QStringList m_entries;
};
