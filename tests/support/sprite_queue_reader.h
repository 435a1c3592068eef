// SPDX-License-Identifier: GPL-2.0-or-later
// Reading back the frame's sprite queue from the image: what was queued, in
// order, with the screen position the queue was given.
#pragma once

#include <ostream>
#include <vector>

struct QueuedSprite {
    int x, y, number;
    bool operator==(const QueuedSprite&) const = default;
};

std::ostream& operator<<(std::ostream& os, const QueuedSprite& q);

// The entries of the queue (the queue keeps y 16 lower than it was given).
std::vector<QueuedSprite> queued_sprites();
bool sprite_was_queued(int number);
