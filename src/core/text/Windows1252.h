#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the 8-bit code page the program's text files use where the system has no ANSI
// code page of its own. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned and decode to the
// C1 control of the same value, as Windows does.
QString DecodeWindows1252(QByteArrayView bytes);
// Encodes the text; returns false in *lossless when a character has no byte (it becomes '?').
QByteArray EncodeWindows1252(QStringView text, bool *lossless = nullptr);
