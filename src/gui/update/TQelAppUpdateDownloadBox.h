#pragma once

#include "update/AppUpdateTypes.h"

#include <QDialog>
#include <QElapsedTimer>

class Prompter;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class UpdateDownload;

// "Download New Version": shows a download as it runs (file, speed, status, elapsed and
// remaining time, bytes transferred, progress bar) and lets the user cancel it. Shown without
// being modal while the transfer keeps the event loop running.
class TQelAppUpdateDownloadBox : public QDialog {
    Q_OBJECT
public:
    TQelAppUpdateDownloadBox(Prompter &prompter, TQelAppUpdateFileSizeUnit fileSizeUnit,
                             QWidget *parent = nullptr);
    ~TQelAppUpdateDownloadBox() override;

    // Prepares, shows and runs the download into the first existing folder of folderCandidates;
    // true when the whole file arrived and the download was not cancelled. proxy is
    // "host:port", empty without a proxy.
    bool Download(UpdateDownload &download, const QStringList &folderCandidates,
                  const QString &proxy);

    QString FormatFileSize(qint64 bytes) const;

    // Every second while a transfer runs: speed, elapsed and remaining time.
    void Timer1Timer();
    // Asks whether to cancel; on Yes the transfer ends as cancelled.
    void CancelButtonClick();

protected:
    // Escape and the window's close button are the Cancel button while a transfer runs.
    void reject() override;

private:
    void SetMaximum(qint64 maximum);
    void SetPosition(qint64 position);
    void ShowTransfer(qint64 received);
    void SetFileText(const QString &name);

    Prompter &m_prompter;
    TQelAppUpdateFileSizeUnit m_fileSizeUnit;
    UpdateDownload *m_download = nullptr;
    QElapsedTimer m_startTime;
    qint64 m_maximum = 0;
    qint64 m_position = 0;
    bool m_transferring = false;

    QLabel *m_fileLabel = nullptr;
    QLabel *m_speedLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_elapsedTimeLabel = nullptr;
    QLabel *m_remainingTimeLabel = nullptr;
    QLabel *m_transferLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QTimer *m_timer = nullptr;
};
