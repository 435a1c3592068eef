#include "sound.h"

int g_SBRate = 19920;

// Placeholders until the mixer and the CD music arrive: the fatal exit calls
// them, and with nothing playing there is nothing to stop.
void CD_Stop() {}
void Sound_Shutdown() {}
