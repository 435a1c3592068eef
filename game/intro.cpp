// The intro is not built yet: say so once and start as with --no-intro.
#include "intro.h"

#include <cstdio>

void Intro_Run()
{
    std::fprintf(stderr, "intro not available yet; starting as with --no-intro\n");
}
