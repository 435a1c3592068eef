// The player's aircraft: direction and speed tables.
#include "player.h"

#include <cmath>

#include "dseg_fields.h"

// The DOS program kept its angles in single-precision variables and handed
// them to the x87's fcos/fsin, which work in extended precision; the product
// with the table's factor was truncated from that precision. Double precision
// here gives the same entries: facing right (half-direction 16) the float
// angle lies just past pi, so -cos(a) * 8 is 7.999... and the entry is 7, and
// the 16-pixel table's entry 16 comes out 15, which the game sets to 16 by hand.
namespace {

int trig_entry(double value) { return static_cast<int32_t>(value); }

}  // namespace

void Player_BuildPlaneTables(int coarse)
{
    for (int k = 0; k < 16; ++k) {
        const double product = k * 0.392699075;
        float b;
        if (coarse) {
            df::coarse_angle = static_cast<int32_t>(product);
            b = static_cast<float>(df::coarse_angle);
        } else {
            b = static_cast<float>(product);
        }
        df::direction_step = b;
        df::dir16_dx_table[k] = trig_entry(-std::cos(double(b)) * 8);
        df::dir16_dy_table[k] = trig_entry(-std::sin(double(b)) * 3);
    }
    for (df::loop_index = 0; df::loop_index < 32; ++df::loop_index) {
        const int i = df::loop_index;
        const float a = static_cast<float>(i * 0.1963495375);
        df::direction_step = a;
        const double c = std::cos(double(a));
        const double s = std::sin(double(a));
        df::dir_vx_table[i] = trig_entry(-c * 8);
        df::dir_dx16_table[i] = trig_entry(-(c * 16 + 0.5));
        df::dir_vy_table[i] = trig_entry(-s * 5.2);
        df::dir_dy16_table[i] = trig_entry(-s * 16);
    }
    df::dir_dx16_table[16] = 16;
}

void Player_BuildHeliTables()
{
    df::dir16_dx_table[0] = -8;
    df::dir16_dy_table[0] = -3;
    for (int k = 1; k <= 6; ++k) {
        df::dir16_dx_table[k] = trig_entry(-std::cos(k * 1.047197533333333) * 8);
        df::dir16_dy_table[k] = -3;
    }
}

void Player_BuildSpeedCaps()
{
    // An integer product, a double division, stored as a float.
    for (int k = 0; k < 10; ++k) df::speed_cap_table[k] = static_cast<float>(k * df::top_speed / 10.8 + 1.0);
}
