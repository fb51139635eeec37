/*
 * Shows the release notes of an offered version with buttons to download it, open its web page or
 * close the dialog. A download goes through DownloadButtonClick: it builds an UpdateDownload from
 * the offer, works out the proxy text and the folder list, runs the transfer in a
 * TQelAppUpdateDownloadBox, and checks the file against the checksum that ExpectedChecksum picks
 * for the offer's hash type. On success it asks the desktop callbacks to close the main window,
 * quit and open the installer; in every other case it removes the downloaded file. Each desktop
 * step is skipped when its callback is empty.
 */
#include "update/TQelAppUpdateNotifyBox.h"

#include "desktop/WindowRoutines.h"
#include "dialogs/Prompter.h"
#include "platform/DownloadFolders.h"
#include "update/DownloadProgressText.h"
#include "update/TQelAppUpdateDownloadBox.h"
#include "update/UpdateChecksum.h"
#include "update/UpdateDownload.h"
#include "update/UpdateSource.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TQelAppUpdateNotifyBox::TQelAppUpdateNotifyBox(const UpdateOffer &offer, Prompter &prompter,
                                               const AppUpdateDesktop &desktop, QWidget *parent)
    : QDialog(parent), m_offer(offer), m_prompter(prompter), m_desktop(desktop) {
    setObjectName(QStringLiteral("TQelAppUpdateNotifyBox"));
    setWindowTitle(tr("New Version Available"));

    m_readmeMemo = new QPlainTextEdit;
    m_readmeMemo->setObjectName(QStringLiteral("ReadmeMemo"));
    m_readmeMemo->setAccessibleName(tr("Release notes"));
    m_readmeMemo->setReadOnly(true);
    m_readmeMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_readmeMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Paints the read-only notes on the button colour instead of the usual edit-field base.
    QPalette palette = m_readmeMemo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_readmeMemo->setPalette(palette);
    // An empty list of readme lines leaves the memo empty.
    m_readmeMemo->setPlainText(m_offer.readmeLines.join(QLatin1Char('\n')));

    m_downloadButton = new QPushButton(tr("Download"));
    m_downloadButton->setObjectName(QStringLiteral("DownloadButton"));
    m_downloadButton->setEnabled(m_offer.downloadEnabled);
    // With auto-default off on both side buttons, Enter always reaches OK (the default button),
    // even while Download or Open Web Page has focus.
    m_downloadButton->setAutoDefault(false);
    m_openWebPageButton = new QPushButton(tr("Open Web Page"));
    m_openWebPageButton->setObjectName(QStringLiteral("OpenWebPageButton"));
    m_openWebPageButton->setAutoDefault(false);
    m_okButton = new QPushButton(tr("OK"));
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setDefault(true);
    connect(m_downloadButton, &QPushButton::clicked, this,
            &TQelAppUpdateNotifyBox::DownloadButtonClick);
    connect(m_openWebPageButton, &QPushButton::clicked, this,
            &TQelAppUpdateNotifyBox::OpenWebPageButtonClick);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_downloadButton);
    buttons->addWidget(m_openWebPageButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_readmeMemo, 1);
    layout->addLayout(buttons);

    // At least 461 by 296, larger when the layout's size hint needs it, and then fixed so the user
    // cannot resize it.
    resize(QSize(461, 296).expandedTo(sizeHint()));
    setFixedSize(size());
    // Centred on the primary screen's free area; without a primary screen the position is left
    // alone.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TQelAppUpdateNotifyBox::FormatFileSize(qint64 bytes) const {
    // Uses the same unit as the offer so this dialog and the download dialog print sizes alike.
    return ::FormatFileSize(bytes, m_offer.FileSizeUnit);
}

void TQelAppUpdateNotifyBox::OpenWebPageButtonClick() {
    const QString page = m_offer.entry.UpdatePageURL;
    // Only a web address is opened: a page named by a list is never a program to run.
    if (ClassifySource(page) != UpdateSourceKind::Url) {
        m_prompter.ShowError(InvalidSourceMessage(page));
        return;
    }
    // An empty openFile callback does nothing and shows no error; the error appears only when the
    // callback reports failure.
    if (m_desktop.openFile && !m_desktop.openFile(page))
        m_prompter.ShowError(CannotOpenMessage(page));
}

// htNone yields an empty string, but the caller checks htNone first, so that value is never
// compared.
QString TQelAppUpdateNotifyBox::ExpectedChecksum() const {
    switch (m_offer.HashType) {
    case THashType::htMD5:
        return m_offer.entry.MD5Hash;
    case THashType::htSHA1:
        return m_offer.entry.SHA1Hash;
    case THashType::htSHA256:
        return m_offer.entry.SHA256Hash;
    case THashType::htNone:
        break;
    }
    return {};
}

void TQelAppUpdateNotifyBox::DownloadButtonClick() {
    // The method is public and can be called while the button is disabled, so the offer is checked
    // again here.
    if (!m_offer.downloadEnabled)
        return;
    // The download box lives on the stack for the rest of this method, so it outlives this
    // dialog's done() call and is still there for the observer.
    TQelAppUpdateDownloadBox box(m_prompter, m_offer.FileSizeUnit);
    box.setFont(font());
    // This dialog ends once the download is over.
    done(QDialog::Accepted);

    UpdateDownload download(m_offer.entry.DownloadFileURL, m_offer.network);
    const QString proxy =
        m_offer.network.proxyAddress.isEmpty()
            ? QString()
            : m_offer.network.proxyAddress + QLatin1Char(':') + m_offer.network.proxyPort;
    // Folders named in the offer take precedence; only an empty list falls back to the platform's
    // candidates.
    const QStringList folders =
        m_offer.downloadFolders.isEmpty() ? DownloadFolderCandidates() : m_offer.downloadFolders;
    bool good = box.Download(download, folders, proxy);

    // The checksum is checked only after a complete download and only for a real hash type; a
    // mismatch turns good to false, so the file is removed below.
    if (good && m_offer.HashType != THashType::htNone &&
        !ChecksumMatches(download.TargetFile(), m_offer.HashType, ExpectedChecksum())) {
        good = false;
        m_prompter.ShowError(tr("The downloaded file is corrupted."));
    }
    // Called on success and failure alike, while the box still shows its final labels.
    if (m_downloadObserver)
        m_downloadObserver(box);

    if (good) {
        m_prompter.ShowInformation(tr("The application will close to start the update."));
        box.close();
        // The main window's close handler may offer to save; when the window stays open the
        // user's work comes first and the update stops here.
        if (m_desktop.closeMainWindow && m_desktop.closeMainWindow()) {
            // Lets the events queued by the closing main window run before the quit request and
            // the installer launch.
            QCoreApplication::processEvents();
            if (m_desktop.quitApplication)
                m_desktop.quitApplication();
            if (m_desktop.openFile)
                m_desktop.openFile(download.TargetFile());
            // Returning here skips RemoveTarget, so the installer file stays on disk for the
            // opened program.
            return;
        }
    }
    // Reached after a failed or cancelled download, a checksum mismatch, a main window that stayed
    // open, or no closeMainWindow callback at all.
    download.RemoveTarget();
}
