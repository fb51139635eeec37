/*
 * Creates the main window's about component, owned by the given object, and fills in its fixed
 * credits, options and interface font. The box itself is built only when the component runs.
 */
#include "about/MainAboutDialog.h"

#include "about/TQelAboutDialog.h"
#include "desktop/WindowRoutines.h"

#include <QCoreApplication>

TQelAboutDialog *CreateMainAboutDialog(Prompter &prompter, const QString &programFile,
                                       QObject *owner) {
    using O = TQelAboutDialogOption;
    // A free function has no QObject::tr, so the texts are translated in the main window's
    // context.
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("MainWindow", text);
    };
    auto *about = new TQelAboutDialog(prompter, owner);
    about->setObjectName(QStringLiteral("QelAboutDialog1"));
    about->SetAuthor(QStringLiteral("Korvane"));
    about->SetCopyright(QStringLiteral("Copyright \u00A9 2024-2025 Korvane"));
    about->SetEmail(QStringLiteral("cuvarium@example.org"));
    about->SetURL(QStringLiteral("https://www.example.org/cuvarium/"));
    about->SetVersion(QStringLiteral("Version x.xx.xx"));
    about->SetText(tr("Developed with Qt %1 by Korvane").arg(QLatin1String(qVersion())));
    TQelAboutDialogOptions options = DefaultAboutDialogOptions() | O::opShowToolLogo;
    // A pointer size of eight bytes means a 64-bit build.
    if (sizeof(void *) == 8)
        options |= O::opShowBuild64bit;
    about->SetOptions(options);
    QFont font = about->Font();
    SetInterfaceFont(font);
    about->SetFont(font);
    about->Environment().programFile = programFile;
    return about;
}
