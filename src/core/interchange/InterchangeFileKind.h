#pragma once

#include <QString>

// The text files that Import and Export read and write, told by their extension.
enum class InterchangeFileKind { None, Csv, Def };

// ".csv" and ".def" compared exactly and case-sensitively: "list.CSV" is neither.
InterchangeFileKind InterchangeFileKindOf(const QString &path);
