// SPDX-License-Identifier: GPL-2.0-or-later
#include "sprite_queue_reader.h"

#include "dseg_fields.h"

// Decodes the image's raw sprite queue afresh on each call, so tests can print, compare or search
// what is queued at that moment.
std::ostream& operator<<(std::ostream& os, const QueuedSprite& q)
{
    return os << "sprite " << q.number << " at (" << q.x << ", " << q.y << ")";
}

// The queue keeps y 16 lower than asked (the sprites' top margin).
std::vector<QueuedSprite> queued_sprites()
{
    std::vector<QueuedSprite> out;
    // An entry spans five elements, with x, y and number at offsets 2 to 4; the second bound keeps
    // reads inside the array.
    for (int k = 0; k < df::sprite_queue_count && 5 * k + 4 < int(df::sprite_queue.count); ++k)
        out.push_back({df::sprite_queue[5 * k + 2], df::sprite_queue[5 * k + 3] - 16, df::sprite_queue[5 * k + 4]});
    return out;
}

bool sprite_was_queued(int number)
{
    for (const QueuedSprite& q : queued_sprites())
        if (q.number == number) return true;
    return false;
}
