// SPDX-License-Identifier: GPL-2.0-or-later
// The engine's voice and the cockpit's event sounds.
#pragma once

// Once per mission frame: the engine note follows the throttle, the tumbling
// wreck and the cockpit alerts.
void Engine_SoundUpdate();
// Chooses and starts the engine or tractor voice.
void Engine_Sfx();
void Sfx_WarningTone();
// The mission's one-time announcement.
void Sfx_MissionEvent();
void Sfx_LaunchThump();
