// Host input: not built yet; key events are not delivered.
#include "host.h"

void host_set_kbd_handler(host_kbd_handler_fn) {}
void host_input_event(const SDL_Event*) {}
void host_input_script() {}
void host_input_shutdown() {}
bool host_joy_read(int*, int*, int*) { return false; }
