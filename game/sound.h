// Sound Blaster effect mixer and CD music.
#pragma once

// Sound Blaster sample rate: 19920 Hz, or 3906 Hz when asked for with --sb-rate.
extern int g_SBRate;

// CD music: stops the current track when the music switch is on.
void CD_Stop();
// Closes the effect output and frees the effect bank.
void Sound_Shutdown();
