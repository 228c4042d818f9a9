/*
 * Writes an audio CD image for tests as a raw BIN and a CUE sheet. CdToneSamples turns each
 * kCdTones entry into interleaved stereo samples, and WriteCdBin writes the tracks back to back.
 * WriteCdCue lists one track per mode, each starting where the earlier tones end. WriteCdImage
 * runs all three and returns the samples for comparison.
 */
#include "support/CdImage.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace orve::test {
namespace {

// "MM:SS:FF", FF in sectors (75 a second).
std::string CueTime(int sector) {
  char text[16];
  // Sector 263 is 3 seconds and 38 sectors, which gives "00:03:38".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", sector / 75 / 60, sector / 75 % 60, sector % 75);
  return text;
}

}  // namespace

std::vector<int16_t> CdToneSamples(const CdTone& t) {
  // 150 sectors times 588 frames is 88200 frames, 2 s at 44100.
  const int frames = t.sectors * kCdFramesPerSector;
  std::vector<int16_t> s(2 * static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    // The 0.7 phase keeps the first sample from being zero.
    const double x = std::sin(2.0 * M_PI * t.hz * i / kCdRate + 0.7);
    s[2 * i] = static_cast<int16_t>(std::lrint(16000.0 * x));
    s[2 * i + 1] = static_cast<int16_t>(std::lrint(8000.0 * x));
  }
  return s;
}

void WriteCdBin(const std::string& path, const std::vector<std::vector<int16_t>>& tracks) {
  std::ofstream out(path, std::ios::binary);
  for (const auto& samples : tracks) {
    for (const int16_t v : samples) {
      const auto u = static_cast<uint16_t>(v);
      const char bytes[2] = {static_cast<char>(u & 0xff), static_cast<char>(u >> 8)};  // little-endian
      out.write(bytes, 2);
    }
  }
}

void WriteCdCue(const std::string& path, const std::vector<std::string>& modes) {
  // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path is used.
  const std::string name = path.substr(path.rfind('/') + 1);
  std::ofstream out(path);
  // The last four characters, the ".cue", are replaced by ".bin".
  out << "FILE \"" << name.substr(0, name.size() - 4) << ".bin\" BINARY\n";
  int start = 0;
  for (size_t i = 0; i < modes.size(); ++i) {
    const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
    out << "  TRACK " << number << " " << modes[i] << "\n    INDEX 01 " << CueTime(start) << "\n";
    // Starts are 0, 150 and 263, the sums of the earlier tones' sectors.
    start += kCdTones[i].sectors;
  }
}

std::vector<std::vector<int16_t>> WriteCdImage(const std::string& cue) {
  std::vector<std::vector<int16_t>> tracks;
  for (const CdTone& t : kCdTones) tracks.push_back(CdToneSamples(t));
  WriteCdBin(cue.substr(0, cue.size() - 4) + ".bin", tracks);
  WriteCdCue(cue, {"AUDIO", "AUDIO", "AUDIO"});
  return tracks;
}

}  // namespace orve::test
