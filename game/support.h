// SPDX-License-Identifier: GPL-2.0-or-later
// The friendly aircraft around the player: the glider's tow plane, the
// transport, the B52, the ground force, the raid bomber, the rescue
// passenger, and the tanker with its refuelling hose.
#pragma once

// One frame of the tow plane, the transport, the B52, the ground force, the
// raid bomber, the flares and the rescue passenger with the winch; run while
// any of them is active.
void SupportAircraft_Update();
void Tanker_Update();

// A shot-down aircraft breaking in two (support_tanker.cpp): sprite_a at
// (x - 32, y), sprite_b `drift` pixels right of (x, y) and drift / 16 higher,
// each trailing smoke, in world coordinates. Returns the drift one larger,
// so the halves part a pixel a frame. The transport, the B52 and the raid
// bomber break up the same way.
int wreck(int x, int y, int sprite_a, int sprite_b, int drift);
