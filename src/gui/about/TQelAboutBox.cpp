/*
 * Builds the about box's labels, pictures and layout, then fills the memory and operating system
 * lines from its environment during construction. The caller fills the other labels and chooses
 * what is visible. Clicks reach the box through an event filter on the two link labels and three
 * pictures: a release on a link, a double-click on a picture. Every opening goes through Open,
 * which uses the environment's open function and reports failures through the prompter. The
 * release notes path comes from the program file and decides both the icon's hint and what its
 * double-click does.
 */
#include "about/TQelAboutBox.h"

#include "desktop/WindowRoutines.h"

#include "about/AboutTexts.h"
#include "dialogs/Prompter.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel *NewLabel(const char *name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// A fixed size with centring keeps each picture's square in place whatever image it gets, or none.
QLabel *NewPicture(const char *name, const QSize &size, QWidget *parent) {
    QLabel *picture = NewLabel(name, parent);
    picture->setFixedSize(size);
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

// The hand pointer is the only cue these labels give that they react to clicks; Execute adds the
// underline and colour.
QLabel *NewLink(const char *name, QWidget *parent) {
    QLabel *link = NewLabel(name, parent);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

} // namespace

TQelAboutBox::TQelAboutBox(const AboutBoxEnvironment &environment, Prompter &prompter,
                           QWidget *parent)
    : QDialog(parent), m_environment(environment), m_prompter(prompter) {
    setObjectName(QStringLiteral("TQelAboutBox"));
    setWindowTitle(tr("About"));

    m_programIcon = NewPicture("ProgramIconImage", QSize(40, 40), this);
    m_programIcon->setAccessibleName(tr("Program icon"));
    m_programIcon->setScaledContents(true); // a small icon fills its 40 x 40 square
    m_application = NewLabel("ApplicationLabel", this);
    m_version = NewLabel("VersionLabel", this);
    m_copyright = NewLabel("CopyrightLabel", this);
    m_text = NewLabel("TextLabel", this);
    m_author = NewLabel("AuthorLabel", this);
    m_email = NewLink("EmailLabel", this);
    m_url = NewLink("URLLabel", this);
    m_bevel = new QFrame(this);
    m_bevel->setObjectName(QStringLiteral("Bevel1"));
    m_bevel->setFrameShape(QFrame::HLine);
    m_bevel->setFrameShadow(QFrame::Sunken);
    m_memoryLabel = NewLabel("PhysicalMemoryLabel", this);
    m_memory = NewLabel("PhysMem", this);
    m_memory->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_memory->setMinimumWidth(86);
    m_osInfo = NewLabel("OSInfoLabel", this);

    // The logo starts hidden; the caller shows it only when the options and the running system
    // allow it.
    m_windowsLogo = NewPicture("WindowsLogoImage", QSize(40, 40), this);
    m_windowsLogo->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    m_windowsLogo->setToolTip(tr("Designed for Microsoft Windows"));
    m_windowsLogo->setAccessibleName(m_windowsLogo->toolTip());
    m_windowsLogo->hide();
    m_toolLogo = NewLabel("ToolLogoImage", this);
    m_toolLogo->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A missing resource gives a null pixmap, and the label then stays empty.
    m_toolLogo->setPixmap(
        QPixmap(QStringLiteral(":/qt-project.org/qmessagebox/images/qtlogo-64.png")));
    m_toolLogo->setToolTip(tr("Qt, by The Qt Company"));
    m_toolLogo->setAccessibleName(m_toolLogo->toolTip());

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    // The icon at the left; at its right the name lines with the tool logo beside them, the
    // credits, a separator and the system lines; OK at the bottom right.
    auto *names = new QVBoxLayout;
    names->setSpacing(6);
    names->addWidget(m_application);
    names->addWidget(m_version);
    names->addWidget(m_copyright);
    names->addStretch();
    auto *head = new QHBoxLayout;
    head->addLayout(names, 1);
    head->addWidget(m_toolLogo, 0, Qt::AlignTop);
    auto *memory = new QHBoxLayout;
    memory->addWidget(m_memoryLabel);
    memory->addStretch();
    memory->addWidget(m_memory);
    auto *content = new QVBoxLayout;
    content->setSpacing(6);
    content->addLayout(head);
    content->addSpacing(6);
    for (QLabel *line : {m_text, m_author, m_email, m_url})
        content->addWidget(line);
    content->addSpacing(4);
    content->addWidget(m_bevel);
    content->addSpacing(4);
    content->addLayout(memory);
    content->addWidget(m_osInfo);
    auto *icons = new QVBoxLayout;
    icons->addWidget(m_programIcon);
    icons->addStretch();
    icons->addWidget(m_windowsLogo);
    auto *body = new QHBoxLayout;
    body->setSpacing(19);
    body->addLayout(icons);
    body->addLayout(content, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(body);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    // This minimum width applies to the content column, and the fixed size constraint keeps the
    // box at least that wide.
    m_bevel->setMinimumWidth(443);

    // Only these five labels are watched; eventFilter tells them apart by pointer.
    for (QLabel *clickable : {m_email, m_url, m_programIcon, m_windowsLogo, m_toolLogo})
        clickable->installEventFilter(this);

    // Runs last because it writes into labels created above.
    FormCreate(prompter);
}

void TQelAboutBox::FormCreate(Prompter &prompter) {
    // The system info is kept so RunningSystem can answer later, for the logo's visibility and the
    // memory caption.
    m_system = m_environment.operatingSystem();
    m_osInfo->setText(OperatingSystemLine(m_system, m_environment.langType));

    const PhysicalMemory memory = m_environment.physicalMemory();
    // On failure the memory value stays blank and the environment's message is shown at once,
    // during construction.
    if (memory.ok)
        m_memory->setText(PhysicalMemoryText(memory.totalBytes, m_environment.langType));
    else
        prompter.ShowMessage(QGuiApplication::applicationDisplayName(), memory.message);

    // The hint appears only when the release notes file exists, the same condition under which a
    // double-click opens it.
    const QString hint =
        QFileInfo(ReleaseNotesPath()).isFile()
            ? AboutFixedTextsFor(m_environment.langType, m_system.systemName).iconHint
            : QString();
    m_programIcon->setToolTip(hint);
}

QString TQelAboutBox::ReleaseNotesPath() const {
    // An empty program file gives an empty path, which callers treat as no release notes.
    if (m_environment.programFile.isEmpty())
        return {};
    const QFileInfo program(m_environment.programFile);
    // completeBaseName keeps every dot but the last: /apps/cellar.exe gives /apps/cellar.txt, and
    // /apps/my.cellar.exe gives /apps/my.cellar.txt.
    return program.dir().filePath(program.completeBaseName() + QStringLiteral(".txt"));
}

bool TQelAboutBox::eventFilter(QObject *watched, QEvent *event) {
    // Only left-button releases and double-clicks are handled; every other event goes straight to
    // the base filter.
    const bool leftButton = (event->type() == QEvent::MouseButtonRelease ||
                             event->type() == QEvent::MouseButtonDblClick) &&
                            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    if (!leftButton)
        return QDialog::eventFilter(watched, event);
    // Links act on a release, pictures only on a double-click.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_url)
            URLLabelClick();
        else if (watched == m_email)
            EmailLabelClick();
    } else if (watched == m_programIcon) {
        ProgramIconImageDblClick();
    } else if (watched == m_windowsLogo) {
        WindowsLogoImageDblClick();
    } else if (watched == m_toolLogo) {
        ToolLogoImageDblClick();
    }
    // The event is always passed on, never swallowed.
    return QDialog::eventFilter(watched, event);
}

void TQelAboutBox::Open(const QString &target) {
    // Without an open function nothing happens and nothing is reported; a false result shows an
    // error naming the target.
    if (m_environment.open && !m_environment.open(target))
        m_prompter.ShowError(CannotOpenMessage(target));
}

void TQelAboutBox::URLLabelClick() {
    Open(m_url->text());
}

void TQelAboutBox::EmailLabelClick() {
    // The label holds a bare address, so the scheme is added for the desktop's mail program.
    Open(QStringLiteral("mailto:") + m_email->text());
}

void TQelAboutBox::ProgramIconImageDblClick() {
    const QString notes = ReleaseNotesPath();
    // The file is checked again at click time, since it may have appeared or gone since
    // construction.
    if (!notes.isEmpty() && QFileInfo(notes).isFile())
        Open(notes);
}

void TQelAboutBox::WindowsLogoImageDblClick() {
    Open(QLatin1String(kWindowsLogoURL));
}

void TQelAboutBox::ToolLogoImageDblClick() {
    Open(QLatin1String(kToolLogoURL));
}
