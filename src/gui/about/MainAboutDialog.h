#pragma once

#include <QString>

class Prompter;
class QObject;
class TQelAboutDialog;

// The main window's about component, owned by owner: Korvane's credits and addresses, a line
// naming Qt, every option but the Windows logo (the 64-bit mark only on a 64-bit build) and the
// interface font. programFile is the file whose ".txt" sibling holds the release notes.
TQelAboutDialog *CreateMainAboutDialog(Prompter &prompter, const QString &programFile,
                                       QObject *owner);
