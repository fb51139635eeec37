/*
 * Runs the update check in a fixed order. It fetches the update list and reads the application's
 * entry, then fetches that entry's release notes with the same client. Next it sets the
 * insecure-list notice and the download switch, and the versions choose between the notify dialog
 * and the "no new version" messages. Failures become UI messages or release-note lines.
 */
#include "TQelAppUpdate.h"

#include "AppUpdateUi.h"
#include "UpdateFetch.h"
#include "UpdateHttpClient.h"
#include "UpdateOffer.h"
#include "UpdateSource.h"
#include "VersionComparison.h"
#include "interchange/TextFile.h"

#include <QCoreApplication>

namespace {

QString Tr(const char *text) {
    return QCoreApplication::translate("TQelAppUpdate", text);
}

// Release notes are plain text meant to be read in a small window.
constexpr qint64 kMaxReadmeSize = qint64(4) << 20;

// The file name without folder (either separator) and without everything from its first ".".
QString BaseName(const QString &path) {
    // Takes the later of either separator, so mixed paths work. With no separator, lastIndexOf
    // gives -1 and mid(0) keeps the whole path. Example: "C:\apps\tool.v2.exe" gives "tool".
    const qsizetype slash =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString FileNameOf(const QString &path) {
    const qsizetype slash =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QStringList FailureLines(const QString &failure) {
    return {QStringLiteral("Failed: ") + failure};
}

} // namespace

TQelAppUpdate::TQelAppUpdate() = default;

QString TQelAppUpdate::ApplicationNameOf(const QString &executablePath,
                                         const QStringList &arguments) {
    if (FileNameOf(executablePath).compare(QLatin1String("rundll32.exe"), Qt::CaseInsensitive) ==
        0) {
        // value(1) is empty when the argument is absent. Without a "," indexOf gives -1 and left
        // keeps the whole text. Example: "C:\lib\viewer.dll,Entry" gives "viewer".
        const QString library = arguments.value(1);
        return BaseName(library.left(library.indexOf(QLatin1Char(','))));
    }
    return BaseName(executablePath);
}

QString TQelAppUpdate::ApplicationName() {
    // A function-local static, so the path and the arguments are read only on the first call.
    static const QString name =
        ApplicationNameOf(QCoreApplication::applicationFilePath(), QCoreApplication::arguments());
    return name;
}

bool TQelAppUpdate::Execute(bool noMessageDlg, AppUpdateUi &ui) {
    UpdateOffer offer;
    offer.FileSizeUnit = m_fileSizeUnit;
    offer.HashType = m_hashType;
    offer.network = m_network;
    offer.downloadFolders = m_downloadFolders;
    UpdateHttpClient client(m_network);

    bool listArrived = false;
    bool listSecure = false;
    if (!m_updateFileURL.isEmpty()) {
        const FetchResult list = FetchSource(m_updateFileURL, client, kMaxUpdateListSize);
        switch (list.outcome) {
        case FetchResult::Outcome::Ok:
            offer.entry = ReadUpdateList(DecodeTextFile(list.content), ApplicationName());
            listArrived = true;
            listSecure = list.secure;
            break;
        case FetchResult::Outcome::HttpError:
            // The entry is not read on this path, so the failure line becomes the text of the
            // release notes.
            offer.readmeLines = FailureLines(list.failure);
            break;
        case FetchResult::Outcome::Failed:
            if (!list.failure.isEmpty())
                ui.ShowError(
                    Tr("The update list could not be fetched from \"%1\".").arg(m_updateFileURL) +
                    QLatin1Char('\r') + list.failure);
            break;
        case FetchResult::Outcome::Invalid:
            ui.ShowError(InvalidSourceMessage(m_updateFileURL));
            break;
        }
        // The configured page is only a fallback for a list that names none.
        if (offer.entry.UpdatePageURL.isEmpty())
            offer.entry.UpdatePageURL = m_updatePageURL;
    }

    if (!offer.entry.ReadmeFileURL.isEmpty()) {
        const FetchResult readme = FetchSource(offer.entry.ReadmeFileURL, client, kMaxReadmeSize);
        switch (readme.outcome) {
        case FetchResult::Outcome::Ok:
            // A readme that arrives replaces any earlier lines.
            offer.readmeLines = DecodeTextFile(readme.content);
            break;
        case FetchResult::Outcome::HttpError:
            offer.readmeLines = FailureLines(readme.failure);
            break;
        case FetchResult::Outcome::Failed:
            if (!readme.failure.isEmpty())
                offer.readmeLines = FailureLines(readme.failure);
            break;
        case FetchResult::Outcome::Invalid:
            ui.ShowError(InvalidSourceMessage(offer.entry.ReadmeFileURL));
            break;
        }
    }

    // An installer named by a list that anyone on the way could have changed is never fetched.
    if (listArrived && !listSecure)
        offer.readmeLines.prepend(
            Tr("This update list did not come over a secure connection: the download is "
               "disabled."));
    // Done after the readme fetch, because a fetched readme replaces readmeLines and would wipe
    // the notice. listSecure stays false unless the list arrived, so no download is offered
    // without a list.
    offer.downloadEnabled = !offer.entry.DownloadFileURL.isEmpty() && listSecure;

    if (CompareVersions(m_version, offer.entry.Version) < 0) {
        ui.ShowNotifyBox(offer);
        return true;
    }
    // Quiet checks stop here with false; only the interactive path says that nothing newer was
    // found.
    if (noMessageDlg)
        return false;
    const QString page = offer.entry.UpdatePageURL;
    // The web-page question is asked only when the entry has no version and a page is known. The
    // page is opened only if ClassifySource sees a URL; otherwise its invalid-source message is
    // shown.
    if (!offer.entry.Version.isEmpty() || page.isEmpty()) {
        ui.ShowInformation(Tr("There are no new versions available."));
    } else if (ui.AskYesNo(Tr("There are no advertised versions available.") + QLatin1Char('\r') +
                           Tr("Do you want to open the update web page?"))) {
        if (ClassifySource(page) == UpdateSourceKind::Url)
            ui.OpenWebPage(page);
        else
            ui.ShowError(InvalidSourceMessage(page));
    }
    return false;
}
