#include "keylocks.h"

#include <QGuiApplication>
#include <dlfcn.h>

namespace {

// The X keyboard extension's indicator state, reached through libX11 when the
// program runs on an X display; loaded at run time so that the program needs
// no X library to build or to run elsewhere.
struct XIndicators
{
    using OpenDisplay = void *(*)(const char *);
    using GetIndicatorState = int (*)(void *, unsigned int, unsigned int *);
    void *display = nullptr;
    GetIndicatorState getState = nullptr;
    bool tried = false;

    bool ready()
    {
        if (tried)
            return display && getState;
        tried = true;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        void *lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
        if (!lib)
            return false;
        auto open = reinterpret_cast<OpenDisplay>(dlsym(lib, "XOpenDisplay"));
        getState = reinterpret_cast<GetIndicatorState>(dlsym(lib, "XkbGetIndicatorState"));
        if (open && getState)
            display = open(nullptr);
        return display && getState;
    }
};

} // namespace

KeyLocks KeyLocks::read()
{
    static XIndicators x;
    KeyLocks locks;
    if (!x.ready())
        return locks;
    constexpr unsigned int useCoreKeyboard = 0x0100;
    unsigned int state = 0;
    if (x.getState(x.display, useCoreKeyboard, &state) != 0)
        return locks;
    // The core keyboard's first two indicators are Caps Lock and Num Lock.
    locks.caps = (state & 1u) != 0;
    locks.num = (state & 2u) != 0;
    return locks;
}
