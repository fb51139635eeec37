#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The system's 8-bit code page, in which the program writes its text files: the ANSI code page of
// Windows, Windows-1252 on other systems.
QString DecodeAnsi(QByteArrayView bytes);
// Encodes the text; *lossless becomes false when a character has no exact byte in the code page
// (no look-alike replacement is made silently: such text should be written in another encoding).
QByteArray EncodeAnsi(QStringView text, bool *lossless = nullptr);
