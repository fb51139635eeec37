/*
 * Shows the progress of one update download and drives it to the end. Download chooses and checks
 * the target for the source's kind, learns the file size, then runs UpdateDownload::Transfer on
 * the calling thread. Transfer's progress callback updates the bar and the transfer text. Its idle
 * callback processes events, so the once-a-second timer and the Cancel button keep working
 * meanwhile. CancelButtonClick asks the download to stop and disables Cancel, which Download reads
 * afterwards as the sign of a cancel; m_transferring marks the span of Transfer, during which
 * closing the dialog goes through the cancel question.
 */
#include "update/TQelAppUpdateDownloadBox.h"

#include "dialogs/Prompter.h"
#include "update/DownloadProgressText.h"
#include "update/UpdateDownload.h"
#include "update/UpdateSource.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

// File names wider than this are elided in the middle by SetFileText.
constexpr int kFileLabelWidth = 320;

QLabel *AddRow(QGridLayout &grid, int row, const char *captionName, const QString &caption,
               const char *valueName, const QString &value) {
    // The labels have no parent yet; they become the dialog's children once the grid is placed in
    // its layout.
    auto *captionLabel = new QLabel(caption);
    captionLabel->setObjectName(QLatin1String(captionName));
    auto *valueLabel = new QLabel(value);
    valueLabel->setObjectName(QLatin1String(valueName));
    captionLabel->setBuddy(valueLabel);
    // Screen readers get the caption without its trailing " :", so "File :" names the value
    // "File".
    valueLabel->setAccessibleName(QString(caption).remove(QLatin1String(" :")));
    grid.addWidget(captionLabel, row, 0);
    grid.addWidget(valueLabel, row, 1);
    return valueLabel;
}

} // namespace

TQelAppUpdateDownloadBox::TQelAppUpdateDownloadBox(Prompter &prompter,
                                                   TQelAppUpdateFileSizeUnit fileSizeUnit,
                                                   QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_fileSizeUnit(fileSizeUnit) {
    setObjectName(QStringLiteral("TQelAppUpdateDownloadBox"));
    setWindowTitle(tr("Download New Version"));

    auto *grid = new QGridLayout;
    m_fileLabel = AddRow(*grid, 0, "Label1", tr("File :"), "FileLabel", QStringLiteral("-"));
    m_fileLabel->setFixedWidth(kFileLabelWidth);
    m_speedLabel = AddRow(*grid, 1, "Label2", tr("Speed :"), "SpeedLabel", tr("0 KB/sec"));
    m_statusLabel =
        AddRow(*grid, 2, "Label4", tr("Status :"), "StatusLabel", tr("Downloading file"));
    m_elapsedTimeLabel = AddRow(*grid, 3, "Label5", tr("Elapsed Time :"), "ElapsedTimeLabel",
                                QStringLiteral("00:00:00"));
    m_remainingTimeLabel = AddRow(*grid, 4, "Label6", tr("Remaining Time :"), "RemainingTimeLabel",
                                  QStringLiteral("00:00:00"));
    m_transferLabel =
        AddRow(*grid, 5, "Label9", tr("Transfer :"), "TransferLabel", tr("0 KB of 0 KB"));
    grid->setColumnStretch(1, 1);

    m_progressBar = new QProgressBar;
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setAccessibleName(tr("Download progress"));
    // A range of 0 to 0 shows a busy bar until SetMaximum gives the real size.
    m_progressBar->setRange(0, 0);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);

    m_cancelButton = new QPushButton(tr("Cancel"));
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_cancelButton->setDefault(true);
    connect(m_cancelButton, &QPushButton::clicked, this,
            &TQelAppUpdateDownloadBox::CancelButtonClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(grid);
    layout->addWidget(m_progressBar);
    layout->addLayout(buttons);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TQelAppUpdateDownloadBox::Timer1Timer);

    // The box is at least 423 by 230 and never smaller than its contents, then fixed at that size.
    resize(QSize(423, 230).expandedTo(sizeHint()));
    setFixedSize(size());
    // Centred on the primary screen's available area; with no screen it is not moved.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TQelAppUpdateDownloadBox::~TQelAppUpdateDownloadBox() = default;

QString TQelAppUpdateDownloadBox::FormatFileSize(qint64 bytes) const {
    return ::FormatFileSize(bytes, m_fileSizeUnit);
}

void TQelAppUpdateDownloadBox::SetFileText(const QString &name) {
    m_fileLabel->setToolTip(name);
    // The width was fixed at construction, so the elided text fits the label; the tooltip keeps
    // the full name.
    m_fileLabel->setText(
        m_fileLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, m_fileLabel->width()));
}

// The bar counts bytes; sizes beyond its int range are shown in kilobytes.
void TQelAppUpdateDownloadBox::SetMaximum(qint64 maximum) {
    // Negative sizes count as 0. Example: 3 GiB is 3221225472 bytes, past the int limit of
    // 2147483647, so the range becomes 0 to 3145728 kilobytes.
    m_maximum = qMax<qint64>(0, maximum);
    const bool scaled = m_maximum > std::numeric_limits<int>::max();
    m_progressBar->setRange(0, int(scaled ? m_maximum / 1024 : m_maximum));
    // The position is redrawn in case the scale changed.
    SetPosition(m_position);
}

void TQelAppUpdateDownloadBox::SetPosition(qint64 position) {
    m_position = qMax<qint64>(0, position);
    const bool scaled = m_maximum > std::numeric_limits<int>::max();
    // The bar never runs past its maximum, while m_position keeps the count as reported.
    const qint64 shown = qMin(m_position, m_maximum);
    m_progressBar->setValue(int(scaled ? shown / 1024 : shown));
}

void TQelAppUpdateDownloadBox::ShowTransfer(qint64 received) {
    m_transferLabel->setText(TransferText(received, m_maximum, m_fileSizeUnit));
}

bool TQelAppUpdateDownloadBox::Download(UpdateDownload &download,
                                        const QStringList &folderCandidates, const QString &proxy) {
    // Kept so that CancelButtonClick can reach the download while Transfer runs.
    m_download = &download;
    // The target: the download folder + the file's name.
    download.ChooseTarget(folderCandidates);
    SetFileText(download.FileName());
    SetPosition(0);

    qint64 maximum = 0;
    switch (download.Kind()) {
    case UpdateSourceKind::Url: {
        QString message;
        if (download.FileName().isEmpty()) {
            m_prompter.ShowError(
                tr("\"%1\" does not name a file that can be downloaded.").arg(download.Source()));
            return false;
        }
        // Only URL downloads open the target here; a network path is sized directly.
        if (!download.OpenTarget(&message)) {
            m_prompter.ShowError(message);
            return false;
        }
        // Shown while QueryFileSize runs.
        m_statusLabel->setText(tr("Getting file information"));
        maximum = download.QueryFileSize();
        m_statusLabel->setText(proxy.isEmpty() ? tr("Downloading file")
                                               : tr("Downloading file using proxy server (") +
                                                     proxy + QLatin1Char(')'));
        break;
    }
    case UpdateSourceKind::NetworkPath:
        if (download.FileName().isEmpty()) {
            m_prompter.ShowError(
                tr("\"%1\" does not name a file that can be downloaded.").arg(download.Source()));
            return false;
        }
        maximum = download.NetworkFileSize();
        m_statusLabel->setText(tr("Downloading file"));
        break;
    case UpdateSourceKind::Invalid:
        m_prompter.ShowError(InvalidSourceMessage(download.Source()));
        // The maximum stays 0, so the code below removes the target and returns false.
        break;
    }
    SetMaximum(maximum);
    ShowTransfer(0);
    // Cancel is enabled before the transfer, and its state afterwards tells a finished download
    // from a cancelled one.
    m_cancelButton->setEnabled(true);
    // Nothing to fetch: the empty file made for it goes too.
    if (m_maximum <= 0) {
        download.RemoveTarget();
        return false;
    }

    // The clock starts just before the timer, so the first tick comes about one second in.
    m_startTime.start();
    m_timer->start();
    // show() does not block: Transfer below runs the loop, and processEvents in its idle callback
    // repaints the box and delivers clicks.
    show();
    m_transferring = true;
    const UpdateDownload::Outcome outcome = download.Transfer(
        [this](qint64 received) {
            ShowTransfer(received);
            SetPosition(received);
        },
        [] { QCoreApplication::processEvents(); });
    m_transferring = false;

    bool good = outcome.good;
    // An HTTP status text wins over a general failure text in the status line.
    if (!outcome.httpError.isEmpty())
        m_statusLabel->setText(QStringLiteral("Failed: ") + outcome.httpError);
    else if (!outcome.failure.isEmpty())
        m_statusLabel->setText(QStringLiteral("Failed: ") + outcome.failure);
    if (good) {
        // Refreshes the labels with the last count the progress callback recorded.
        ShowTransfer(m_position);
        SetPosition(m_position);
    }
    // A disabled Cancel button means that the user cancelled.
    if (m_cancelButton->isEnabled())
        m_cancelButton->setEnabled(false);
    else
        good = false;
    m_timer->stop();
    // The bar is filled whatever the outcome.
    SetPosition(m_maximum);
    // A failure the server did not describe with a status would otherwise pass unseen.
    if (!outcome.failure.isEmpty() && !outcome.cancelled)
        m_prompter.ShowError(tr("The new version could not be downloaded.") + QLatin1Char('\r') +
                             outcome.failure);
    return good;
}

void TQelAppUpdateDownloadBox::Timer1Timer() {
    // Whole seconds since Download started, or 0 before the clock starts.
    const qint64 seconds = m_startTime.isValid() ? m_startTime.elapsed() / 1000 : 0;
    // Example: 5242880 bytes after 10 seconds gives 524288 bytes per second, formatted in the
    // chosen unit. In the first second the speed shows as 0 rather than being divided by zero.
    m_speedLabel->setText(FormatFileSize(seconds == 0 ? 0 : m_position / seconds) +
                          QLatin1String("/sec"));
    m_elapsedTimeLabel->setText(FormatDuration(seconds));
    // Until a byte arrives there is no rate to project from, so the remaining time keeps its last
    // text.
    if (m_position > 0)
        m_remainingTimeLabel->setText(
            FormatDuration(RemainingSeconds(seconds, m_maximum, m_position)));
}

void TQelAppUpdateDownloadBox::CancelButtonClick() {
    // Ignored once Cancel is disabled or when no transfer is running.
    if (!m_cancelButton->isEnabled() || !m_transferring)
        return;
    // Answering no lets the transfer go on untouched.
    if (!m_prompter.AskYesNo(tr("Do you want to cancel the download?")))
        return;
    if (m_download)
        m_download->Cancel();
    // Download reads the disabled button as the cancel.
    m_cancelButton->setEnabled(false);
    m_timer->stop();
    m_prompter.ShowError(tr("The update was not completed."));
}

void TQelAppUpdateDownloadBox::reject() {
    // Escape or closing the window during a transfer asks about cancelling instead of closing the
    // box.
    if (m_transferring)
        CancelButtonClick();
    else
        QDialog::reject();
}
