// The intro sequence, played from the intro executable's data object.
#pragma once

void Intro_Run();
