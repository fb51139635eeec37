#pragma once

// The state a window is shown in.
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// A window's placement as the settings store keeps it: the bounds of its normal state and the
// state it is in. The windows translate to and from their own geometry.
struct FormPlacement {
    int height = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    TWindowState state = TWindowState::wsNormal;

    bool operator==(const FormPlacement &other) const = default;
};
