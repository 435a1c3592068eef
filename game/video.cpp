// Emulated VGA. The frame composer arrives with the VGA emulation; until then
// no frame source is registered and nothing is presented.
#include "video.h"

void Video_Init() {}
