// SPDX-License-Identifier: GPL-2.0-or-later
// Key presses through the X server's test extension, with their real keycodes.
#ifdef RZ_HAVE_XTEST
#include "ui_harness.h"  // before X11, whose macros clash with names in the headers

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

bool SendXKey(const char* keysym_name, bool down)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const KeySym keysym = XStringToKeysym(keysym_name);
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    const bool ok = keycode != 0 && XTestFakeKeyEvent(display, keycode, down ? True : False, 0);
    XCloseDisplay(display);
    return ok;
}

bool PressXKey(const char* keysym_name) { return SendXKey(keysym_name, true) && SendXKey(keysym_name, false); }
#endif
