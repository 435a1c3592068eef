// Data segment images and their loader.
#include "dseg.h"

#include "host.h"

uint8_t g_dseg[DSEG_BUFFER_SIZE];
uint8_t* const g_dsegp = g_dseg;
uint8_t g_iseg[ISEG_BUFFER_SIZE];
uint8_t* g_isegp = g_iseg;

void image_out_of_range(const char* image, uint32_t offset, uint32_t width)
{
    host_fatal_code(1, "%s access outside the image at offset %u (%u bytes)", image,
                    static_cast<unsigned>(offset), static_cast<unsigned>(width));
}

void bad(const char* message)
{
    host_fatal_code(1, "RZ_CDROM.EXE: %s", message);
}

void Dseg_Load() { bad("loader not built yet"); }

uint8_t* Iseg_Load() { bad("loader not built yet"); }
