// SPDX-License-Identifier: GPL-2.0-or-later
// How a frame calls the routines of other areas: through one gate that a
// test can watch (and hold shut, to see the order without running them).
#pragma once

#include "frame.h"

namespace frame_detail {

extern FrameCallHook hook;

template <class F, class... A>
void call(const char* name, F&& f, A... args)
{
    if (hook && !hook(name)) return;
    f(args...);
}

}  // namespace frame_detail

#define FRAME_CALL(fn, ...) frame_detail::call(#fn, fn __VA_OPT__(, ) __VA_ARGS__)
