// Host timer: not built yet.
#include "host.h"

int64_t host_wait_vretrace()
{
    host_pump();
    return 0;
}
void host_idle() { host_pump(); }
double host_vclock() { return 0.0; }
