#pragma once
// A CUE/BIN audio CD image for tests: raw 16-bit 44.1 kHz stereo tones of
// whole sectors, a track each, and the cue sheet naming them.

#include <cstdint>
#include <string>
#include <vector>

namespace orve::test {

inline constexpr int kCdRate = 44100;
inline constexpr int kCdFramesPerSector = 588;

struct CdTone {
  double hz;
  int sectors;
};
// 2.0 s, about 1.5 s and 1.0 s.
inline constexpr CdTone kCdTones[] = {{440.0, 150}, {660.0, 113}, {880.0, 75}};

// One track's interleaved 16-bit stereo: the right channel quieter than the
// left (a swap shows), neither starting at zero (the first frame is sound).
std::vector<int16_t> CdToneSamples(const CdTone& t);

// The image's data: the tracks one after another, little-endian.
void WriteCdBin(const std::string& path, const std::vector<std::vector<int16_t>>& tracks);

// The sheet of an image (its BIN named like it, as libcdio reads it):
// `modes` names each track's mode ("AUDIO", "MODE1/2352"), the tracks as long as kCdTones.
void WriteCdCue(const std::string& path, const std::vector<std::string>& modes);

// "<folder>/disc.bin" of the three tones and `cue` naming them as audio;
// the tracks' samples.
std::vector<std::vector<int16_t>> WriteCdImage(const std::string& cue);

}  // namespace orve::test
