#pragma once

#include <QString>

// The first blank-separated word of a text that contains "://", or the empty text when the text
// holds no such word.
QString FindLinkInText(const QString &text);

// True for an absolute http or https address with a host: the only kind of link the program
// hands to the desktop, so that a note can never start a program or open a local file.
bool IsWebAddress(const QString &link);
