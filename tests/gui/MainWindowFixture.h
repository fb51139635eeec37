#pragma once

#include "ScriptedPrompter.h"
#include "main/MainWindow.h"
#include "settings/MemoryRegistryBackend.h"
#include "settings/TQelRegistryEnhanced.h"
#include "views/TQelListView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// Once per test program: settings and standard folders of a test, and a home folder of its own,
// so that no test touches the user's files.
inline void PrepareGuiTestEnvironment() {
    QStandardPaths::setTestModeEnabled(true);
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
}

// A main window as the user meets it, driven by a test: an in-memory settings store, a scripted
// prompter that answers every question and modal dialog, the reference lists of the build tree,
// and a temporary folder for the files the test opens and saves. The default appellations are
// off unless asked for, so that a window starts empty.
struct MainWindowFixture {
    ScriptedPrompter prompter;
    std::shared_ptr<MemoryRegistryBackend> backend;
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;

    explicit MainWindowFixture(bool useDefaultAppellations = false,
                               std::shared_ptr<MemoryRegistryBackend> settings = {})
        : backend(settings ? settings : std::make_shared<MemoryRegistryBackend>()) {
        MainWindowSetup setup;
        setup.settingsBackend = backend;
        setup.prompter = &prompter;
        setup.programFolder = QCoreApplication::applicationDirPath();
        window = std::make_unique<MainWindow>(setup);
        if (!useDefaultAppellations)
            window->Settings().SetValue("Options\\UseDefaultAppellations", false);
    }

    MainWindow &Window() { return *window; }
    Cellar &Data() { return window->Data(); }
    const MainActions &Actions() const { return window->Actions(); }
    TQelListView *View(CellarTableKind kind) const { return window->ListView(kind); }

    QString Path(const QString &name) const { return dir.filePath(name); }
    // Writes a file into the temporary folder and returns its path.
    QString Write(const QString &name, const QByteArray &bytes) const {
        const QString path = Path(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // A context-menu item or a menu command, by its name.
    QAction *Action(const char *name) const {
        return window->findChild<QAction *>(QLatin1String(name));
    }

    // Opens the document through File > Open, as the user would choose it.
    void Open(const QString &path) {
        prompter.fileAnswers.enqueue(path);
        window->Actions().open->trigger();
    }

    // Drops local files on the window.
    void Drop(const QStringList &paths) {
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.append(QUrl::fromLocalFile(path));
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
    }

    // Selects rows of a table as a user's clicks would leave them.
    void Select(CellarTableKind kind, const QList<int> &rows) {
        TQelListView *view = View(kind);
        view->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The middle of a row's first cell in the view's viewport, for mouse clicks.
    QPoint RowPoint(CellarTableKind kind, int row) const {
        TQelListView *view = View(kind);
        return view->visualRect(view->model()->index(row, 0)).center();
    }
};

// Runs a command as the user does: only an enabled action can be triggered.
#define TRIGGER(action)                                                                            \
    do {                                                                                           \
        QAction *triggered_ = (action);                                                            \
        QVERIFY2(triggered_ && triggered_->isEnabled(),                                            \
                 qPrintable(QStringLiteral("enabled: ") +                                          \
                            (triggered_ ? triggered_->objectName() : QStringLiteral("null"))));    \
        triggered_->trigger();                                                                     \
    } while (false)
