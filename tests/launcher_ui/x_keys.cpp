// Key presses through the X server's test extension, with their real keycodes.
#ifdef RZ_HAVE_XTEST
#include "ui_harness.h"  // before X11, whose macros clash with names in the headers

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

bool PressRightShift()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const KeyCode right_shift = XKeysymToKeycode(display, XK_Shift_R);
    const bool ok = right_shift != 0 && XTestFakeKeyEvent(display, right_shift, True, 0) &&
                    XTestFakeKeyEvent(display, right_shift, False, 0);
    XCloseDisplay(display);
    return ok;
}
#endif
