/*
 * Desktop helpers for the commands and editors: clipboard text, opening a file or web address
 * through the desktop with an error message on failure, and giving widgets the platform's general
 * font. ExecuteFileOrReport builds on ExecuteFile and CannotOpenMessage, and SetDefaultFont on the
 * two font setters.
 */
#include "desktop/WindowRoutines.h"

#include "dialogs/Prompter.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>

void CopyLinesToClipboard(const QStringList &lines) {
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
}

bool ExecuteFile(QWidget *owner, const QString &operation, const QString &file,
                 const QString &parameters, const QString &folder) {
    Q_UNUSED(owner);
    Q_UNUSED(parameters);
    Q_UNUSED(folder);
    // Only "open" with a non-empty file is attempted; owner, parameters and folder are taken but
    // not used.
    if (operation != QLatin1String("open") || file.isEmpty())
        return false;
    // An existing path becomes a local-file URL; anything else is parsed as a URL, such as a web
    // address.
    const QUrl url = QFileInfo::exists(file) ? QUrl::fromLocalFile(file) : QUrl(file);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void ExecuteFileOrReport(QWidget *owner, Prompter &prompter, const QString &fileOrUrl) {
    if (!ExecuteFile(owner, QStringLiteral("open"), fileOrUrl))
        prompter.ShowError(CannotOpenMessage(fileOrUrl));
}

QString CannotOpenMessage(const QString &fileOrUrl) {
    // The wording follows whether the path exists: "file" for an existing path, "address"
    // otherwise.
    return QFileInfo::exists(fileOrUrl)
               ? QCoreApplication::translate("WindowRoutines", "The file \"%1\" can't be opened.")
                     .arg(fileOrUrl)
               : QCoreApplication::translate("WindowRoutines",
                                             "The address \"%1\" can't be opened.")
                     .arg(fileOrUrl);
}

// The desktop's own fonts stand in for the Windows choices (Segoe UI and Calibri, 9 points),
// which other platforms may not have.
void SetInterfaceFont(QFont &font) {
    // Both setters take the same general system font, copying only its families and point size.
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies(system.families());
    font.setPointSizeF(system.pointSizeF());
}

void SetReadingFont(QFont &font) {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies(system.families());
    font.setPointSizeF(system.pointSizeF());
}

void SetDefaultFont(QObject *object, int mode) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return;
    // Mode 0 resolves by widget type: a QPlainTextEdit or QTextEdit gets 2, the reading font, and
    // a QLineEdit gets 1. A non-widget object was already left unchanged.
    if (mode == 0) {
        const bool memo =
            qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget);
        mode = memo ? 2 : 1;
    }
    if (mode != 1 && mode != 2)
        return;
    QFont font = widget->font();
    if (mode == 1)
        SetInterfaceFont(font);
    else
        SetReadingFont(font);
    widget->setFont(font);
}
