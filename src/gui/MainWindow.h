#pragma once

#include "cellar/Cellar.h"

#include <QMainWindow>

class CellarTableModel;
class QLabel;
class QProgressBar;
class QTabWidget;
class QTreeView;

// The main window: the three tables on the pages "Wines", "Producers" and "Appellations", each
// shown by a report view over the core table.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

    Cellar &Data() { return m_cellar; }
    QTreeView *ListView(CellarTableKind kind) const;

    // Opens a cellar document; on failure the current tables stay and the reason is returned.
    bool OpenDocument(const QString &path, QString *error = nullptr);
    void UpdateStatusBar();

private:
    QTreeView *CreateListView(CellarTableKind kind, const QString &name);

    Cellar m_cellar;
    QString m_documentPath;
    QTabWidget *m_pages = nullptr;
    QTreeView *m_views[3] = {};
    QLabel *m_statusLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
};
