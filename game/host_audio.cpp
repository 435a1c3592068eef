// Host audio: not built yet; no device is opened and nothing plays.
#include "host.h"

bool host_audio_open(int, host_render_fn) { return false; }
void host_audio_close() {}
void host_audio_lock() {}
void host_audio_unlock() {}
bool host_music_play(const char*) { return false; }
void host_music_stop() {}
