#!/usr/bin/env bash
# Takes the README's screenshots, and the tool bar and context menu with and without a desktop
# icon theme, from the program built in build/ running on a virtual X display (Xvfb). Writes PNG
# files into docs/screenshots/ (or the folder given as the first argument).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(cd "${1:-$root/docs/screenshots}" && pwd)
build="${CUVARIUM_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh" xvfb xdotool scrot
"$root/scripts/build.sh" >/dev/null

# A fixed, plain folder: the window shows the document's path.
work="${TMPDIR:-/tmp}/cuvarium-screenshots"
rm -rf "$work"
mkdir -p "$work/Documents"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
finish() {
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
export DISPLAY="$display"
sleep 1
cp "$root/docs/screenshots/sample-cellar.xml" "$work/Documents/cellar.xml"

# Starts the program on the sample cellar with fresh settings, in the given environment (which
# chooses the desktop's icon theme), and waits for its window.
start() {
    rm -rf "$work/.config"
    env HOME="$work" XDG_CONFIG_HOME="$work/.config" QT_QPA_PLATFORM=xcb "$@" \
        "$build/src/app/cuvarium" "$work/Documents/cellar.xml" >/dev/null 2>&1 &
    app=$!
    window=$(xdotool search --sync --onlyvisible --class '^cuvarium$' | head -1)
    sleep 2
    eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y, WIDTH, HEIGHT
}
stop() {
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
}
# The region x,y,w,h of the screen into a PNG file.
grab() {
    scrot --overwrite --autoselect "$1" "$out/$2"
    echo "$out/$2"
}
# Right-clicks the third wine, which selects it and opens the context menu.
context_menu() {
    xdotool mousemove $((X + 120)) $((Y + 130)) click 1
    sleep 0.3
    xdotool click 3
    sleep 1
}

# Without an icon theme: the bundled one.
start env -u XDG_CURRENT_DESKTOP
grab "$X,$Y,$WIDTH,$HEIGHT" main-window.png
grab "$X,$Y,$WIDTH,60" toolbar-no-theme.png
context_menu
grab "$((X + 110)),$((Y + 120)),340,270" context-menu-no-theme.png
# Modify (the item's mnemonic with one wine selected) opens the wine editor on that wine.
xdotool key m
editor=$(xdotool search --sync --onlyvisible --name '^Modify Wine' | head -1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$editor")"
grab "$X,$Y,$WIDTH,$HEIGHT" wine-editor.png
xdotool key Escape
stop

# The desktops' own themes, where installed: KDE's Breeze and GNOME's Adwaita.
if [ -f /usr/share/icons/breeze/index.theme ]; then
    start XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5
    grab "$X,$Y,$WIDTH,60" toolbar-breeze.png
    stop
fi
if [ -f /usr/share/icons/Adwaita/index.theme ]; then
    start XDG_CURRENT_DESKTOP=GNOME
    grab "$X,$Y,$WIDTH,60" toolbar-adwaita.png
    context_menu
    grab "$((X + 110)),$((Y + 120)),340,270" context-menu-adwaita.png
    stop
fi
