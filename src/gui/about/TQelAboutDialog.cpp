/*
 * Holds the about component's settings and, on each Execute, builds a fresh about box on the
 * stack. It fills the box's labels from the settings and the computed version texts, applies
 * options, fonts and the icon, then runs the box modally. The environment defaults to the running
 * program's file and the desktop's open action.
 */
#include "about/TQelAboutDialog.h"

#include "about/AboutTexts.h"
#include "desktop/WindowRoutines.h"
#include "dialogs/Prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStyle>

TQelAboutDialog::TQelAboutDialog(Prompter &prompter, QObject *parent)
    : QObject(parent), m_prompter(prompter), m_copyright(QStringLiteral("Copyright \u00A9")),
      m_font(QStringLiteral("Segoe UI"), 9), m_url(QStringLiteral("https://")),
      m_version(QStringLiteral("Version x.xx.xx")), m_resource(ProgramVersionResource()) {
    m_environment.programFile = QCoreApplication::applicationFilePath();
    m_environment.open = [](const QString &target) {
        return ExecuteFile(nullptr, QStringLiteral("open"), target);
    };
}

bool TQelAboutDialog::Execute() {
    using O = TQelAboutDialogOption;
    // The box gets the owner as its parent only when the owner is a widget; otherwise qobject_cast
    // yields null and the box has no parent.
    TQelAboutBox box(m_environment, m_prompter, qobject_cast<QWidget *>(parent()));
    box.ToolLogoImage()->setVisible(m_options.testFlag(O::opShowToolLogo));
    // The Windows logo needs both its option and a running Windows system.
    box.WindowsLogoImage()->setVisible(m_options.testFlag(O::opShowWindowsLogo) &&
                                       box.RunningSystem().family ==
                                           OperatingSystemFamily::Windows);

    AboutVersionInput input;
    input.options = m_options;
    input.resource = m_resource;
    input.applicationTitle = QGuiApplication::applicationDisplayName();
    input.copyright = m_copyright;
    input.version = m_version;
    input.programFileDate = QFileInfo(m_environment.programFile).lastModified().date();
    input.langType = m_environment.langType;
    const AboutVersionTexts texts = ComputeAboutVersionTexts(input);
    box.setWindowTitle(texts.caption);
    box.ApplicationLabel()->setText(texts.name);
    m_copyright = texts.copyright;
    m_version = texts.version;

    box.AuthorLabel()->setText(m_author);
    box.CopyrightLabel()->setText(m_copyright);
    box.EmailLabel()->setText(m_email);
    box.TextLabel()->setText(m_text);
    box.URLLabel()->setText(m_url);
    box.VersionLabel()->setText(texts.versionLine);
    box.PhysicalMemoryLabel()->setText(
        AboutFixedTextsFor(m_environment.langType, box.RunningSystem().systemName).memoryLabel +
        QStringLiteral(" :"));

    box.AuthorLabel()->setVisible(m_options.testFlag(O::opShowAuthor));
    box.EmailLabel()->setVisible(m_options.testFlag(O::opShowEmail));
    box.OSInfoLabel()->setVisible(m_options.testFlag(O::opShowOSInfo));
    box.TextLabel()->setVisible(m_options.testFlag(O::opShowText));
    box.URLLabel()->setVisible(m_options.testFlag(O::opShowURL));

    box.setFont(m_font);
    QFont linkFont = m_font;
    linkFont.setUnderline(true);
    // The links are underlined and navy, to match the hand pointer the box sets on them.
    for (QLabel *link : {box.EmailLabel(), box.URLLabel()}) {
        link->setFont(linkFont);
        QPalette palette = link->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 128)); // navy
        link->setPalette(palette);
    }

    // The icon falls back from the component's own icon to the application's window icon, then to
    // the style's desktop icon, so the picture is never empty.
    QIcon icon = m_icon.isNull() ? QApplication::windowIcon() : m_icon;
    if (icon.isNull())
        icon = box.style()->standardIcon(QStyle::SP_DesktopIcon);
    box.ProgramIconImage()->setPixmap(icon.pixmap(QSize(40, 40)));

    // Escape also gives Accepted, because the box turns reject into accept.
    return m_prompter.RunModal(box) == QDialog::Accepted;
}
