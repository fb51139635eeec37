/*
 * Builds the tabbed main window with one row-selecting tree view per cellar table, each over a
 * CellarTableModel on that table. It keeps the window title and status bar in step with the
 * current page and the open document. OpenDocument loads into the same cellar the views already
 * show, reports progress on the status bar, and remembers the path only when loading succeeds.
 */
#include "MainWindow.h"

#include "CellarTableModel.h"
#include "document/CellarDocument.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeView>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainWindow"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    // Pages are added as Wines, Producers, Appellations. UpdateStatusBar turns the page index
    // straight into a CellarTableKind, so this order must match the enum.
    m_pages->addTab(CreateListView(CellarTableKind::Wines, QStringLiteral("QelListView1")),
                    tr("Wines"));
    m_pages->addTab(CreateListView(CellarTableKind::Producers, QStringLiteral("QelListView2")),
                    tr("Producers"));
    m_pages->addTab(
        CreateListView(CellarTableKind::Appellations, QStringLiteral("QelListView3")),
        tr("Appellations"));
    setCentralWidget(m_pages);

    m_statusLabel = new QLabel(this);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setMaximumWidth(200);
    m_progressBar->setTextVisible(false);
    statusBar()->addWidget(m_statusLabel, 1);
    statusBar()->addPermanentWidget(m_progressBar);
    // The connection is made only once the status label exists, because UpdateStatusBar writes to
    // it.
    connect(m_pages, &QTabWidget::currentChanged, this, &MainWindow::UpdateStatusBar);

    resize(922, 615);
    UpdateStatusBar();
}

QTreeView *MainWindow::ListView(CellarTableKind kind) const { return m_views[int(kind)]; }

QTreeView *MainWindow::CreateListView(CellarTableKind kind, const QString &name) {
    auto *view = new QTreeView(this);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view owns the model; the model refers to the cellar's table, which is a member of this
    // window.
    auto *model = new CellarTableModel(m_cellar.Table(kind), view);
    view->setModel(model);
    const auto &columns = m_cellar.Table(kind).Columns();
    for (int column = 0; column < columns.size(); ++column)
        view->header()->resizeSection(column, columns.at(column).width);
    view->setAccessibleName(tr("%1 list").arg(kind == CellarTableKind::Wines       ? tr("Wines")
                                              : kind == CellarTableKind::Producers ? tr("Producers")
                                                                                   : tr("Appellations")));
    // m_views is indexed by the enum value, which ListView reads back.
    m_views[int(kind)] = view;
    return view;
}

bool MainWindow::OpenDocument(const QString &path, QString *error) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_progressBar->setValue(0);
    m_statusLabel->setText(tr("Opening ") + path);
    const DocumentResult result = OpenXMLFile(path, m_cellar, [this](qint64 done, qint64 total) {
        m_progressBar->setMaximum(int(qMin<qint64>(total, INT_MAX)));
        m_progressBar->setValue(int(qMin<qint64>(done, INT_MAX)));
    });
    QApplication::restoreOverrideCursor();
    if (result.ok)
        m_documentPath = path;
    else if (error)
        *error = result.message;
    UpdateStatusBar();
    return result.ok;
}

void MainWindow::UpdateStatusBar() {
    const QString title = QApplication::applicationDisplayName();
    setWindowTitle(m_documentPath.isEmpty()
                       ? title
                       : QFileInfo(m_documentPath).fileName() + QStringLiteral(" - ") + title);
    // qMax guards against the -1 that QTabWidget reports when it has no pages.
    const CellarTable &table = m_cellar.Table(CellarTableKind(qMax(0, m_pages->currentIndex())));
    // Example: a page with 1234 rows and 5678 bottles shows "1,234 / 5,678" in an English locale,
    // followed by the document path when there is one.
    QString text = QLocale().toString(table.RowCount()) + QStringLiteral(" / ") +
                   QLocale().toString(m_cellar.TotalBottles());
    if (!m_documentPath.isEmpty())
        text += QStringLiteral("    ") + m_documentPath;
    m_statusLabel->setText(text);
}
