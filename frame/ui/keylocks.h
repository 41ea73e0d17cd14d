#pragma once
#include <optional>

// The Caps Lock and Num Lock states as the window system reports them;
// nothing where it reports none (no X display, the offscreen platform).
struct KeyLocks
{
    std::optional<bool> caps;
    std::optional<bool> num;
    static KeyLocks read();
};
