// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing primitives with arbitrary arguments, then a composed frame with
// an arbitrary CRTC: nothing may be written or read outside video memory.
// Line coordinates are kept within 16 bits so that a line stays short;
// everything else takes any 32-bit value.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "host.h"
#include "video.h"

namespace {

// Hands out the fuzzer's bytes as little-endian integers. Once the input is used up the missing
// bytes read as 0, so an operation cut short still gets all its arguments.
struct Reader {
    const uint8_t* p;
    size_t n;
    int32_t i32()
    {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            // The byte is widened to unsigned before the shift, since shifting it by 24 as a
            // signed int could overflow. With only 34 12 left, the result is 0x1234.
            v |= uint32_t(n ? *p : 0) << (8 * k);
            if (n) ++p, --n;
        }
        return static_cast<int32_t>(v);
    }
    // Uses up four bytes like i32 but keeps the low two, sign-extended: FF FF 00 00 gives -1.
    int32_t i16() { return static_cast<int16_t>(i32()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader r{data, size};
    static uint32_t frame[HOST_FRAME_W * HOST_FRAME_H];
    static uint8_t source[64 * 64];
    // Each pass takes at least one byte, so the loop ends. The single byte 03 runs case 3 with
    // every argument 0.
    while (r.n > 0) {
        const int op = r.i32() & 7;
        switch (op) {
        case 0: Video_PutPixel(r.i32(), r.i32(), r.i32()); break;
        case 1: Video_ReadPixel(r.i32(), r.i32(), r.i32()); break;
        case 2: {
            // Initialisers in a declaration run left to right, which fixes the word each
            // coordinate gets; the evaluation order of call arguments is unspecified.
            const int x1 = r.i16(), y1 = r.i16(), x2 = r.i16(), y2 = r.i16();
            Video_DrawLine(x1, y1, x2, y2, r.i32());
            break;
        }
        case 3: {
            const int x1 = r.i32(), y1 = r.i32(), x2 = r.i32(), y2 = r.i32();
            Video_FillRect(x1, y1, x2, y2, r.i32());
            break;
        }
        case 4: {
            const int x = r.i32(), y = r.i32();
            // The mask gives 0 to 63 even for negative words, so at most 63 * 63 = 3969 bytes of
            // pixels are asked of the 4096-byte source.
            const int w = r.i32() & 63, h = r.i32() & 63;
            Video_BlitLinearToPlanar(source, x, y, w, h);
            break;
        }
        case 5: {
            const int sp = r.i32(), x1 = r.i32(), y1 = r.i32(), x2 = r.i32(), y2 = r.i32();
            const int tp = r.i32(), tx = r.i32(), ty = r.i32();
            Video_CopyRect(sp, x1, y1, x2, y2, tp, tx, ty);
            break;
        }
        case 6: {
            const int i = r.i32(), a = r.i32(), b = r.i32(), c = r.i32();
            Pal_SetColor(i, a, b, c);
            Pal_Upload(r.i32(), r.i32());
            Pal_Black(r.i32(), r.i32());
            break;
        }
        default:
            // These registers are set before composing and keep their values for later operations.
            crtc.start = static_cast<uint16_t>(r.i32());
            crtc.pan = static_cast<uint8_t>(r.i32());
            crtc.split = static_cast<uint16_t>(r.i32());
            Video_SetSplitLine(r.i32());
            compose(frame, 0);
            break;
        }
    }
    return 0;
}
