#pragma once

#include "about/TQelAboutDialogOptions.h"
#include "platform/SystemInformation.h"
#include "text/LangType.h"

#include <QDialog>

#include <functional>

class Prompter;
class QFrame;
class QLabel;
class QPushButton;

// What the about box asks of the system and the desktop; the application's answers by default,
// a test's own in tests.
struct AboutBoxEnvironment {
    TLangType langType = TLangType::ltEnglish;
    // The program file: its ".txt" sibling is the release notes, its date the build number
    // when there is no version data.
    QString programFile;
    // Opens a file, a web address or a "mailto:" address with its default program.
    std::function<bool(const QString &)> open;
    std::function<PhysicalMemory()> physicalMemory = TotalPhysicalMemory;
    std::function<OperatingSystemInfo()> operatingSystem = CurrentOperatingSystem;
};

// The box shown by the about component: the program's icon, name, version and copyright, an
// introductory text, the author with the e-mail and home page links, the memory of the machine
// and the operating system. The labels are filled by the component; the box fills the system
// lines itself when it is created.
class TQelAboutBox : public QDialog {
    Q_OBJECT
public:
    // Where a double-click on a logo leads: the development tool's and the system maker's sites.
    static constexpr const char *kToolLogoURL = "https://www.qt.io/";
    static constexpr const char *kWindowsLogoURL = "https://www.microsoft.com/windows/";

    TQelAboutBox(const AboutBoxEnvironment &environment, Prompter &prompter,
                 QWidget *parent = nullptr);

    QLabel *ProgramIconImage() const { return m_programIcon; }
    QLabel *ApplicationLabel() const { return m_application; }
    QLabel *VersionLabel() const { return m_version; }
    QLabel *CopyrightLabel() const { return m_copyright; }
    QLabel *TextLabel() const { return m_text; }
    QLabel *AuthorLabel() const { return m_author; }
    QLabel *EmailLabel() const { return m_email; }
    QLabel *URLLabel() const { return m_url; }
    QLabel *PhysicalMemoryLabel() const { return m_memoryLabel; }
    QLabel *PhysMem() const { return m_memory; }
    QLabel *OSInfoLabel() const { return m_osInfo; }
    QLabel *WindowsLogoImage() const { return m_windowsLogo; }
    QLabel *ToolLogoImage() const { return m_toolLogo; }

    const OperatingSystemInfo &RunningSystem() const { return m_system; }
    // The release notes beside the program file (its path with ".txt").
    QString ReleaseNotesPath() const;

    void URLLabelClick();
    void EmailLabelClick();
    void ProgramIconImageDblClick();
    void WindowsLogoImageDblClick();
    void ToolLogoImageDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape ends with the OK result too: the box has only the one button.
    void reject() override { accept(); }

private:
    void FormCreate(Prompter &prompter);

    // Opens a link, a file or an address through the environment; what cannot be opened is
    // reported with its name.
    void Open(const QString &target);

    AboutBoxEnvironment m_environment;
    Prompter &m_prompter;
    OperatingSystemInfo m_system;
    QLabel *m_programIcon = nullptr;
    QLabel *m_application = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_copyright = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_author = nullptr;
    QLabel *m_email = nullptr;
    QLabel *m_url = nullptr;
    QFrame *m_bevel = nullptr;
    QLabel *m_memoryLabel = nullptr;
    QLabel *m_memory = nullptr;
    QLabel *m_osInfo = nullptr;
    QLabel *m_windowsLogo = nullptr;
    QLabel *m_toolLogo = nullptr;
    QPushButton *m_ok = nullptr;
};
