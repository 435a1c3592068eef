// SPDX-License-Identifier: GPL-2.0-or-later
// The demo's intro, painted and synthesised in code: a scrolling sky over
// hills, the demo's aircraft flying its scenes (a pass, a climb away, a
// climbing turn, a smoke trail, a rise from below, a flight into the
// distance), captions that say what the demo is, and the title that
// flashes in once a cycle; its engine loop and fly-by samples.
#pragma once

#include <string>
#include <vector>

#include "temp_dir.h"

// The captions, "\" starting a second line.
std::vector<std::string> demo_intro_captions();

// Writes INTRO/INTRO.EXE and the intro's files below the folder.
void write_demo_intro(const TempDir& game);
