// A scene for the mission routines that run in process: a blank map in the
// map buffers and the sprites the frame queued.
#pragma once

#include <ostream>
#include <vector>

// A blank map of `width` columns (tile 0 everywhere, no attributes) whose
// ground row is `ground_row` in every column; map_width follows.
void blank_map(int width, int ground_row);

// One entry of the sprite queue: where the routine asked for it (screen
// position before the fine scroll) and which sprite.
struct QueuedSprite {
    int x, y, number;
    bool operator==(const QueuedSprite&) const = default;
};
std::ostream& operator<<(std::ostream& os, const QueuedSprite& q);

// The queue in order, read back from the image (scroll_x and scroll_y 0).
std::vector<QueuedSprite> queued_sprites();

// The first campaign mission of the synthetic game, started in process in a
// folder of its own (start_mission_in_process), with the page flip left out
// of every frame; stopped again at the end of the scope.
class FlyingMission {
public:
    FlyingMission();
    ~FlyingMission();
    FlyingMission(const FlyingMission&) = delete;
    FlyingMission& operator=(const FlyingMission&) = delete;
    bool started() const { return started_; }

private:
    struct Folder;
    Folder* folder_;
    bool started_;
};
