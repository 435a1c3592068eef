#include "sound.h"

int g_SBRate = 19920;
