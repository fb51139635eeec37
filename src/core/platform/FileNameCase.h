#pragma once

#include <Qt>

// How the file system of this platform compares file names: case-insensitively on Windows and
// macOS (their usual file systems fold case), case-sensitively elsewhere, where "Cellar.xml" and
// "cellar.xml" are two files.
Qt::CaseSensitivity FileNameCaseSensitivity();
