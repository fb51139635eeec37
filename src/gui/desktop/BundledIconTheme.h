#pragma once

class QIcon;
class QPalette;

// Makes the icon theme compiled into the program the fallback of the desktop's: a command's icon
// is the desktop theme's picture of its freedesktop name when the theme has one, else the bundled
// picture of that name, and a desktop without any icon theme shows the bundled set whole. The
// dark variant is chosen for a palette whose windows are dark. Call before creating icons.
void UseBundledIconTheme(const QPalette &palette);

// The program's own icon: the installed one from the desktop's theme, else the bundled picture.
QIcon ApplicationIcon();
