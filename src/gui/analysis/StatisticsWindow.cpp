/*
 * Lays out the statistics dialog: two group boxes of value labels, a tab page per statistics list,
 * a count label and Close. The dialog takes the fixed size of its content and centres itself on
 * its screen when shown. SetStatistics fills the labels and hands each list's rows to its view,
 * then makes the first page current. Changing the page refreshes the count label through
 * StatisticsPageControlChange. Each view's Export action runs ExportQelListView for its own list,
 * which asks the prompter for a file and writes the list's captions and rows as CSV.
 */
#include "analysis/StatisticsWindow.h"

#include "analysis/Statistics.h"
#include "analysis/StatisticsListModel.h"
#include "analysis/StatisticsListView.h"
#include "desktop/WindowRoutines.h"
#include "dialogs/Prompter.h"
#include "interchange/CsvListWriter.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A value label beside its title label; screen readers give the value the title's name.
QLabel *AddValueRow(QGridLayout *grid, const QString &title, const QString &accessibleName,
                    const QString &name, const QString &initial) {
    // The labels get no parent here; adding them to the grid gives them the grid's widget as
    // parent.
    auto *titleLabel = new QLabel(title);
    auto *value = new QLabel(initial);
    value->setObjectName(name);
    value->setAccessibleName(accessibleName);
    // Values can be selected with the mouse, so they can be copied.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The pair goes into a new row after the grid's current rows.
    const int row = grid->rowCount();
    grid->addWidget(titleLabel, row, 0);
    grid->addWidget(value, row, 1);
    return value;
}

} // namespace

StatisticsWindow::StatisticsWindow(Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(tr("Statistics"));

    auto *winesBox = new QGroupBox(tr("Wines"), this);
    winesBox->setObjectName(QStringLiteral("WinesGroupBox"));
    auto *winesGrid = new QGridLayout(winesBox);
    m_totalWines =
        AddValueRow(winesGrid, tr("Total number of wines :"), tr("Total number of wines"),
                    QStringLiteral("TotalNumberOfWinesLabel"), QStringLiteral("0"));
    m_totalBottles =
        AddValueRow(winesGrid, tr("Total number of bottles :"), tr("Total number of bottles"),
                    QStringLiteral("TotalNumberOfBottlesLabel"), QStringLiteral("0"));
    winesGrid->setColumnStretch(1, 1);

    auto *dateBox = new QGroupBox(tr("Date"), this);
    dateBox->setObjectName(QStringLiteral("DateGroupBox"));
    auto *dateGrid = new QGridLayout(dateBox);
    m_startDate = AddValueRow(dateGrid, tr("Start date :"), tr("Start date"),
                              QStringLiteral("StartDateTimeLabel"), tr("n/a"));
    m_endDate = AddValueRow(dateGrid, tr("End date :"), tr("End date"),
                            QStringLiteral("EndDateTimeLabel"), tr("n/a"));
    dateGrid->setColumnStretch(1, 1);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(winesBox, 1);
    boxes->addWidget(dateBox, 1);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("StatisticsPageControl"));
    const QString captions[kStatisticsListCount] = {tr("Producers"), tr("Appellations"),
                                                    tr("Regions"),   tr("Countries"),
                                                    tr("Vintages"),  tr("Colors")};
    // The Producers columns set the minimum width of every page, so all tabs share one width.
    int listWidth = 0;
    for (const CellarColumn &column : StatisticsColumns(StatisticsList::Producers))
        listWidth += column.width;
    for (const StatisticsList list : kStatisticsLists) {
        auto *view = new StatisticsListView(list, m_pages);
        view->setAccessibleName(captions[size_t(list)]);
        view->setMinimumSize(listWidth + 24, 300);
        // The list is captured by value, so each Export action writes its own list.
        connect(view->ExportAction(), &QAction::triggered, this,
                [this, list] { ExportQelListView(list); });
        // Views are stored and added as tabs in list order, so a tab index is also a
        // StatisticsList value.
        m_views[size_t(list)] = view;
        m_pages->addTab(view, captions[size_t(list)]);
    }
    connect(m_pages, &QTabWidget::currentChanged, this,
            &StatisticsWindow::StatisticsPageControlChange);

    m_countLabel = new QLabel(tr("0 producer(s)"), this);
    m_countLabel->setObjectName(QStringLiteral("StatisticsLabel"));
    m_closeButton = new QPushButton(tr("Close"), this);
    m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    // As the default button, Close answers Enter.
    m_closeButton->setDefault(true);
    m_closeButton->setAutoDefault(true);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_countLabel, 1);
    bottom->addWidget(m_closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);
    // A fixed dialog border: the window takes the size of its content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetDefaultFont(this, 0);
}

void StatisticsWindow::SetStatistics(const StatisticsResult &result) {
    m_totalWines->setText(result.totalWines);
    m_totalBottles->setText(result.totalBottles);
    // Without a start text, both dates keep what they showed before, "n/a" at first.
    if (!result.startText.isEmpty()) {
        m_startDate->setText(result.startText);
        m_endDate->setText(result.endText);
    }
    for (const StatisticsList list : kStatisticsLists)
        m_views[size_t(list)]->SetRows(result.List(list));
    // setCurrentIndex emits currentChanged only when the index changes. When page 0 was already
    // current, the count label is refreshed by hand.
    const bool alreadyFirst = m_pages->currentIndex() == 0;
    m_pages->setCurrentIndex(0);
    if (alreadyFirst)
        StatisticsPageControlChange();
}

void StatisticsWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Centred on the screen, not on the main window.
    if (const QScreen *display = screen()) {
        QRect frame = frameGeometry();
        // The whole frame, including the title bar, is centred in the screen's available area.
        frame.moveCenter(display->availableGeometry().center());
        move(frame.topLeft());
    }
}

void StatisticsWindow::SetFormatSettings(const CellFormatSettings &settings) {
    for (StatisticsListView *view : m_views)
        view->SetFormatSettings(settings);
}

void StatisticsWindow::SetExportSettings(const QString &folder, bool promptBeforeOverwriting) {
    m_exportFolder = folder;
    m_promptBeforeOverwriting = promptBeforeOverwriting;
}

QString StatisticsWindow::CountText(StatisticsList list, qsizetype rows) {
    QString suffix;
    switch (list) {
    case StatisticsList::Producers:
        suffix = tr(" producer(s)");
        break;
    case StatisticsList::Appellations:
        suffix = tr(" appellation(s)");
        break;
    case StatisticsList::Regions:
        suffix = tr(" region(s)");
        break;
    case StatisticsList::Countries:
        // Countries is the only list with a true singular: 0 or 1 rows give "1 country", and 3
        // rows give "3 countries".
        suffix = rows < 2 ? tr(" country") : tr(" countries");
        break;
    case StatisticsList::Vintages:
        suffix = tr(" vintage(s)");
        break;
    case StatisticsList::Colors:
        suffix = tr(" color(s)");
        break;
    }
    return QString::number(rows) + suffix;
}

void StatisticsWindow::StatisticsPageControlChange() {
    const int page = m_pages->currentIndex();
    // currentIndex() is -1 when there is no tab, and then the label keeps its text.
    if (page < 0 || page >= kStatisticsListCount)
        return;
    const auto list = StatisticsList(page);
    // The count is the model's row count, read after SetRows or a sort.
    m_countLabel->setText(CountText(list, m_views[size_t(page)]->ListModel()->rowCount()));
}

void StatisticsWindow::ExportQelListView(StatisticsList list) {
    FileDialogRequest request;
    request.title = tr("Export");
    request.filters = {tr("CSV files (*.csv)"), tr("All files (*.*)")};
    request.defaultSuffix = QStringLiteral("csv");
    request.directory = m_exportFolder;
    request.promptOverwrite = m_promptBeforeOverwriting;
    const FileDialogAnswer answer = m_prompter.ChooseSaveFile(request);
    // An empty path means the dialog was cancelled.
    if (answer.path.isEmpty())
        return;
    // Only a name ending exactly in ".csv" is written; any other is left alone.
    const QString name = QFileInfo(answer.path).fileName();
    // The test is case-sensitive on the text after the last dot. "list.csv" is written;
    // "list.CSV", "list.csv.bak" and a name with no dot are not.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || QStringView(name).sliced(dot) != QLatin1String(".csv"))
        return;
    const StatisticsListModel &model = *m_views[size_t(list)]->ListModel();
    // The rows are written in the order the list currently shows, after any header sort.
    const TextFileResult written =
        SaveListViewToCSVFile(model.Captions(), model.Rows(), answer.path, true);
    // A failed write is reported; nothing is reported on success.
    if (!written.ok)
        m_prompter.ShowError(written.message);
}
