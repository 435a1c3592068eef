// The friendly aircraft around the player: the glider's tow plane, the
// transport, the B52, the ground force, the raid bomber, the rescue
// passenger, and the tanker with its refuelling hose.
#pragma once

void SupportAircraft_Update();
void Tanker_Update();
