#pragma once

#include <QString>

#include <array>

namespace plat {

// What a window shows of one function key: its caption, whether its button is shown and whether
// it may be pressed. The state is data of whoever decides it; the bar only paints it.
struct KeyState {
    QString caption;
    bool shown = true;
    bool enabled = true;

    // The key acts only while its button is shown and enabled.
    bool acts() const { return shown && enabled; }
    bool operator==(const KeyState&) const = default;
};

// The states of F1 … F11, at 1 … 11 ([0] unused).
using KeyStates = std::array<KeyState, 12>;

} // namespace plat
