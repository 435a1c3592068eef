// SPDX-License-Identifier: GPL-2.0-or-later
// The CD music ripper: a cue sheet names raw images of 2,352-byte sectors
// (588 stereo frames of 16-bit samples at 44,100 Hz, exactly as the CD holds
// them), either one image for the whole disc or one per track; every AUDIO
// track becomes TRACKnn.WAV, a 44-byte header and the raw sector bytes
// unchanged, which is what the game plays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kSectorBytes = 2352;
inline constexpr int kCopySectors = 600;  // 8 seconds of audio per chunk

struct CueTrack {
    int number = 0;     // the track number written in the cue sheet
    std::string type;   // "AUDIO", "MODE1/2352", ...
    int start = -1;     // first sector (its INDEX 01), -1 while unknown
    int image = 0;      // index in ParseCue's images: the image `start` counts in
};

// Reads a cue sheet (ISO-8859-1 text). `images` are the files its FILE ...
// BINARY lines name, each once, in the order first named, resolved against
// the cue sheet's folder ("..", a leading "~" and absolute names included).
// An INDEX time counts from the start of the image of the FILE line above the
// INDEX line (the first image for times above every FILE line), as the cue
// sheet format has it. False with a message for anything unusable.
bool ParseCue(const std::string& cue_path, std::vector<std::string>& images, std::vector<CueTrack>& tracks,
              std::string& error);

// The 44-byte header of a WAV file holding `data_bytes` of CD audio.
std::vector<uint8_t> WavHeader(uint32_t data_bytes);

// Called after every chunk with the cue's track number and the fraction of
// all audio sectors done; returns false to cancel.
using RipProgress = std::function<bool(int track, double fraction)>;

// Writes TRACKnn.WAV for every AUDIO track into `out_folder` (created when
// missing). A track runs from its INDEX 01 to the next track's INDEX 01 when
// that lies in the same image, else to the last whole sector of its own
// image: the pregap at the head of the next image is left out. Every image is
// checked before anything is written. On failure `error` says why; a cancel
// returns false with an empty error. Each track is written beside its old
// file and replaces it only when whole: tracks finished before a failure or
// cancel are the new ones, the one being written and those after it keep
// their old files.
bool RipTracks(const std::string& cue_path, const std::string& out_folder, const RipProgress& progress,
               std::string& error, std::vector<std::string>& written);

// What the window's "Rip CD music" command shows around RipTracks.
int CountAudioTracks(const std::vector<CueTrack>& tracks);
// "Replace the music tracks in %s?" when TRACK02..15.WAV are partly there.
std::string RipReplaceQuestion(const std::string& music_dir);
// "Writing %d tracks to %s"
std::string RipWritingMessage(int audio_tracks, const std::string& music_dir);
// "Track %d of %d: TRACK%02d.WAV": the game's tracks start at 2, after the data track.
std::string RipTrackMessage(int number, int audio_tracks);
// The progress dialog's value (range 0 to 1000) for a fraction done.
int RipProgressValue(double fraction);
// "%zu music tracks written to %s."
std::string RipDoneMessage(std::size_t written, const std::string& music_dir);
