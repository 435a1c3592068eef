// SPDX-License-Identifier: GPL-2.0-or-later
// Recorded games: writing the keys the game gets, and reading them back.
#include "host_record.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

std::FILE* record_f = nullptr;
bool first_entry = true;

void record_key(int code, bool make, double now)
{
    if (!record_f) return;
    const std::string e = host_recording_entry(code, make, now);
    std::fprintf(record_f, "%s%s", first_entry ? "" : ",", e.c_str());
    first_entry = false;
    // Each key at once: a game that ends in a crash still leaves its keys.
    std::fflush(record_f);
}

}  // namespace

std::string host_recording_entry(int code, bool make, double time)
{
    // Four decimals, rounded down: the clock moves a retrace (16.7 ms) at a
    // step, so the replay's first pump at or after the written time is the
    // pump the key came at.
    const double t = std::max(0.0, std::floor((time - 1e-7) * 1e4) / 1e4);
    char buf[48];
    if (code & HOST_KEY_EXTENDED)
        std::snprintf(buf, sizeof buf, "%.4f:E0%02X%c", t, code & 0x7F, make ? 'p' : 'r');
    else
        std::snprintf(buf, sizeof buf, "%.4f:%02X%c", t, code & 0x7F, make ? 'p' : 'r');
    return buf;
}

bool host_parse_recording(const std::string& text, HostRecording* out, std::string* error)
{
    *out = HostRecording{};
    bool have_keys = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        const std::string name = line.substr(0, eq), value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (name == "RZ_SEED") {
            out->seed = value;
        } else if (name == "RZ_KEYS") {
            have_keys = true;
            const char* p = value.c_str();
            while (p && *p) {
                HostKeyEntry e;
                const char* next = nullptr;
                if (!host_parse_key_entry(p, &e, &next)) {
                    *error = "bad entry at \"" + std::string(p).substr(0, 40) + "\"";
                    return false;
                }
                out->entries.push_back(e);
                p = next;
            }
        } else if (name != "RZ_VCLOCK") {
            *error = "unknown line \"" + line.substr(0, 40) + "\"";
            return false;
        }
    }
    if (!have_keys) {
        *error = "no RZ_KEYS line";
        return false;
    }
    return true;
}

bool host_record_start(const char* path, const std::string& seed, std::string* error)
{
    host_record_stop();
    // Mended: text mode gave CR LF lines on Windows; LF on every system, so a recording plays anywhere.
    record_f = std::fopen(path, "wb");
    if (!record_f) {
        *error = std::strerror(errno);
        return false;
    }
    std::fprintf(record_f, "# rzport recording: rzport --game-dir DIR --play FILE\nRZ_SEED=%s\nRZ_VCLOCK=1\nRZ_KEYS=",
                 seed.c_str());
    std::fflush(record_f);
    first_entry = true;
    host_set_key_observer(record_key);
    return true;
}

void host_record_stop()
{
    if (!record_f) return;
    host_set_key_observer(nullptr);
    std::fputc('\n', record_f);
    std::fclose(record_f);
    record_f = nullptr;
}
