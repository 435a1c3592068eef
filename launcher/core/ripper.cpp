// SPDX-License-Identifier: GPL-2.0-or-later
#include "ripper.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <system_error>

#include "file_io.h"

namespace fs = std::filesystem;

namespace {

// A cue sheet is a few lines of text; anything far larger is not one.
constexpr std::uintmax_t kMaxCueBytes = 1 << 20;
// The longest line looked at: a FILE line with a name of the longest path a
// file system takes. The regular expressions below recurse once per character
// matched, so an unbounded line could exhaust the stack.
constexpr std::size_t kMaxLineBytes = 4352;

std::string Latin1ToUtf8(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> CueLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const char* blanks = " \t\f\v";
        const std::size_t first = line.find_first_not_of(blanks);
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(blanks) - first + 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

// A decimal number of the cue sheet; false when it does not fit in an int.
bool ParseNumber(const std::string& digits, long long& value)
{
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() &&
           value <= std::numeric_limits<int>::max();
}

// The FILE name resolved against the cue sheet's folder: "~" is the home
// folder, relative names start in the cue sheet's folder, "." and ".." are
// resolved, absolute names stay. The image may lie anywhere: the user chose
// the cue sheet, and the image is only read.
fs::path ResolveImage(const std::string& name, const fs::path& cue_dir)
{
    fs::path p = Utf8Path(name);
    if (name == "~" || name.starts_with("~/")) {
        const char* home = std::getenv("HOME");
        if (home) p = Utf8Path(home) / Utf8Path(name.substr(name.size() > 1 ? 2 : 1));
    }
    if (p.is_relative()) p = cue_dir / p;
    return p.lexically_normal();
}

// The image's whole sectors (a partial last sector is left out). Only
// regular files are opened, so a FILE line naming a pipe or a device cannot
// hang the rip.
bool ImageSectors(const std::string& path, int64_t& sectors)
{
    FilePtr f(IsRegularFile(path) ? OpenFile(path, "rb") : nullptr);
    std::error_code ec;
    const std::uintmax_t bytes = f ? fs::file_size(Utf8Path(path), ec) : 0;
    sectors = static_cast<int64_t>(bytes / kSectorBytes);
    return f && !ec;
}

// True when `path` names one of the images, under whatever name.
bool IsAnImage(const std::string& path, const std::vector<std::string>& images)
{
    std::error_code ec;
    if (!fs::exists(Utf8Path(path), ec)) return false;
    for (const std::string& image : images)
        if (fs::equivalent(Utf8Path(path), Utf8Path(image), ec)) return true;
    return false;
}

bool SeekTo(std::FILE* f, int64_t offset)
{
#ifdef _WIN32
    return _fseeki64(f, offset, SEEK_SET) == 0;
#else
    return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

void Put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put16(std::vector<uint8_t>& b, std::size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutTag(std::vector<uint8_t>& b, std::size_t at, const char* tag)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(tag[i]);
}

}  // namespace

bool ParseCue(const std::string& cue_path, std::vector<std::string>& images, std::vector<CueTrack>& tracks,
              std::string& error)
{
    FilePtr f(IsRegularFile(cue_path) ? OpenFile(cue_path, "rb") : nullptr);
    if (!f) {
        error = Format("Couldn't open %s.", cue_path.c_str());
        return false;
    }
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(Utf8Path(cue_path), ec);
    if (!ec && size > kMaxCueBytes) {
        error = Format("%s is too large for a .cue file.", cue_path.c_str());
        return false;
    }
    std::string text;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) {
        text.append(chunk, n);
        if (text.size() > kMaxCueBytes) {
            error = Format("%s is too large for a .cue file.", cue_path.c_str());
            return false;
        }
    }
    if (std::ferror(f.get())) {
        error = Format("Couldn't read %s.", cue_path.c_str());
        return false;
    }

    images.clear();
    tracks.clear();
    static const std::regex file_re("^FILE \"(.+)\" BINARY");
    static const std::regex track_re("^TRACK (\\d+) (\\S+)");
    static const std::regex index_re("^INDEX 0?1 (\\d+):(\\d+):(\\d+)");
    // FILE names count from the cue sheet's folder.
    fs::path cue_file = fs::absolute(Utf8Path(cue_path), ec);
    if (ec) cue_file = Utf8Path(cue_path);
    const fs::path cue_dir = cue_file.parent_path().lexically_normal();
    std::map<std::string, int> image_index;  // each image once, however often it is named
    int current_image = -1;                  // the last FILE line's image so far
    int line_number = 0;
    for (const std::string& line : CueLines(text)) {
        ++line_number;
        if (line.size() > kMaxLineBytes) {
            error = Format("Line %d of the .cue file is too long.", line_number);
            return false;
        }
        std::smatch m;
        if (std::regex_search(line, m, file_re)) {
            const std::string image = PathText(ResolveImage(Latin1ToUtf8(m[1].str()), cue_dir));
            const auto [it, added] = image_index.try_emplace(image, static_cast<int>(images.size()));
            if (added) images.push_back(image);
            current_image = it->second;
        }
        if (std::regex_search(line, m, track_re)) {
            long long number = 0;
            if (!ParseNumber(m[1].str(), number)) {
                error = Format("The track number %s in the .cue file is too large.", m[1].str().c_str());
                return false;
            }
            tracks.push_back({static_cast<int>(number), m[2].str(), -1, 0});
        }
        if (std::regex_search(line, m, index_re) && !tracks.empty()) {
            // mm:ss:ff, 75 frames (sectors) a second.
            long long mm = 0, ss = 0, ff = 0;
            const bool fits = ParseNumber(m[1].str(), mm) && ParseNumber(m[2].str(), ss) &&
                              ParseNumber(m[3].str(), ff) &&
                              mm * 4500 + ss * 75 + ff <= std::numeric_limits<int>::max();
            if (!fits) {
                error = Format("The time %s:%s:%s of track %d in the .cue file is too large.",
                               m[1].str().c_str(), m[2].str().c_str(), m[3].str().c_str(),
                               tracks.back().number);
                return false;
            }
            tracks.back().start = static_cast<int>(mm * 4500 + ss * 75 + ff);
            // The time counts in the file being described when the INDEX line
            // comes: with the gaps written at the end of the track before, a
            // FILE line stands between a TRACK line and its INDEX 01.
            tracks.back().image = current_image < 0 ? 0 : current_image;
        }
    }

    if (images.empty()) {
        error = "The .cue file names no BINARY image file.";
        return false;
    }
    for (const CueTrack& t : tracks) {
        if (t.start < 0) {
            error = Format("Track %d of the .cue file has no INDEX 01.", t.number);
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> WavHeader(uint32_t data_bytes)
{
    std::vector<uint8_t> h(44);
    PutTag(h, 0, "RIFF");
    Put32(h, 4, data_bytes + 36);
    PutTag(h, 8, "WAVE");
    PutTag(h, 12, "fmt ");
    Put32(h, 16, 16);
    Put16(h, 20, 1);         // PCM
    Put16(h, 22, 2);         // stereo
    Put32(h, 24, 44100);     // samples a second
    Put32(h, 28, 176400);    // bytes a second
    Put16(h, 32, 4);         // bytes per stereo frame
    Put16(h, 34, 16);        // bits per sample
    PutTag(h, 36, "data");
    Put32(h, 40, data_bytes);
    return h;
}

bool RipTracks(const std::string& cue_path, const std::string& out_folder, const RipProgress& progress,
               std::string& error, std::vector<std::string>& written)
{
    written.clear();
    error.clear();
    std::vector<std::string> images;
    std::vector<CueTrack> tracks;
    if (!ParseCue(cue_path, images, tracks, error)) return false;

    // Every image is looked at before anything is written, so a missing one
    // does not leave half a disc behind.
    std::vector<int64_t> sectors(images.size());
    for (std::size_t k = 0; k < images.size(); ++k) {
        if (!ImageSectors(images[k], sectors[k])) {
            error = "Couldn't open the image the .cue names:\n" + images[k];
            return false;
        }
    }
    if (tracks.empty()) {
        error = "The image has no audio tracks.";
        return false;
    }
    // A track ends where the next one in the sheet starts when that one lies
    // in the same image, else at the end of its own image. The next image's
    // pregap (its INDEX 00, before the next track's INDEX 01) is the silence a
    // CD player counts down before the next track; it is left out rather than
    // appended, so a track's file holds the sectors of its own image only and
    // a data track's pregap can never end up in the music.
    std::vector<int64_t> lengths(tracks.size());
    int64_t total = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const bool next_here = i + 1 < tracks.size() && tracks[i + 1].image == tracks[i].image;
        const int64_t end = next_here ? tracks[i + 1].start : sectors[tracks[i].image];
        lengths[i] = tracks[i].start < end ? end - tracks[i].start : 0;
        if (tracks[i].type == "AUDIO") total += lengths[i];
    }
    if (total == 0) {
        error = "The image has no audio tracks.";
        return false;
    }
    std::error_code ec;
    fs::create_directories(Utf8Path(out_folder), ec);
    if (ec || !fs::is_directory(Utf8Path(out_folder), ec)) {
        error = Format("Couldn't create %s.", out_folder.c_str());
        return false;
    }

    // What killed rips left behind goes first, whether or not this one gets
    // as far as the track.
    for (const CueTrack& track : tracks)
        if (track.type == "AUDIO") RemoveStaleTemporaries(JoinPath(out_folder, Format("TRACK%02d.WAV", track.number)));

    std::vector<uint8_t> buffer(static_cast<std::size_t>(kCopySectors) * kSectorBytes);
    FilePtr image;  // one image open at a time: the current track's
    int image_open = -1;
    int64_t done = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const CueTrack& track = tracks[i];
        if (track.type != "AUDIO") continue;
        const std::string path = JoinPath(out_folder, Format("TRACK%02d.WAV", track.number));
        // An image that is itself called TRACKnn.WAV in the output folder
        // would be truncated by opening the track for writing, before or
        // after its own tracks are read.
        // Mended: the track was written in place and deleted on a failure or
        // a cancel, so a failed re-rip lost the tracks that were there. It is
        // written beside the old one and replaces it only when whole.
        std::optional<FileReplacement> replacement;
        if (!IsAnImage(path, images)) replacement.emplace(path);
        std::FILE* const out = replacement ? replacement->file() : nullptr;
        if (!out) {
            error = Format("Couldn't write %s.", path.c_str());
            return false;
        }
        auto give_up = [&](bool cancelled) {
            replacement.reset();  // removes the new file; the old track stays
            error = cancelled ? std::string()
                              : Format("Couldn't rip track %d to %s.", track.number, path.c_str());
            return false;
        };
        if (track.image != image_open) {
            const std::string& name = images[track.image];
            image.reset(IsRegularFile(name) ? OpenFile(name, "rb") : nullptr);
            image_open = track.image;
        }
        if (!image) return give_up(false);
        const int64_t data_bytes = lengths[i] * kSectorBytes;
        if (data_bytes > 0xFFFFFFFFLL - 36) return give_up(false);  // more than a WAV file can hold
        const std::vector<uint8_t> header = WavHeader(static_cast<uint32_t>(data_bytes));
        if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return give_up(false);
        if (!SeekTo(image.get(), static_cast<int64_t>(track.start) * kSectorBytes)) return give_up(false);
        for (int64_t left = lengths[i]; left > 0;) {
            const int64_t chunk = left < kCopySectors ? left : kCopySectors;
            const std::size_t bytes = static_cast<std::size_t>(chunk) * kSectorBytes;
            if (std::fread(buffer.data(), 1, bytes, image.get()) != bytes) return give_up(false);
            if (std::fwrite(buffer.data(), 1, bytes, out) != bytes) return give_up(false);
            left -= chunk;
            done += chunk;
            if (progress && !progress(track.number, static_cast<double>(done) / static_cast<double>(total)))
                return give_up(true);
        }
        if (!replacement->Commit()) return give_up(false);
        written.push_back(path);
    }
    return true;
}

int CountAudioTracks(const std::vector<CueTrack>& tracks)
{
    int n = 0;
    for (const CueTrack& t : tracks) n += t.type == "AUDIO";
    return n;
}

std::string RipReplaceQuestion(const std::string& music_dir)
{
    return Format("Replace the music tracks in %s?", music_dir.c_str());
}

std::string RipWritingMessage(int audio_tracks, const std::string& music_dir)
{
    return Format("Writing %d tracks to %s", audio_tracks, music_dir.c_str());
}

std::string RipTrackMessage(int number, int audio_tracks)
{
    return Format("Track %d of %d: TRACK%02d.WAV", number - 1, audio_tracks, number);
}

int RipProgressValue(double fraction) { return static_cast<int>(fraction * 999); }

std::string RipDoneMessage(std::size_t written, const std::string& music_dir)
{
    return Format("%zu music tracks written to %s.", written, music_dir.c_str());
}
