// LZW unpacker. Not built yet: anything that reaches it stops with a clear message.
#include "lzw.h"

#include "host.h"

uint32_t LZW_PackedSize(const uint8_t*) { return 0; }

uint32_t LZW_Unpack(const uint8_t*, uint32_t, uint8_t*)
{
    host_fatal_code(1, "LZW unpacker not built yet");
}
