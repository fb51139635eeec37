#pragma once

#include "update/AppUpdateDesktop.h"
#include "update/UpdateOffer.h"

#include <QDialog>

#include <functional>

class Prompter;
class QPlainTextEdit;
class QPushButton;
class TQelAppUpdateDownloadBox;

// "New Version Available": the release notes of a newer version, "Download" (enabled only when
// the update list named a download and may be trusted for it), "Open Web Page" and "OK".
class TQelAppUpdateNotifyBox : public QDialog {
    Q_OBJECT
public:
    TQelAppUpdateNotifyBox(const UpdateOffer &offer, Prompter &prompter,
                           const AppUpdateDesktop &desktop, QWidget *parent = nullptr);

    const UpdateOffer &Offer() const { return m_offer; }
    QString DownloadFileURL() const { return m_offer.entry.DownloadFileURL; }
    QString ReadmeFileURL() const { return m_offer.entry.ReadmeFileURL; }
    QString UpdatePageURL() const { return m_offer.entry.UpdatePageURL; }
    QString Version() const { return m_offer.entry.Version; }

    QString FormatFileSize(qint64 bytes) const;

    // Opens the update page in the browser; the dialog stays open.
    void OpenWebPageButtonClick();
    // Downloads the installer with the "Download New Version" dialog, checks it, closes the
    // application and opens the installer. Anything short of that removes the downloaded file.
    void DownloadButtonClick();

    // Called with the download dialog when its download has ended, before it goes; tests read
    // its labels there.
    void SetDownloadObserver(std::function<void(TQelAppUpdateDownloadBox &)> observer) {
        m_downloadObserver = std::move(observer);
    }

protected:
    // OK is also the cancel button: Escape and the close button end with the OK result.
    void reject() override { accept(); }

private:
    QString ExpectedChecksum() const;

    UpdateOffer m_offer;
    Prompter &m_prompter;
    AppUpdateDesktop m_desktop;
    std::function<void(TQelAppUpdateDownloadBox &)> m_downloadObserver;

    QPlainTextEdit *m_readmeMemo = nullptr;
    QPushButton *m_downloadButton = nullptr;
    QPushButton *m_openWebPageButton = nullptr;
    QPushButton *m_okButton = nullptr;
};
