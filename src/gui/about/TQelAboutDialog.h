#pragma once

#include "about/ProgramVersionResource.h"
#include "about/TQelAboutBox.h"
#include "about/TQelAboutDialogOptions.h"
#include "text/LangType.h"

#include <QFont>
#include <QIcon>
#include <QObject>

class Prompter;

// The about component: what the about box shows and how, and Execute, which builds the box,
// fills it and shows it modally through the prompter. Name, version and copyright come from
// the program's version data when asked for; Execute then keeps them in Copyright and Version.
class TQelAboutDialog : public QObject {
    Q_OBJECT
public:
    explicit TQelAboutDialog(Prompter &prompter, QObject *parent = nullptr);

    QString Author() const { return m_author; }
    void SetAuthor(const QString &author) { m_author = author; }
    QString Copyright() const { return m_copyright; }
    void SetCopyright(const QString &copyright) { m_copyright = copyright; }
    QString Email() const { return m_email; }
    void SetEmail(const QString &email) { m_email = email; }
    QFont Font() const { return m_font; }
    void SetFont(const QFont &font) { m_font = font; }
    // Empty: the application's icon.
    QIcon Icon() const { return m_icon; }
    void SetIcon(const QIcon &icon) { m_icon = icon; }
    TLangType LangType() const { return m_environment.langType; }
    void SetLangType(TLangType langType) { m_environment.langType = langType; }
    TQelAboutDialogOptions Options() const { return m_options; }
    void SetOptions(TQelAboutDialogOptions options) { m_options = options; }
    QString Text() const { return m_text; }
    void SetText(const QString &text) { m_text = text; }
    QString URL() const { return m_url; }
    void SetURL(const QString &url) { m_url = url; }
    QString Version() const { return m_version; }
    void SetVersion(const QString &version) { m_version = version; }

    // The version data read when opEnableVersionInfo is set: the build's own by default.
    void SetVersionResource(const VersionResource &resource) { m_resource = resource; }
    // The program file, the desktop and the system as the box meets them.
    AboutBoxEnvironment &Environment() { return m_environment; }

    // Shows the box; true when it was closed with OK (the only way it closes).
    bool Execute();

private:
    Prompter &m_prompter;
    QString m_author;
    QString m_copyright;
    QString m_email;
    QFont m_font;
    QIcon m_icon;
    TQelAboutDialogOptions m_options = DefaultAboutDialogOptions();
    QString m_text;
    QString m_url;
    QString m_version;
    VersionResource m_resource;
    AboutBoxEnvironment m_environment;
};
