// Emulated VGA: Mode X memory, CRTC, DAC, the frame composer and the drawing primitives.
#pragma once

void Video_Init();
