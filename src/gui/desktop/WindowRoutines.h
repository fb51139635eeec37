#pragma once

#include <QString>
#include <QStringList>

class Prompter;
class QFont;
class QObject;
class QWidget;

// The clipboard's text becomes the lines joined by CR LF, empty lines kept, nothing after the
// last line.
void CopyLinesToClipboard(const QStringList &lines);

// Asks the desktop to perform the operation ("open") on a file or web address; true when the
// desktop accepted the request. No message is shown.
bool ExecuteFile(QWidget *owner, const QString &operation, const QString &file,
                 const QString &parameters = QString(), const QString &folder = QString());

// Opens a file or web address as ExecuteFile does; one that the desktop cannot open is reported
// in an error message that names it.
void ExecuteFileOrReport(QWidget *owner, Prompter &prompter, const QString &fileOrUrl);
// The message for a file or web address that the desktop could not open.
QString CannotOpenMessage(const QString &fileOrUrl);

// The interface font and the reading font of the platform. Only the family and the size change;
// colour and style stay.
void SetInterfaceFont(QFont &font);
void SetReadingFont(QFont &font);
// Mode 0 picks 2 for multi-line text fields and 1 otherwise; 1 applies the interface font,
// 2 the reading font; any other mode changes nothing.
void SetDefaultFont(QObject *object, int mode);
